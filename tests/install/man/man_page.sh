#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A man page formats with no warning at all, for print and for a terminal:
# groff prints nothing when the page is clean. mandoc's lint, as a
# reviewer runs it, finds nothing at the level of a warning or above (its
# style notes include the package named in .Os, which the page does on
# purpose, and cross-references the machine's own database lacks).
#
#   man_page.sh GROFF MANDOC PAGE
set -euo pipefail
groff=$1 mandoc=$2 page=$3
failed=0
for device in "" -Tutf8; do
  if output=$("$groff" -mdoc -t -ww -z $device "$page" 2>&1) && [[ -z $output ]]; then
    echo "ok: $(basename "$page") ${device:-(default device)}"
  else
    printf 'FAIL: groff -mdoc -t -ww -z %s %s\n%s\n' "$device" "$page" "$output"
    failed=1
  fi
done
if output=$("$mandoc" -Tlint -W warning "$page" 2>&1) && [[ -z $output ]]; then
  echo "ok: $(basename "$page") passes mandoc -Tlint"
else
  printf 'FAIL: mandoc -Tlint -W warning %s\n%s\n' "$page" "$output"
  failed=1
fi
exit $failed
