#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian packages of every architecture the project builds for that
# Debian has, cross-built on this machine from the tree's debian/: each
# once with the tests (dpkg-buildpackage -a ARCH, QEMU running the target's
# programs where it can), and once as a cross build without them
# (-Pcross,nocheck); with the cross profile and the tests, Build-Depends
# are met too. Every set is lintian-clean, holds its files, says
# Multi-Arch: same and names its C library without an architecture; a
# path two architectures' packages both hold has the same contents in each.
# Up to nproc builds run at once, one job each (N sets how many). Run as
# root, it installs what is missing, as scripts/run-tests.sh does, and the
# other architectures' packages every ABI entry requires (musl's): the
# builds run with those architectures added to dpkg, as on any machine the
# tests ran on, and show they change nothing for a cross build, its
# Build-Depends or lintian.
#
#   cross_packages.sh [--work=DIR] [--jobs=N] [--arch=ARCH]...
#
# DIR defaults to build/cross-packages; the architectures are every one an
# ABI entry names (ABI_DEBIAN_ARCH) but this machine's, or each --arch.
source "$(dirname "$0")/../../lib/testlib.sh"
parse_args "cross_packages.sh [--work=DIR] [--jobs=N] [--arch=ARCH]..." "$@"
: "${work:=$source_dir/build/cross-packages}"
# shellcheck source=scripts/lib/require.sh
source "$source_dir/scripts/lib/require.sh"
require "${BUILD_TOOLS[@]}" "${TEST_TOOLS[@]}" "${PACKAGE_TOOLS[@]}"
# shellcheck source=tests/install/package/package_checks.sh
source "$source_dir/tests/install/package/package_checks.sh"
abi_fact() { cmake "$@" -P "$source_dir/cmake/AbiFacts.cmake"; }
architectures=("${arch[@]}")
if ((${#architectures[@]} == 0)); then
  mapfile -t architectures < <(abi_fact -DFACT=ABI_DEBIAN_ARCH | grep -vx "$(dpkg-architecture -qDEB_BUILD_ARCH)")
fi
((${#architectures[@]})) || { echo "error: no architectures to build for" >&2; exit 1; }
# Their builds need what their ABIs' presets need.
arch_presets=()
for architecture in "${architectures[@]}"; do
  triplet=$(dpkg-architecture -a"$architecture" -qDEB_HOST_GNU_TYPE 2>/dev/null) ||
    { echo "error: dpkg-architecture knows no architecture '$architecture'" >&2; exit 2; }
  arch_presets+=("$(abi_fact -DABI="$triplet" -DFACT=ABI_PRESET)")
done
require_presets "${arch_presets[@]}"
mapfile -t foreign_items < <(abi_fact -DFACT=ABI_REQUIRES | grep -E '^[^:]+:[^:]+:[^:]+$')
((${#foreign_items[@]} == 0)) || require "${foreign_items[@]}"
foreign=" $(dpkg --print-foreign-architectures | tr '\n' ' ') "
missing_foreign=0
for item in "${foreign_items[@]}"; do
  package=${item#*:}
  if [[ $foreign != *" ${package#*:} "* ]]; then
    fail "dpkg has no foreign architecture ${package#*:}, which $package needs"
    missing_foreign=1
  fi
done
((missing_foreign)) || pass "the builds run with dpkg's foreign architectures:${foreign% }"
: "${jobs:=$(nproc)}"

# What the tests of ARCH's build run, from its ABI entry.
tests_of() {
  local cannot_run
  cannot_run=$(abi_fact -DABI="$(dpkg-architecture -a"$1" -qDEB_HOST_GNU_TYPE 2>/dev/null)" \
    -DFACT=ABI_CANNOT_RUN)
  case $cannot_run in
    programs) echo "tests of the built files only: QEMU cannot run its programs" ;;
    static-programs) echo "tests under QEMU but for static programs" ;;
    *) echo "tests under QEMU" ;;
  esac
}

# build_and_check ARCH VARIANT WHAT OPTION...: one build, and the checks of
# its packages, reported in WORK/ARCH-VARIANT.report.
build_and_check() {
  local arch=$1 variant=$2 what=$3 dir=$work/$1-$2
  shift 3
  {
    if build_packages "$arch" "$dir" -J1 "$@"; then
      pass "$arch: dpkg-buildpackage -a $arch${*:+ $*}: builds, $what"
      check_packages "$arch" "$dir" "$arch $variant"
    else
      fail "$arch: dpkg-buildpackage -a $arch${*:+ $*} ($what)"
    fi
  } >"$dir.report" 2>&1
}

# Multi-Arch: same packages of two architectures may share a path only
# with the same contents.
check_shared_paths() {
  local root=$work/shared arch package path first mismatched=0
  rm -rf "$root"
  for arch in "${architectures[@]}"; do
    mkdir -p "$root/$arch"
    for package in "${packages[@]}"; do
      dpkg -x "$work/$arch-tests/${package}_${version}_$arch.deb" "$root/$arch" || return 1
    done
  done
  while read -r path; do
    first=
    for arch in "${architectures[@]}"; do
      [[ -e $root/$arch/$path || -L $root/$arch/$path ]] || continue
      if [[ -z $first ]]; then
        first=$arch
      elif ! cmp -s "$root/$first/$path" "$root/$arch/$path"; then
        fail "$path differs between $first and $arch"
        mismatched=1
      fi
    done
  done < <(cd "$root" && find . ! -type d | sed 's|^\./[^/]*/||' | sort -u)
  ((mismatched)) || pass "the files several architectures install are identical in each"
}

rm -rf "$work"
mkdir -p "$work"
# The builds below use no profile with the tests and the cross profile
# without them; a cross build with the tests (sbuild's way) must find its
# Build-Depends too.
for arch in "${architectures[@]}"; do
  if (cd "$source_dir" && dpkg-checkbuilddeps -a "$arch" -Pcross) >"$work/$arch-builddeps.log" 2>&1; then
    pass "$arch: Build-Depends met for -a $arch -Pcross with the tests"
  else
    fail "$arch: Build-Depends for -a $arch -Pcross: $(<"$work/$arch-builddeps.log")"
  fi
done
running=0
start=$SECONDS
# The builds with the tests take longest, so they start first.
for variant in tests cross-nocheck; do
  for arch in "${architectures[@]}"; do
    if ((running >= jobs)); then
      wait -n || true
      running=$((running - 1))
    fi
    if [[ $variant == tests ]]; then
      build_and_check "$arch" tests "$(tests_of "$arch")" &
    else
      build_and_check "$arch" cross-nocheck "no tests" -Pcross,nocheck &
    fi
    running=$((running + 1))
  done
done
wait
echo "built ${#architectures[@]} architectures twice in $((SECONDS - start)) s, $jobs builds at a time"

for variant in tests cross-nocheck; do
  for arch in "${architectures[@]}"; do
    report=$work/$arch-$variant.report
    cat "$report"
    passes=$((passes + $(grep -c '^ok:' "$report" || true)))
    failures=$((failures + $(grep -c '^FAIL:' "$report" || true)))
  done
done
if grep -q '^FAIL: .*: dpkg-buildpackage' "$work"/*-tests.report; then
  fail "not every architecture built, so their shared files are not compared"
else
  check_shared_paths
fi
finish
