#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes every list that must name the ABIs literally from their entries in
# cmake/abi/: the presets (CMakePresets.json), the toolchain links in
# cmake/toolchains/, the valgrind architectures in debian/control, the ELF
# reader's machines, and the generated regions of the docs
# (<!-- BEGIN generated: NAME --> ... <!-- END generated: NAME -->).
#
#   sync-abis.sh           rewrite what is out of date, naming each file
#   sync-abis.sh --check   change nothing; fail if anything is out of date
set -euo pipefail
cd "$(dirname "$0")/.."
facts=$(cmake -P cmake/AbiFacts.cmake)
python3 scripts/lib/abis.py sync "$@" <<<"$facts"
