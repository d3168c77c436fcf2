#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's "Using it from another project" as a test: each file it
# shows (a block after "<!-- file PATH -->") is PATH in the tree, less its
# licence line; its commands ("<!-- commands -->") build examples/tool
# against the installed tree, with /opt/progname standing for it; and each
# program built prints what the README's output ("<!-- output of ./tool -->")
# shows, under its own name.
#
#   readme_examples.sh --stage=DIR --libdir=DIR --work=DIR --cc=CC --cmake=CMAKE
#                      --generator=G [--python=PYTHON]
#
# DIR is the installed tree and its library directory relative to it.
# The programs are checked as the consumer driver checks the ones it builds.
source "$(dirname "$0")/../../lib/testlib.sh"
parse_args "readme_examples.sh --stage=DIR --libdir=DIR --work=DIR --cc=CC --cmake=CMAKE \
  --generator=G [--python=PYTHON]" "$@"
readme=$source_dir/README.md

# The fenced block after the marker line MARKER.
block() {
  awk -v marker="<!-- $1 -->" '
    $0 == marker { found = 1; next }
    found == 1 && /^```/ { found = 2; next }
    found == 2 && /^```/ { exit }
    found == 2 { print }' "$readme"
}

for file in examples/tool/tool.c examples/tool/CMakeLists.txt; do
  shown=$(block "file $file")
  if [[ -z $shown ]]; then
    fail "README.md shows no block marked <!-- file $file -->"
  elif [[ $shown == "$(sed '1{/SPDX-License-Identifier/d}' "$source_dir/$file")" ]]; then
    pass "README.md shows $file as it is"
  else
    fail "README.md shows $file otherwise than the tree has it:"
    diff <(sed '1{/SPDX-License-Identifier/d}' "$source_dir/$file") <(echo "$shown") || true
  fi
done

commands=$(block commands)
expected=$(block "output of ./tool")
[[ -n $commands && -n $expected ]] || give_up "README.md has no commands or no output block"

rm -rf "$work"
mkdir -p "$work/examples" "$work/bin"
cp -r "$source_dir/examples/tool" "$work/examples/"
# The README's cc and cmake are the build's.
printf '#!/bin/sh\nexec %q "$@"\n' "$cc" >"$work/bin/cc"
printf '#!/bin/sh\nexec %q "$@"\n' "$cmake" >"$work/bin/cmake"
chmod +x "$work/bin/cc" "$work/bin/cmake"
commands=${commands//\/opt\/progname\/lib/$stage/$libdir}
commands=${commands//\/opt\/progname/$stage}
if (cd "$work" && PATH=$work/bin:$PATH CC=$cc CMAKE_GENERATOR=$generator \
    bash -euo pipefail -c "$commands") >"$work/commands.log" 2>&1; then
  pass "the README's commands build the example against the installed tree"
else
  cat "$work/commands.log"
  give_up "the README's commands fail"
fi

# The output block: the program's standard output, then what warnx reports.
# The cmake build's programs are in build-tool, the direct ones beside it.
if bash "$source_dir/tests/install/consumer/consumer.sh" --work="$work/checks" \
    --build-systems="built:$work/build-tool,built:$work" --prefix="$stage" --libdir="$libdir" \
    --python="$python" --stdout="$(head -n 1 <<<"${expected/started as tool/started as {program\}}")" \
    --stderr="$(tail -n +2 <<<"$expected")"; then
  pass "each program the commands build prints what the README shows"
else
  fail "a program the commands build does not print what the README shows"
fi
finish
