#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A preloaded library defines strrchr: the program's own call reaches it
# (so it is in force), the setter's search does not.
source "$(dirname "$0")/link_kit.sh"

preload=$work/libpreloaded_strrchr.so
program=$work/preloaded_strrchr
user_cc -shared -fPIC -o "$preload" "$sources/preloaded_strrchr_library.c"
link "$program" "$linkage" "$sources/preloaded_strrchr_program.c"

run LD_PRELOAD="$preload" -- "$program"
expect "setter ignores a preloaded strrchr" 0 $'preloaded strrchr called\ntool' ""
finish
