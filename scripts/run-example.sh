#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The main job: build the library for 64-bit SPARC and run the example
# program under emulation. An optional argument is the path to set the name
# from.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/require.sh
require_presets sparc64

cmake --preset sparc64 -DBUILD_TESTING=OFF >/dev/null
cmake --build --preset sparc64 --target show_progname
echo "Running the sparc64 example under qemu-sparc64:"
qemu-sparc64 -L /usr/sparc64-linux-gnu build/sparc64/examples/show_progname "$@"
