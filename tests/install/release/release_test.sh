#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release as its users get it: the tarball is the same bytes however
# and wherever it is made from the same commit, a dirty tree is refused,
# and the unpacked tarball, with no git anywhere, builds and passes its
# tests the plain way with GoogleTest's built library alone and with its
# sources alone (the other package hidden), builds without its tests with
# no test tool at all, and stops at each missing test tool with one line
# naming the package. Then the RPM packages (rpm_test.sh).
#
#   tests/install/release/release_test.sh [--work=DIR]
#
# The work goes to DIR, build/release by default; the unpacked tarball to a
# directory under /tmp, outside any git checkout.
source "$(dirname "$0")/../../lib/testlib.sh"
parse_args "release_test.sh [--work=DIR]" "$@"
cd "$source_dir"
source scripts/lib/require.sh
require "${BUILD_TOOLS[@]}" "${TEST_TOOLS[@]}" "${RELEASE_TOOLS[@]}" "${RPM_TOOLS[@]}" make:make
work=$(realpath -m "${work:-build/release}")
rm -rf "$work"
mkdir -p "$work"
outside=$(mktemp -d /tmp/libprogname-release.XXXXXX)
trap 'rm -rf "$outside"' EXIT

# The release from this checkout, and from a fresh clone of it made
# under another umask and time zone a second later: checkout times, path
# and umask must not show in the bytes.
tarball=$(scripts/release.sh "$work/here")
name=$(basename "$tarball" .tar.gz)
git clone -q --no-hardlinks "$source_dir" "$work/clone"
sleep 1
(umask 077 && TZ=Pacific/Kiritimati "$work/clone/scripts/release.sh" "$work/clone-out" >/dev/null)
if cmp -s "$tarball" "$work/clone-out/$name.tar.gz"; then
  pass "the release is the same bytes from this checkout and from a clone: $(sha256sum <"$tarball" | cut -c1-16)"
else
  fail "two releases of the same commit differ"
fi

commit_time=$(git log -1 --format=%ct HEAD)
listing=$(tar -tzf "$tarball" --numeric-owner -v --full-time)
if [[ $(git ls-tree -r --name-only HEAD | sort) == \
      "$(tar -tzf "$tarball" | grep -v '/$' | sed "s|^$name/||" | sort)" ]]; then
  pass "the tarball holds the committed files, under $name/"
else
  fail "the tarball's files are not the committed ones"
fi
if awk '{ print $2 }' <<<"$listing" | sort -u | grep -qvx '0/0'; then
  fail "entries not owned by 0/0"
else
  pass "every entry is owned by 0/0"
fi
dates=$(TZ=UTC tar -tzvf "$tarball" --full-time | awk '{ print $4 " " $5 }' | sort -u)
if [[ $dates == "$(date -u -d "@$commit_time" '+%Y-%m-%d %H:%M:%S')" ]]; then
  pass "every entry is dated at the commit, $dates UTC"
else
  fail "entry dates: $dates; the commit: $(date -u -d "@$commit_time")"
fi

# A dirty tree: a changed file and an untracked one, both named.
echo >>"$work/clone/NEWS"
touch "$work/clone/stray-file"
if "$work/clone/scripts/release.sh" "$work/dirty-out" >"$work/dirty.log" 2>&1; then
  fail "a dirty tree was released"
elif grep -q 'NEWS' "$work/dirty.log" && grep -q 'stray-file' "$work/dirty.log" &&
     [[ ! -e $work/dirty-out/$name.tar.gz ]]; then
  pass "a dirty tree is refused, naming what is not committed"
else
  fail "a dirty tree is refused without naming its dirt, or leaves a tarball:"
  cat "$work/dirty.log"
fi

# The unpacked tarball, where no git can be found: a git that is called
# says so.
tar -xzf "$tarball" -C "$outside"
src=$outside/$name
mkdir -p "$outside/no-git"
printf '#!/bin/sh\necho "git $*" >>%q\nexit 1\n' "$outside/git-calls" >"$outside/no-git/git"
chmod +x "$outside/no-git/git"
export PATH=$outside/no-git:$PATH GIT_CEILING_DIRECTORIES=$outside
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-4}

