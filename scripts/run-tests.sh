#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every test: each preset is configured, built and tested in turn, and the
# script fails if any of them fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/require.sh
require "${BUILD_TOOLS[@]}" "${SPARC64_TOOLS[@]}" "${OTHER_TARGET_TOOLS[@]}" \
  "${TEST_TOOLS[@]}" "${PACKAGE_TOOLS[@]}"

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

presets=(host host-asan host-tsan sparc64 powerpc i686)
for preset in "${presets[@]}"; do
  echo "=== $preset ==="
  run_preset "$preset"
done
echo "All presets passed: ${presets[*]}"

# The Debian packages, built, installed, used and removed again.
echo "=== packages ==="
started=$SECONDS
tests/package/package_test.sh
echo "Package test passed in $((SECONDS - started)) s"
