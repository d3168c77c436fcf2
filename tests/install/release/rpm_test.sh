#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The RPM packages: built with rpmbuild -tb from the release tarball (the
# tests run in %check), linted, unpacked into a staging root, and
# used there by the README's example project, with CMake and pkg-config,
# shared and static.
#
#   tests/install/release/rpm_test.sh [TARBALL]
#
# TARBALL defaults to a fresh scripts/release.sh of the last commit. The
# work goes to build/rpm (PROGNAME_RPM_WORK moves it).
set -euo pipefail
cd "$(dirname "$0")/../../.."
source scripts/lib/require.sh
require "${BUILD_TOOLS[@]}" "${TEST_TOOLS[@]}" "${RPM_TOOLS[@]}"
work=$(realpath -m "${PROGNAME_RPM_WORK:-build/rpm}")
rm -rf "$work"
mkdir -p "$work"
if (($#)); then
  tarball=$(realpath "$1")
else
  tarball=$(scripts/release.sh "$work/release")
fi
name=$(basename "$tarball" .tar.gz)
version=${name#libprogname-}
tar -xzf "$tarball" -C "$work" "$name/packaging/rpm" "$name/examples/tool"
spec_file=$work/$name/packaging/rpm/libprogname.spec

failed=0
pass() { echo "ok: $1"; }
fail() { echo "FAIL: $1"; failed=1; }
run_logged() { # LOG COMMAND...
  local log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    echo "FAIL: $*"
    tail -n 60 "$log"
    exit 1
  fi
}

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
  "$tarball"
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
$libdir/cmake/progname/progname-config-version.cmake
$libdir/cmake/progname/progname-config.cmake
$libdir/cmake/progname/progname-targets-relwithdebinfo.cmake
$libdir/cmake/progname/progname-targets.cmake
$libdir/libprogname.a
$libdir/libprogname.so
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
example=$work/$name/examples/tool
run_logged "$work/tool-cmake.log" cmake -S "$example" -B "$work/tool-cmake" \
  -DCMAKE_PREFIX_PATH="$root/usr"
run_logged "$work/tool-cmake-build.log" cmake --build "$work/tool-cmake"
cc=$(command -v cc)
export PKG_CONFIG_SYSROOT_DIR=$root PKG_CONFIG_LIBDIR=$root$libdir/pkgconfig
# shellcheck disable=SC2046 # the flags are words
run_logged "$work/tool-pkg-config.log" "$cc" -Wall -Wextra -Werror "$example/tool.c" \
  $(pkg-config --cflags --libs libprogname) -o "$work/tool"
# shellcheck disable=SC2046
run_logged "$work/tool-pkg-config-static.log" "$cc" -Wall -Wextra -Werror "$example/tool.c" \
  $(pkg-config --cflags libprogname) \
  -Wl,-Bstatic $(pkg-config --libs --static libprogname) -Wl,-Bdynamic -o "$work/tool-static"

for program in tool-cmake/tool tool-cmake/tool-static tool tool-static; do
  needed=$("${PROGNAME_ELF_PYTHON:-/usr/bin/python3}" tests/elf/elf_check.py needed "$work/$program")
  if [[ $program == *static ]]; then linkage=static; else linkage=shared; fi
  if [[ $linkage == shared && $needed != *libprogname.so.1* ]] ||
     [[ $linkage == static && $needed == *libprogname* ]]; then
    fail "$program is not linked $linkage: needs $(paste -sd' ' <<<"$needed")"
    continue
  fi
  status=0
  LD_LIBRARY_PATH=$root$libdir "$work/$program" >"$work/stdout" 2>"$work/stderr" || status=$?
  if ((status == 0)) && [[ $(<"$work/stdout") == "started as ${program##*/}" &&
      $(<"$work/stderr") == "tool-helper: now tool-helper" ]]; then
    pass "$program, linked $linkage against the staged packages, runs and reports its names"
  else
    fail "$program exited with $status, printed:"; cat "$work/stdout" "$work/stderr"
  fi
done
exit $failed
