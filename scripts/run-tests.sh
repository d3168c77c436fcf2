#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every test: each preset is configured, built and tested, and the script
# fails if any of them fails. Presets run side by side (PROGNAME_PRESET_JOBS
# at a time), each into a log of its own under build/logs/, printed whole
# when the preset ends.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/require.sh
require "${BUILD_TOOLS[@]}" "${SPARC64_TOOLS[@]}" "${OTHER_TARGET_TOOLS[@]}" \
  "${MUSL_TOOLS[@]}" "${TEST_TOOLS[@]}" "${PACKAGE_TOOLS[@]}"

presets=(host host-asan host-tsan host-musl sparc64 powerpc i686 s390x powerpc64
  powerpc64le aarch64 riscv64 armhf sparc mips mips64el m68k hppa alpha sh4 x32)
# Half as many presets at a time as there are processors, each building and
# testing a few jobs wide: enough to keep every processor busy, while the
# compilers running at once stay few enough for the machine's memory.
processors=$(nproc)
parallel=${PROGNAME_PRESET_JOBS:-$(((processors + 1) / 2))}
jobs_per_preset=$(((processors + parallel - 1) / parallel + 1))
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs_per_preset}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$jobs_per_preset}

# GCC 12's ThreadSanitizer cannot map its shadow memory when the kernel
# randomizes mmap with more than 28 bits; such a machine runs that preset
# without address-space randomization.
run_preset() {
  local bits
  bits=$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 0)
  if [[ $1 == host-tsan ]] && ((bits > 28)); then
    setarch "$(uname -m)" -R cmake --workflow --preset "$1"
  else
    cmake --workflow --preset "$1"
  fi
}

logs=build/logs
mkdir -p "$logs"
declare -A preset_of started_at
failed=()
report() { # PID STATUS
  local preset=${preset_of[$1]} outcome=passed
  ((${2} == 0)) || outcome="FAILED, status $2"
  echo "=== $preset ($outcome in $((SECONDS - started_at[$1])) s)"
  cat "$logs/$preset.log"
  ((${2} == 0)) || failed+=("$preset")
}
wait_for_one() {
  local pid status=0
  wait -n -p pid || status=$?
  report "$pid" "$status"
}

for preset in "${presets[@]}"; do
  while (($(jobs -rp | wc -l) >= parallel)); do wait_for_one; done
  run_preset "$preset" >"$logs/$preset.log" 2>&1 &
  preset_of[$!]=$preset started_at[$!]=$SECONDS
done
while (($(jobs -rp | wc -l) > 0)); do wait_for_one; done

if ((${#failed[@]})); then
  echo "Presets that failed: ${failed[*]}"
  exit 1
fi
echo "All presets passed in $SECONDS s: ${presets[*]}"

# The Debian packages, built, installed, used and removed again.
echo "=== packages ==="
started=$SECONDS
tests/package/package_test.sh
echo "Package test passed in $((SECONDS - started)) s"
