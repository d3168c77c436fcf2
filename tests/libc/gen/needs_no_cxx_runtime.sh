#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails if PROGRAM needs the C++ runtime or the maths library a C++ link
# brings along (libstdc++, libm).
#
#   needs_no_cxx_runtime.sh --program=PROGRAM [--python=PYTHON]
#
# PYTHON runs the ELF reader.
source "$(dirname "$0")/../../lib/testlib.sh"
parse_args "needs_no_cxx_runtime.sh --program=PROGRAM [--python=PYTHON]" "$@"
needed=$(elf_check needed "$program")
[[ -n $needed ]] || give_up "no NEEDED entries read from $program"
echo "NEEDED: $(paste -sd' ' <<<"$needed")"
if grep -E '^lib(stdc\+\+|m)\.so' <<<"$needed"; then
  fail "$program was linked with the C++ compiler's libraries"
else
  pass "needs no C++ runtime"
fi
finish
