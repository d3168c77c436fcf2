#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's "Using it from another project" as a test: each file it
# shows (a block after "<!-- file PATH -->") is PATH in the tree, less its
# licence line; its commands ("<!-- commands -->") build examples/tool
# against the installed tree, with /opt/progname standing for it; and each
# program built prints what the README's output ("<!-- output of ./tool -->")
# shows, under its own name.
#
#   readme_examples.sh SOURCE_DIR STAGE LIBDIR WORK C_COMPILER CMAKE GENERATOR PYTHON
#
# PYTHON runs the ELF reader, tests/elf/elf_check.py.
set -euo pipefail
source_dir=$1 stage=$2 libdir=$3 work=$4 c_compiler=$5 cmake=$6 generator=$7 python=$8
readme=$source_dir/README.md
failed=0
pass() { echo "ok: $1"; }
fail() { echo "FAIL: $1"; failed=1; }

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
if [[ -z $commands || -z $expected ]]; then
  fail "README.md has no commands or no output block"
  exit 1
fi

rm -rf "$work"
mkdir -p "$work/examples" "$work/bin"
cp -r "$source_dir/examples/tool" "$work/examples/"
# The README's cc and cmake are the build's.
printf '#!/bin/sh\nexec %q "$@"\n' "$c_compiler" >"$work/bin/cc"
printf '#!/bin/sh\nexec %q "$@"\n' "$cmake" >"$work/bin/cmake"
chmod +x "$work/bin/cc" "$work/bin/cmake"
commands=${commands//\/opt\/progname\/lib/$stage/$libdir}
commands=${commands//\/opt\/progname/$stage}
if (cd "$work" && PATH=$work/bin:$PATH CC=$c_compiler CMAKE_GENERATOR=$generator \
    bash -euo pipefail -c "$commands") >"$work/commands.log" 2>&1; then
  pass "the README's commands build the example against the installed tree"
else
  fail "the README's commands fail:"; cat "$work/commands.log"; exit 1
fi

for program in build-tool/tool build-tool/tool-static tool tool-static; do
  needed=$("$python" "$source_dir/tests/elf/elf_check.py" needed "$work/$program")
  if [[ $program == *-static ]]; then
    [[ $needed != *libprogname* ]] || fail "$program, linked static, needs $needed"
  else
    [[ $needed == *libprogname.so.1* ]] || fail "$program does not need libprogname.so.1"
  fi
  status=0
  output=$(cd "$work" && LD_LIBRARY_PATH=$stage/$libdir "./$program" 2>"$work/stderr") || status=$?
  output+=$'\n'$(<"$work/stderr")
  if ((status == 0)) && [[ $output == "${expected/started as tool/started as ${program##*/}}" ]]; then
    pass "$program prints what the README shows"
  else
    fail "$program exited with $status and printed:"; echo "$output"
  fi
done
exit $failed