# The plain build of docs/building.md, in the unpacked tree, with the GoogleTest
# packages that the case leaves out hidden from it (without_packages.sh):
# Debian's libgtest-dev needs googletest, but another system may have
# either alone.
without() { # PACKAGE... -- COMMAND...
  local packages=()
  while [[ $1 != -- ]]; do packages+=("$1"); shift; done
  "$source_dir/tests/install/release/without_packages.sh" --packages="$(IFS=,; echo "${packages[*]}")" "$@"
}
plain_build() { # NAME EXPECTED-CONFIGURE-LINE HIDDEN-PACKAGE...
  local name=$1 expected=$2 build=build-$1
  shift 2
  (cd "$src" &&
    run_logged "$work/$name-configure.log" without "$@" -- cmake -B "$build" &&
    run_logged "$work/$name-build.log" without "$@" -- cmake --build "$build" &&
    run_logged "$work/$name-ctest.log" without "$@" -- ctest --test-dir "$build" --output-on-failure) ||
    { fail "$name: outside git, cmake -B, cmake --build or ctest"; return 0; }
  if grep -qF -- "$expected" "$work/$name-configure.log"; then
    pass "outside git, cmake -B, cmake --build, ctest pass: $name ($(grep -E '^[0-9]+% tests passed' "$work/$name-ctest.log"))"
  else
    fail "$name: configure did not say '$expected'"
  fi
}
gtest_packages=(googletest libgtest-dev libgmock-dev)
plain_build installed-gtest "GoogleTest: the installed one" googletest
plain_build gtest-sources "GoogleTest: built from /usr/src/googletest" libgtest-dev libgmock-dev
if [[ -s $outside/git-calls ]]; then
  fail "the build or the tests called git:"; cat "$outside/git-calls"
else
  pass "neither the build nor the tests call git"
fi

# No test tool at all: none of their packages, and no git.
test_packages=("${gtest_packages[@]}" groff-base pkg-config pkgconf pkgconf-bin
  clang clang-14 libclang-rt-14-dev valgrind qemu-user)
no_tests=(without "${test_packages[@]}" --)
if run_logged "$work/no-tests-configure.log" "${no_tests[@]}" \
      cmake -S "$src" -B "$outside/build-no-tests" -DBUILD_TESTING=OFF &&
   run_logged "$work/no-tests-build.log" "${no_tests[@]}" cmake --build "$outside/build-no-tests" &&
   run_logged "$work/no-tests-install.log" "${no_tests[@]}" \
      cmake --install "$outside/build-no-tests" --prefix "$outside/no-tests-prefix"; then
  pass "-DBUILD_TESTING=OFF configures, builds and installs with no test tool nor GoogleTest"
else
  fail "-DBUILD_TESTING=OFF with no test tool nor GoogleTest: configure, build or install"
fi

# Each test tool's packages hidden alone: configure stops with one line
# that names the package to install. Without libFuzzer, clang is there
# but refuses -fsanitize=fuzzer.
missing_cases=(
  "GoogleTest;libgtest-dev;${gtest_packages[*]}"
  "groff;groff-base;groff-base"
  "pkg-config;pkg-config;pkg-config pkgconf pkgconf-bin"
  "clang;clang;clang clang-14"
  "libFuzzer;libclang-rt-14-dev;libclang-rt-14-dev"
  "valgrind;valgrind;valgrind"
)
for entry in "${missing_cases[@]}"; do
  IFS=';' read -r what package hidden <<<"$entry"
  read -ra hidden <<<"$hidden"
  log=$work/without-${what,,}.log
  status=0
  without "${hidden[@]}" -- cmake -S "$src" -B "$outside/build-without-${what,,}" >"$log" 2>&1 ||
    status=$?
  lines=$(grep -c "not found: apt-get install" "$log" || true)
  line=$(grep "not found: apt-get install" "$log" || true)
  if ((status != 0)) && [[ $lines == 1 && $line == *"apt-get install $package "* ]]; then
    pass "without $what, configure stops with:$line"
  else
    fail "without $what, configure exited $status and did not name $package on one line:"
    tail -n 20 "$log"
  fi
done

# The RPM packages, from the same tarball.
echo "=== RPM packages ==="
if PATH=${PATH#"$outside/no-git:"} tests/install/release/rpm_test.sh --tarball="$tarball"; then
  pass "the RPM packages"
else
  fail "the RPM packages"
fi
finish
