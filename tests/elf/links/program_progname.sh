#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program defines __progname itself.
#
# Dynamically linked, the program's definition is the process's variable:
# the library reaches __progname through the GOT, which the dynamic linker
# binds to the program's, and the setter writes it.
#
# Statically linked, the platform C library decides. The start-up code of
# glibc and of musl always brings in the archive member that defines
# __progname (each sets the name from argv[0] before main), so a program's
# own definition is a duplicate and the link fails, with or without this
# library. A tentative
# definition compiled with -fcommon links: the linker merges it into the C
# library's definition, so the program names the C library's variable,
# already set at start-up, and the setter writes that one.
source "$(dirname "$0")/link_kit.sh"

program=$work/program_progname
if [[ $linkage == shared ]]; then
  link "$program" shared "$sources/program_progname.c"
  run -- "$program"
  expect "setter writes the program's __progname (shared)" 0 tool ""
  finish
  exit 0
fi

if link "$program" static "$sources/program_progname.c" 2>"$work/link.log"; then
  fail "a program defining __progname linked statically; expected a duplicate definition"
elif grep -q "multiple definition of .__progname'" "$work/link.log" &&
  grep -q 'libc\.a(' "$work/link.log"; then
  echo "ok   static link rejects the program's __progname as a duplicate of the C library's"
else
  cat "$work/link.log"
  fail "the static link failed, but not as a duplicate of the C library's __progname"
fi

link "$program" static -fcommon "$sources/program_progname_tentative.c"
run -- "$program"
expect "setter writes the C library's __progname a tentative definition names (static)" \
  0 tool ""
finish
