#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fault injection into the string searches: each *.patch beside this script
# breaks one search (its Version: line) in one way (its Fault: line), and
# the search's tests must catch it. For one preset, in a copy of the tree
# (the checkout is never touched), this builds and tests the tree as it is,
# which must pass, then for each fault applies it, rebuilds the string tests,
# runs the search's tests --runs times and takes it out again. A fault is
# caught in a run when some test fails; one line per fault says in how many.
# Fails if any fault is missed in any run, no longer applies, or does not
# build (a fault that does not compile proves nothing).
#
#   tests/libc/string/faults/inject.sh --preset=host [--runs=3] [--faults=GLOB] [--work=DIR]
#
# A fault with an Only: line changes code that only those presets build
# (Clang's own paths); elsewhere it is skipped, as is a version the preset
# does not build or run. The preset's tools must be there already
# (scripts/run-tests.sh --preset NAME installs them).
source "$(dirname "$0")/../../../lib/testlib.sh"
parse_args "inject.sh --preset=NAME [--runs=N] [--faults=GLOB] [--work=DIR]" "$@"
runs=${runs:-3}
faults=${faults:-*}
faults_dir=$source_dir/tests/libc/string/faults

work=${work:-$(mktemp -d /tmp/progname-faults.XXXXXX)}
tree=$work/tree
build=$tree/build/$preset
mkdir -p "$tree"
echo "fault injection for $preset in $work"

# Tracked and new files as they stand, without what git ignores (builds),
# stamped now: a build left by an earlier run, faulty or not, is rebuilt.
git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
  (cd "$source_dir" && tar -cf - --null --no-recursion -T -) | tar -xmf - -C "$tree"

run_logged "$work/configure.log" cmake -S "$tree" --preset "$preset" ||
  give_up "$preset: configure"
tests=$(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: \([^ ]*\).*/\1/p')

# The tests of the search a version names, by the prefix its tests carry
# here: the archive's own has none, the other versions are built beside it.
has_prefix() { grep -q "^$1LibcStrrchr\|^$1strrchr_random$" <<<"$tests"; }
prefix_of() {
  case $1 in
    sse2) has_prefix sse2_ && echo sse2_ ;;
    # The archive's x86_64 search runs AVX2 where the processor has it.
    avx2) has_prefix sse2_ && grep -qw avx2 /proc/cpuinfo && grep -qw bmi1 /proc/cpuinfo &&
            echo archive ;;
    default)
      if has_prefix default_; then echo default_
      elif ! has_prefix sse2_; then echo archive; fi ;;
  esac
}
regex_of() {
  if [[ $1 == archive ]]; then
    echo '^(LibcStrrchr|strrchr_(page_edges|random)$|memcheck_(string_tests|strrchr_random)$|fuzz_strrchr_bounded$)'
  else
    echo "^($1(LibcStrrchr|strrchr_(page_edges|random)\$|fuzz_strrchr_bounded\$)|memcheck_$1strrchr_(tests|random)\$)"
  fi
}

# The string tests' programs that this preset builds.
targets=()
for target in string_tests {,default_,sse2_}strrchr_{page_edges,random,fuzzer_build} \
              {default_,sse2_}strrchr_tests; do
  if ninja -C "$build" -t query "$target" >/dev/null 2>&1; then targets+=("$target"); fi
done
build_tests() { run_logged "$1" cmake --build "$build" --target "${targets[@]}"; }

# run_tests REGEX LOG: the names of the tests that failed, one a line.
run_tests() {
  ctest --test-dir "$build" -j "$(nproc)" --timeout 600 -R "$1" >"$2" 2>&1 || true
  sed -n '/The following tests FAILED/,$s/^[[:space:]]*[0-9]* - \([^ ]*\) .*/\1/p' "$2"
  if ! grep -q '^[0-9]*% tests passed' "$2"; then echo "(ctest ran nothing)"; fi
}

# git apply in the copy, which is no repository: none above it is looked for
# either, whose root the patch's paths would be taken from.
apply() { (cd "$tree" && GIT_CEILING_DIRECTORIES=$work git apply "$@"); }

# The tree as it is must pass, or no fault's result means anything.
build_tests "$work/build.log" || give_up "$preset: the unfaulted tree does not build"
for version in avx2 sse2 default; do
  prefix=$(prefix_of "$version") || true
  [[ -n $prefix ]] || continue
  failed=$(run_tests "$(regex_of "$prefix")" "$work/unfaulted-$version.log")
  if [[ -n $failed ]]; then
    give_up "$preset: the unfaulted $version tests fail: ${failed//$'\n'/ } ($work/unfaulted-$version.log)"
  fi
  pass "$preset: the unfaulted $version tests pass"
done

shopt -s nullglob
# shellcheck disable=SC2206 # --faults is a glob
patches=("$faults_dir"/$faults.patch)
((${#patches[@]})) || give_up "no fault matches '$faults'"
for patch in "${patches[@]}"; do
  name=$(basename "$patch" .patch)
  version=$(sed -n 's/^Version: //p' "$patch")
  only=$(sed -n 's/^Only: //p' "$patch")
  if [[ -n $only && " $only " != *" $preset "* ]]; then
    echo "skipped  $name: only $only build its code"
    continue
  fi
  prefix=$(prefix_of "$version") || true
  if [[ -z $prefix ]]; then
    echo "skipped  $name: $preset does not run the $version search"
    continue
  fi
  if ! apply --check "$patch" 2>"$work/$name.apply.log"; then
    fail "STALE    $name: no longer applies ($work/$name.apply.log)"
    continue
  fi
  apply "$patch"
  if build_tests "$work/$name.build.log" >/dev/null; then
    caught=0 failing=()
    for ((run = 1; run <= runs; ++run)); do
      failed=$(run_tests "$(regex_of "$prefix")" "$work/$name.run$run.log")
      # A run in which no test ran caught nothing.
      [[ $failed == *"(ctest ran nothing)"* ]] && continue
      if [[ -n $failed ]]; then
        caught=$((caught + 1))
        mapfile -t -O "${#failing[@]}" failing <<<"$failed"
      fi
    done
    which=$(printf '%s\n' "${failing[@]}" | sort | uniq -c | awk '{printf "%s%s(%d)", (NR > 1 ? " " : ""), $2, $1}')
    if ((caught == runs)); then
      pass "caught $caught/$runs $name [$version, $preset]: $which"
    else
      fail "MISSED   $caught/$runs $name [$version, $preset]${which:+: $which}"
    fi
  else
    fail "NOBUILD  $name: the faulty tree does not build ($work/$name.build.log)"
  fi
  apply -R "$patch"
done
finish
