#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The source tree configured as a packager would: with no build type and no
# flags it builds optimized (RelWithDebInfo); a build type or flags given are
# kept; and configure prints no probe as failed, only what it decided.
#
#   default_build.sh --cmake=CMAKE --work=DIR
source "$(dirname "$0")/../../lib/testlib.sh"
parse_args "default_build.sh --cmake=CMAKE --work=DIR" "$@"
rm -rf "$work"
mkdir -p "$work"
unset CFLAGS CXXFLAGS CMAKE_BUILD_TYPE

# NAME ENVIRONMENT|- EXPECTED_BUILD_TYPE EXPECTED_OPTIMIZED [CMAKE ARGUMENTS...]
configure() {
  local name=$1 environment=$2 build_type=$3 optimized=$4
  shift 4
  local build=$work/$name
  local env_words=()
  [[ $environment != - ]] && env_words=("$environment")
  if ! env "${env_words[@]}" "$cmake" -S "$source_dir" -B "$build" -DBUILD_TESTING=OFF "$@" \
      >"$build.log" 2>&1; then
    fail "$name: configure failed"; cat "$build.log"; return
  fi
  local cached_type cached_optimized
  cached_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
  cached_optimized=$(sed -n 's/^PROGNAME_OPTIMIZED:INTERNAL=//p' "$build/CMakeCache.txt")
  if [[ $cached_type == "$build_type" && ${cached_optimized:-0} == "$optimized" ]]; then
    pass "$name: build type '$build_type', optimized $optimized"
  else
    fail "$name: build type '$cached_type' and optimized '$cached_optimized', expected '$build_type' and $optimized"
  fi
  if grep -E -- '- Failed$|Failed$' "$build.log"; then
    fail "$name: configure prints a failed probe"
  else
    pass "$name: configure prints no failed probe"
  fi
}

configure plain - RelWithDebInfo 1
if grep -q '^-- Build type: RelWithDebInfo' "$work/plain.log" &&
   grep -q '^-- Optimized: yes' "$work/plain.log"; then
  pass "plain: configure says it chose RelWithDebInfo and optimizes"
else
  fail "plain: configure does not say what it decided: $(grep -E 'Build type|Optimized' "$work/plain.log" | tr '\n' ' ')"
fi
configure given-debug - Debug 0 -DCMAKE_BUILD_TYPE=Debug
configure given-cflags CFLAGS=-O0 "" 0
configure given-cache-flags - "" 0 -DCMAKE_C_FLAGS=-O0 -DCMAKE_CXX_FLAGS=-O0
configure given-cflags-optimizing "CXXFLAGS=-O2 -g" "" 1
finish
