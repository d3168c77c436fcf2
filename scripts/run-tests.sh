#!/usr/bin/env bash
# Every test: each preset is configured, built and tested in turn, and the
# script fails if any of them fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/require.sh
require "${BUILD_TOOLS[@]}" "${SPARC64_TOOLS[@]}" "${OTHER_TARGET_TOOLS[@]}" \
  "${TEST_TOOLS[@]}"

presets=(host host-asan host-tsan sparc64 powerpc i686)
for preset in "${presets[@]}"; do
  echo "=== $preset ==="
  cmake --workflow --preset "$preset"
done
echo "All presets passed: ${presets[*]}"
