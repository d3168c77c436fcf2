#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The RPM packages: built with rpmbuild -tb from the release tarball (the
# tests run in %check), linted, unpacked into a staging root, and
# used there by the README's example project, with CMake and pkg-config,
# shared and static.
#
#   tests/install/release/rpm_test.sh [--tarball=FILE] [--work=DIR]
#
# FILE defaults to a fresh scripts/release.sh of the last commit; DIR, where
# the work goes, to build/rpm.
source "$(dirname "$0")/../../lib/testlib.sh"
parse_args "rpm_test.sh [--tarball=FILE] [--work=DIR]" "$@"
cd "$source_dir"
source scripts/lib/require.sh
require "${BUILD_TOOLS[@]}" "${TEST_TOOLS[@]}" "${RPM_TOOLS[@]}"
work=$(realpath -m "${work:-build/rpm}")
rm -rf "$work"
mkdir -p "$work"
if [[ -n $tarball ]]; then
  tarball=$(realpath "$tarball")
else
  tarball=$(scripts/release.sh "$work/release")
fi
name=$(basename "$tarball" .tar.gz)
version=${name#libprogname-}
tar -xzf "$tarball" -C "$work" "$name/packaging/rpm" "$name/examples/tool"
spec_file=$work/$name/packaging/rpm/libprogname.spec

# rpm's database here holds none of the build dependencies (they come as
# Debian packages), hence --nodeps. Debian's rpm runs brp-compress, a bash
# script, with its /bin/sh; and it makes no debuginfo packages, where the
# build-id links would go.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# The README's rpmbuild -tb: the build file is read from the tarball.
run_logged "$work/rpmbuild.log" rpmbuild -tb --nodeps \
  --define "_topdir $work" --define "_smp_mflags -j$jobs" \
  --define "__brp_compress bash %{_rpmconfigdir}/brp-compress %{?_prefix}" \
  --define "_build_id_links none" \
  "$tarball" || give_up "rpmbuild -tb"
pass "rpmbuild -tb builds the packages from the tarball and their %check passes"
grep -E '^[0-9]+% tests passed' "$work/rpmbuild.log" || true

arch=$(rpm --eval '%{_arch}')
rpms=("$work/RPMS/$arch/libprogname-$version-1.$arch.rpm"
  "$work/RPMS/$arch/libprogname-devel-$version-1.$arch.rpm")
if rpmlint -r "$work/$name/packaging/rpm/libprogname.rpmlintrc" "$spec_file" "${rpms[@]}" \
    >"$work/rpmlint.log" 2>&1 && grep -q ' 0 errors, 0 warnings' "$work/rpmlint.log"; then
  pass "rpmlint reports nothing but what libprogname.rpmlintrc explains"
else
  fail "rpmlint:"; cat "$work/rpmlint.log"
fi

libdir=$(rpm --eval '%{_libdir}')
if [[ $(rpm --eval '%{_vendor}') == debian ]]; then libdir=/usr/lib; fi
expected_files() {
  case $1 in
    libprogname) cat <<LIST ;;
$libdir/libprogname.so.1
$libdir/libprogname.so.$version
/usr/share/doc/libprogname-$version/NEWS
/usr/share/doc/libprogname-$version/README.md
/usr/share/licenses/libprogname-$version/LICENSE
LIST
    libprogname-devel) cat <<LIST ;;
/usr/include/progname.h
/usr/include/progname/bsd/stdlib.h
$libdir/cmake/progname/progname-config-version.cmake
$libdir/cmake/progname/progname-config.cmake
$libdir/cmake/progname/progname-targets-relwithdebinfo.cmake
$libdir/cmake/progname/progname-targets.cmake
$libdir/libprogname.a
$libdir/libprogname.so
$libdir/pkgconfig/libprogname-stdlib.pc
$libdir/pkgconfig/libprogname.pc
/usr/share/man/man3/getprogname.3.gz
/usr/share/man/man3/setprogname.3.gz
LIST
  esac
}
for rpm_file in "${rpms[@]}"; do
  package=$(rpm -qp --qf '%{NAME}' "$rpm_file")
  files=$(rpm -qp --qf '[%{FILENAMES} %{FILEMODES:perms}\n]' "$rpm_file" |
    awk '$2 !~ /^d/ { print $1 }' | sort)
  if [[ $files == "$(expected_files "$package" | sort)" ]]; then
    pass "$package holds its files and nothing else"
  else
    fail "$package holds other files:"
    diff <(expected_files "$package" | sort) <(echo "$files") || true
  fi
done

# The packages' files unpacked into a staging root, as a sysroot would hold
# them; the example project builds against that alone.
root=$work/root
mkdir -p "$root"
for rpm_file in "${rpms[@]}"; do
  (cd "$root" && rpm2cpio "$rpm_file" | cpio -idm --quiet)
done
# The example project of the tarball: its own copy, as the packages' users
# have it.
if bash tests/install/consumer/consumer.sh --work="$work/consumers" \
    --project="$work/$name/examples/tool" --sysroot="$root" --libdir="${libdir#/}" \
    >"$work/consumers.log" 2>&1; then
  pass "the example project, built against the staged packages with CMake and pkg-config, shared and static, runs and reports its names"
else
  fail "the example project against the staged packages:"; grep -v '^ok:' "$work/consumers.log"
fi
finish
