#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The C library's diagnostics print the name set: before the call warnx
# names the program by its file, after it warnx, warn and err by the name
# set.
source "$(dirname "$0")/../../elf/links/link_kit.sh"

program=$work/warnx_name_$linkage
link "$program" "$linkage" "$sources/warnx_name.c"

run -- "$program" /usr/libexec/helper-7
expect "warnx, warn and err print the name set ($linkage)" 0 "" \
  "warnx_name_$linkage: before
helper-7: after
helper-7: warn: No such file or directory
helper-7: err: No such file or directory"
finish
