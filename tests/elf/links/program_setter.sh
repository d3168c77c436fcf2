#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program defines a strong setprogname: its definition wins. Statically
# linked, the library's setter object is named on the link line before the
# program's own, so the linker sees both definitions and must prefer the
# strong one (a strong library setter would be a duplicate definition).
source "$(dirname "$0")/link_kit.sh"

program=$work/program_setter
if [[ $linkage == static ]]; then
  (cd "$work" && "$ar" x "$lib/libprogname.a" setprogname.cpp.o)
  link "$program" static "$sources/program_setter_main.c" "$work/setprogname.cpp.o" \
    "$sources/program_setter.c"
else
  # Loaded even though the program needs nothing from it, so the
  # program's definition has the library's to win over.
  link "$program" shared -Wl,--no-as-needed -DSHARED_LINK "$sources/program_setter_main.c" \
    "$sources/program_setter.c"
fi

run -- "$program"
expect "program's strong setprogname wins ($linkage)" 0 "the program's setprogname ran" ""
finish
