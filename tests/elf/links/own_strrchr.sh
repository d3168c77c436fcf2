#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program defines strrchr itself: the setter finds the name without it,
# linked statically and dynamically.
source "$(dirname "$0")/link_kit.sh"

# The link failed only because the C library's archive defines strrchr too.
collides_with_c_library() {
  grep -q "multiple definition of .strrchr'" "$1" && grep -q 'libc\.a(' "$1" &&
    ! grep -v "multiple definition of .strrchr'" "$1" |
      grep -qE 'multiple definition of|undefined reference'
}

program=$work/own_strrchr
if [[ $linkage == static ]]; then
  # Some C libraries define strrchr in the same archive member as a routine
  # their own code needs (glibc's sparc64 libc.a: strchr.o), so a program's
  # strrchr collides with theirs whatever this library does. There the
  # program's definition, first on the link line, is made the one every
  # reference binds to.
  if ! link "$program" static "$sources/own_strrchr.c" 2>"$work/link.log"; then
    if ! collides_with_c_library "$work/link.log"; then
      cat "$work/link.log"
      exit 1
    fi
    echo "note: the C library's archive defines strrchr beside routines it needs;" \
      "linking with -z muldefs"
    link "$program" static -Wl,-z,muldefs "$sources/own_strrchr.c"
  fi
else
  link "$program" shared "$sources/own_strrchr.c"
  # A library's strrchr reference binds to the program's definition only if
  # the program exports it; without that this scenario would prove nothing.
  elf_check exports "$program" strrchr ||
    fail "the program's strrchr is not exported to the libraries it loads"
fi

run -- "$program"
expect "setter ignores the program's strrchr ($linkage)" 0 tool ""
finish
