#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails if PROGRAM needs the C++ runtime or the maths library a C++ link
# brings along (libstdc++, libm).
#
#   needs_no_cxx_runtime.sh PYTHON PROGRAM
#
# PYTHON runs the ELF reader, tests/elf/elf_check.py.
set -euo pipefail
python=$1 program=$2
needed=$("$python" "$(dirname "$0")/../../elf/elf_check.py" needed "$program")
[[ -n $needed ]] || { echo "FAIL: no NEEDED entries read from $program"; exit 1; }
echo "NEEDED: $(echo $needed)"
if grep -E '^lib(stdc\+\+|m)\.so' <<<"$needed"; then
  echo "FAIL: $program was linked with the C++ compiler's libraries"
  exit 1
fi
echo "ok: needs no C++ runtime"
