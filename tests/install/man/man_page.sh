#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A man page formats with no warning at all, for print and for a terminal:
# groff prints nothing when the page is clean.
#
#   man_page.sh GROFF PAGE
set -euo pipefail
groff=$1 page=$2
failed=0
for device in "" -Tutf8; do
  if output=$("$groff" -mdoc -t -ww -z $device "$page" 2>&1) && [[ -z $output ]]; then
    echo "ok: $(basename "$page") ${device:-(default device)}"
  else
    printf 'FAIL: groff -mdoc -t -ww -z %s %s\n%s\n' "$device" "$page" "$output"
    failed=1
  fi
done
exit $failed
