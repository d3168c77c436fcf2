#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The static archive holds exactly the objects the ABI checks read, so no
# object joins the library without rules of its own.
#
#   check_archive_members.sh --ar=A --archive=LIB.a --members=NAME.o,...
set -euo pipefail

for arg; do
  case $arg in
    --ar=*) ar=${arg#*=} ;;
    --archive=*) archive=${arg#*=} ;;
    --members=*) members=${arg#*=} ;;
    *) echo "unknown argument: $arg" >&2; exit 2 ;;
  esac
done

actual=$("$ar" t "$archive" | sort)
expected=$(tr , '\n' <<<"$members" | sort)
if [[ $actual != "$expected" ]]; then
  echo "FAIL [members] $archive holds:"
  sed 's/^/  /' <<<"$actual"
  echo "expected:"
  sed 's/^/  /' <<<"$expected"
  exit 1
fi
echo "ok   [members] $(paste -sd' ' <<<"$actual")"
