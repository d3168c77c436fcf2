#!/usr/bin/env bash
# shellcheck disable=SC2046 # the documents' paths are words
# SPDX-License-Identifier: MIT
# scripts/sync-abis.sh, run on a copy of the tree's entries and the files it
# writes: each change to the entries makes --check fail and name the files
# it puts out of date; a sync brings them back, and a second sync changes
# nothing.
#
#   sync_test.sh SOURCE_DIR WORK
set -euo pipefail
source_dir=$1 work=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

copy_tree() {
  rm -rf "$work" && mkdir -p "$work/tests" "$work/debian"
  cp -a "$source_dir"/{cmake,scripts,CMakePresets.json,README.md} "$work/"
  [[ -d $source_dir/docs ]] && cp -a "$source_dir/docs" "$work/"
  cp -a "$source_dir/tests/elf" "$work/tests/"
  cp -a "$source_dir/debian/control" "$work/debian/"
}

# The documents of the copy with any of these generated regions.
documents_with() {
  local region pattern=
  for region; do pattern+="${pattern:+|}BEGIN generated: $region "; done
  (cd "$work" && grep -lE "$pattern" README.md docs/*.md 2>/dev/null || true)
}

preset_names() { # LIST: the names in one list of the copy's presets
  python3 -c 'import json, sys; print(" ".join(p["name"] for p in json.load(open(sys.argv[1]))[sys.argv[2]]))' \
    "$work/CMakePresets.json" "$1"
}

# expect_sync CASE OUT-OF-DATE-FILE...: --check names exactly these files and
# fails; the sync writes them; then --check passes and a sync writes nothing.
expect_sync() {
  local case=$1 output status=0
  shift
  output=$("$work/scripts/sync-abis.sh" --check 2>&1) || status=$?
  local named
  named=$(sed -n 's/^out of date: //p' <<<"$output" | sort | tr '\n' ' ')
  local want
  want=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
  if ((status == 0)); then
    fail "$case: --check passed with the files out of date"
  elif [[ $named != "$want" ]]; then
    fail "$case: --check named '$named', expected '$want'"
  elif ! grep -q 'run scripts/sync-abis.sh' <<<"$output"; then
    fail "$case: --check does not name the command to run: $output"
  fi
  "$work/scripts/sync-abis.sh" >/dev/null
  "$work/scripts/sync-abis.sh" --check >/dev/null || fail "$case: still out of date after a sync"
  output=$("$work/scripts/sync-abis.sh")
  [[ -z $output ]] || fail "$case: a second sync wrote again: $output"
}

copy_tree
"$work/scripts/sync-abis.sh" --check >/dev/null || fail "a copy of the tree is out of date by itself"

# A new entry, copied from its nearest one, brings its presets, its +clang
# presets and its toolchain link.
sed -e 's/^set(ABI_PRESET mips)/set(ABI_PRESET mipstest)/' \
    -e 's/^set(ABI_BYTE_ORDER BIG_ENDIAN)/set(ABI_BYTE_ORDER LITTLE_ENDIAN)/' \
    "$work/cmake/abi/mips-linux-gnu.cmake" >"$work/cmake/abi/mipstest-linux-gnu.cmake"
grep -q '^set(ABI_PRESET mipstest)' "$work/cmake/abi/mipstest-linux-gnu.cmake" ||
  fail "the mips entry no longer sets its preset in the way this test edits it"
expect_sync "a new entry" CMakePresets.json cmake/toolchains/mipstest-linux-gnu.cmake \
  $(documents_with presets clang-presets)
[[ $(readlink "$work/cmake/toolchains/mipstest-linux-gnu.cmake") == debian-cross.cmake ]] ||
  fail "a new entry: its toolchain file is no link to debian-cross.cmake"
for list in configurePresets buildPresets testPresets workflowPresets; do
  for preset in mipstest mipstest+clang; do
    [[ " $(preset_names $list) " == *" $preset "* ]] || fail "a new entry: $list has no $preset"
  done
done
cmake --list-presets=all -S "$work" >/dev/null 2>&1 ||
  fail "a new entry: cmake cannot read the presets written for it"

# One fact changed: the preset's description, the docs' tables.
sed -i 's/^set(ABI_DESCRIPTION "32-bit MIPS o32, big-endian")/set(ABI_DESCRIPTION "the renamed MIPS")/' \
  "$work/cmake/abi/mipstest-linux-gnu.cmake"
expect_sync "a changed description" CMakePresets.json $(documents_with presets)
grep -q '"name": "mipstest", .*"displayName": "the renamed MIPS, under qemu-mips"' "$work/CMakePresets.json" ||
  fail "a changed description: the preset does not say it"
for path in $(documents_with presets); do
  grep -q '^| `mipstest` | mipstest-linux-gnu | the renamed MIPS |' "$work/$path" ||
    fail "a changed description: $path does not say it"
done

# Whether valgrind exists is the Build-Depends' architecture list.
printf 'set(ABI_DEBIAN_ARCH mipstest)\nset(ABI_VALGRIND ON)\n' >>"$work/cmake/abi/mipstest-linux-gnu.cmake"
expect_sync "valgrind for an architecture" debian/control \
  $(documents_with debian-architectures valgrind-architectures)
grep -q '^ *valgrind:native \[[^]]* mipstest[] ]' "$work/debian/control" ||
  fail "valgrind for an architecture: debian/control does not list it"

# No Clang: the +clang presets go, the plain ones stay.
printf 'set(ABI_CLANG OFF)\n' >>"$work/cmake/abi/mipstest-linux-gnu.cmake"
expect_sync "no Clang" CMakePresets.json $(documents_with clang-presets)
for list in configurePresets buildPresets testPresets workflowPresets; do
  names=" $(preset_names $list) "
  [[ $names == *" mipstest+clang "* ]] && fail "no Clang: $list still has mipstest+clang"
  [[ $names == *" mipstest "* ]] || fail "no Clang: $list lost mipstest"
done

# An entry removed takes everything made from it along.
rm "$work/cmake/abi/mipstest-linux-gnu.cmake"
expect_sync "an entry removed" CMakePresets.json cmake/toolchains/mipstest-linux-gnu.cmake debian/control \
  $(documents_with presets clang-presets debian-architectures valgrind-architectures)
[[ -e $work/cmake/toolchains/mipstest-linux-gnu.cmake ]] && fail "an entry removed: its toolchain link is left"
cmp -s "$work/CMakePresets.json" "$source_dir/CMakePresets.json" ||
  fail "an entry removed: CMakePresets.json is not what it was before the entry was added"
for path in debian/control $(documents_with presets); do
  cmp -s "$work/$path" "$source_dir/$path" ||
    fail "an entry removed: $path is not what it was before the entry was added"
done

# Two entries with one preset (an entry that includes another's and keeps
# its name): the sync refuses, naming both, and writes nothing.
copy_tree
cp -a "$work" "$work.before"
printf 'include(${CMAKE_CURRENT_LIST_DIR}/mips-linux-gnu.cmake)\n' >"$work/cmake/abi/mipscopy-linux-gnu.cmake"
if output=$("$work/scripts/sync-abis.sh" 2>&1); then
  fail "two entries with one preset: the sync accepted them"
elif [[ $output != *"cmake/abi/mips-linux-gnu.cmake and cmake/abi/mipscopy-linux-gnu.cmake both set ABI_PRESET mips"* ]]; then
  fail "two entries with one preset: the sync says '$output'"
fi
rm "$work/cmake/abi/mipscopy-linux-gnu.cmake"
diff -r "$work.before" "$work" >/dev/null || fail "two entries with one preset: the sync wrote files"
rm -rf "$work.before"

# A hand-edited generated file, with the entries unchanged.
sed -i 's/"displayName": "64-bit SPARC V9, big-endian, under qemu-sparc64"/"displayName": "edited"/' \
  "$work/CMakePresets.json"
sed -i '/^# BEGIN generated: elf-machines/a\    # edited' "$(grep -l '^# BEGIN generated: elf-machines' "$work"/tests/elf/*.py)"
expect_sync "a hand-edited generated file" CMakePresets.json \
  "$(cd "$work" && grep -l '^# BEGIN generated: elf-machines' tests/elf/*.py)"

((failures == 0)) && echo "ok: scripts/sync-abis.sh"
((failures == 0))
