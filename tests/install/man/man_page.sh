#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A man page formats with no warning at all, for print and for a terminal:
# groff prints nothing when the page is clean. mandoc's lint, as a
# reviewer runs it, finds nothing at the level of a warning or above (its
# style notes include the package named in .Os, which the page does on
# purpose, and cross-references the machine's own database lacks).
#
#   man_page.sh --groff=GROFF --mandoc=MANDOC --page=PAGE
source "$(dirname "$0")/../../lib/testlib.sh"
parse_args "man_page.sh --groff=GROFF --mandoc=MANDOC --page=PAGE" "$@"
for device in "" -Tutf8; do
  # shellcheck disable=SC2086 # no device is no word
  if output=$("$groff" -mdoc -t -ww -z $device "$page" 2>&1) && [[ -z $output ]]; then
    pass "$(basename "$page") ${device:-(default device)}"
  else
    fail "groff -mdoc -t -ww -z $device $page"
    echo "$output"
  fi
done
if output=$("$mandoc" -Tlint -W warning "$page" 2>&1) && [[ -z $output ]]; then
  pass "$(basename "$page") passes mandoc -Tlint"
else
  fail "mandoc -Tlint -W warning $page"
  echo "$output"
fi
finish
