#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every test: each preset is configured, built and tested, and the script
# fails if any of them fails. Presets run side by side (PROGNAME_PRESET_JOBS
# at a time), each into a log of its own under build/logs/, printed whole
# when the preset ends.
#
#   run-tests.sh                   the presets of each ABI with GCC and the
#                                  project's flags, then the Debian packages
#   run-tests.sh --stage extended  the presets that add a compiler or a flag
#                                  set to an ABI (named ABI+WHAT: sparc64+clang,
#                                  host+fedora) and those whose entry says
#                                  ABI_STAGE extended (the cross musl ones),
#                                  then the packages built with link-time
#                                  optimization
#   run-tests.sh --preset NAME     that preset alone, its output as it runs
#
# The presets are what `cmake --list-presets` lists (CMakePresets.json);
# what each needs installed comes from its ABI's entry in cmake/abi/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/require.sh

stage=default
preset=
while (($#)); do
  case $1 in
    --stage=* | --preset=*) option=${1%%=*} value=${1#*=}; shift ;;
    --stage | --preset)
      option=$1 value=${2:-}; shift $(($# > 1 ? 2 : 1)) ;;
    *) echo "error: unknown argument '$1' (expected --stage default|extended or --preset NAME)" >&2
       exit 2 ;;
  esac
  case $option in
    --stage) stage=$value ;;
    --preset) preset=$value ;;
  esac
done
case $stage in
  default | extended) ;;
  *) echo "error: unknown stage '$stage' (expected default or extended)" >&2; exit 2 ;;
esac

require "${BUILD_TOOLS[@]}"
mapfile -t all_presets < <(cmake --list-presets=configure | sed -n 's/^ *"\([^"]*\)".*/\1/p')
declare -A stage_of
while IFS=$'\t' read -r name preset_stage; do
  stage_of[$name]=$preset_stage
done < <(cmake -P cmake/AbiFacts.cmake | python3 scripts/lib/abis.py stages)
presets=()
for name in "${all_presets[@]}"; do
  if [[ -n $preset ]]; then
    [[ $name == "$preset" ]] && presets+=("$name")
  elif [[ ${stage_of[$name]:-default} == "$stage" ]]; then
    presets+=("$name")
  fi
done
if [[ -n $preset ]] && ((${#presets[@]} == 0)); then
  echo "error: no preset '$preset' (cmake --list-presets lists ${all_presets[*]})" >&2
  exit 2
elif ((${#presets[@]} == 0)); then
  echo "error: cmake --list-presets lists no presets for the $stage stage" >&2
  exit 1
fi
require "${TEST_TOOLS[@]}"
require_presets "${presets[@]}"
# Half as many presets at a time as there are processors, but never fewer
# than two, each building and testing a few jobs wide: a preset alone leaves
# processors idle while it configures or runs its longest emulated test, and
# the compilers running at once stay few enough for the machine's memory.
processors=$(nproc)
half=$(((processors + 1) / 2))
parallel=${PROGNAME_PRESET_JOBS:-$((half > 2 ? half : 2))}
((parallel > ${#presets[@]})) && parallel=${#presets[@]}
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

if [[ -n $preset ]]; then
  run_preset "$preset"
  exit
fi
require "${PACKAGE_TOOLS[@]}"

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

if [[ $stage == default ]]; then
  # The Debian packages, built, installed, used and removed again.
  echo "=== packages ==="
  started=$SECONDS
  tests/install/package/package_test.sh
  echo "Package test passed in $((SECONDS - started)) s"
  exit 0
fi

# The host packages as distributions that default to link-time optimization
# build them: their tests pass, and the packaged shared library keeps the
# ABI's rules (both functions exported weak, default-visibility, at
# LIBPROGNAME_1.0, and nothing else).
echo "=== packages, DEB_BUILD_MAINT_OPTIONS=optimize=+lto ==="
started=$SECONDS
work=build/package-lto
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
rm -rf "$work"
mkdir -p "$work/libprogname-$version"
git ls-files -co --exclude-standard -z | xargs -0 cp -a --parents -t "$work/libprogname-$version"
if ! (cd "$work/libprogname-$version" &&
      DEB_BUILD_MAINT_OPTIONS=optimize=+lto dpkg-buildpackage -us -uc -b -Jauto) \
      >"$work/build.log" 2>&1; then
  tail -n 60 "$work/build.log"
  echo "FAIL: DEB_BUILD_MAINT_OPTIONS=optimize=+lto dpkg-buildpackage -us -uc -b"
  exit 1
fi
grep -q -- '-flto' "$work/build.log" ||
  { echo "FAIL: the package build's flags have no -flto"; exit 1; }
dpkg -x "$work/libprogname1_${version}_$arch.deb" "$work/root"
# The packaged library against the same rules as the build's, read by the
# tree's ELF reader; the ABI's facts come from its entry (the ELF class and
# data as cmake/AbiFacts.cmake derives them).
abi=$(dpkg-architecture -qDEB_HOST_GNU_TYPE)
fact() { cmake -DABI="$abi" -DFACT="$1" -P cmake/AbiFacts.cmake; }
data="little endian"
[[ $(fact ABI_BYTE_ORDER) == BIG_ENDIAN ]] && data="big endian"
if ! /usr/bin/python3 tests/elf/elf_check.py shared-library --stripped \
    --library="$(echo "$work/root"/usr/lib/*/libprogname.so.1)" --map=lib/libprogname.map \
    --class="ELF$(fact ABI_POINTER_BITS)" --data="$data" --machine="$(fact ABI_MACHINE)" \
    --soname=libprogname.so.1 --needed="$(fact ABI_LIBC_NEEDED)"; then
  echo "FAIL: the LTO package's shared library breaks the ABI's rules"
  exit 1
fi
echo "LTO package build passed in $((SECONDS - started)) s"
