#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What `cmake --install` does: it reports only the files it installs, and
# they are the library, the header, the man pages and the package files,
# none of which refers to the build, the sources or the install location.
# Installed where it was configured to go instead (staged with DESTDIR, as
# a package is), the pkg-config file names that prefix literally.
#
#   installed_tree.sh --cmake=CMAKE --build-dir=DIR --work=DIR --configured-prefix=DIR
#                     --libdir=DIR --includedir=DIR --mandir=DIR
#                     --import-configuration=NAME [--python=PYTHON]
#
# The directories are the install's, relative to the prefix; NAME is the
# one in the per-configuration import file's name.
source "$(dirname "$0")/../../lib/testlib.sh"
parse_args "installed_tree.sh --cmake=CMAKE --build-dir=DIR --work=DIR --configured-prefix=DIR \
  --libdir=DIR --includedir=DIR --mandir=DIR --import-configuration=NAME [--python=PYTHON]" "$@"
prefix=$work/prefix
rm -rf "$work"
mkdir -p "$work"

if ! "$cmake" --install "$build_dir" --prefix "$prefix" >"$work/stdout" 2>"$work/stderr"; then
  cat "$work/stdout" "$work/stderr"
  give_up "cmake --install failed"
fi
# The prefix as a pattern of itself (a build directory may be named c++ or a+b).
prefix_pattern=$(sed 's/[][\\.*^$+?(){}|]/\\&/g' <<<"$prefix")
unexpected=$(grep -vE "^-- (Install configuration: .*|Installing: $prefix_pattern/.*)$" "$work/stdout" || true)
if [[ -s $work/stderr || -n $unexpected ]]; then
  fail "cmake --install printed more than the files it installed:"
  printf '%s\n' "$unexpected"; cat "$work/stderr"
else
  pass "cmake --install reports only the files it installs"
fi

expected=$(sort <<LIST
$includedir/progname.h
$libdir/cmake/progname/progname-config-version.cmake
$libdir/cmake/progname/progname-config.cmake
$libdir/cmake/progname/progname-targets-$import_configuration.cmake
$libdir/cmake/progname/progname-targets.cmake
$libdir/libprogname.a
$libdir/libprogname.so
$libdir/libprogname.so.1
$libdir/libprogname.so.1.0.0
$libdir/pkgconfig/libprogname.pc
$mandir/man3/getprogname.3
$mandir/man3/setprogname.3
LIST
)
actual=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort)
if [[ $actual == "$expected" ]]; then
  pass "installs the library, header, man pages and package files, nothing else"
else
  fail "installed files differ from the expected list:"
  diff <(echo "$expected") <(echo "$actual") || true
fi

man3=$prefix/$mandir/man3
if [[ -L $man3/getprogname.3 && $(readlink "$man3/getprogname.3") == setprogname.3 ]]; then
  pass "getprogname.3 links to setprogname.3 beside it"
else
  fail "getprogname.3 is not a relative link to setprogname.3"
fi

# Text files only: the binaries' debug information may name the sources.
referring=$(cd "$prefix" &&
  grep -rlF -e "$build_dir" -e "$source_dir" -e "$work" \
    "$includedir" "$mandir" "$libdir/pkgconfig" "$libdir/cmake" || true)
if [[ -z $referring ]]; then
  pass "no installed text file names the build, the sources or the prefix"
else
  fail "installed files with absolute paths: $referring"
fi

# shellcheck disable=SC2016 # pkg-config's own variable
if grep -qxF 'prefix=${pcfiledir}/'"$(realpath -ms --relative-to="/$libdir/pkgconfig" /)" \
    "$prefix/$libdir/pkgconfig/libprogname.pc"; then
  pass "installed elsewhere, the pkg-config file finds the prefix from its own place"
else
  fail "installed elsewhere, the pkg-config file does not find the prefix from its place:"
  cat "$prefix/$libdir/pkgconfig/libprogname.pc"
fi
destdir=$work/destdir
if ! DESTDIR=$destdir "$cmake" --install "$build_dir" >"$work/destdir.log" 2>&1; then
  fail "cmake --install with DESTDIR failed"; cat "$work/destdir.log"
elif grep -qxF "prefix=$configured_prefix" "$destdir$configured_prefix/$libdir/pkgconfig/libprogname.pc"; then
  pass "installed at its configured prefix, the pkg-config file names it literally"
else
  fail "installed at its configured prefix, the pkg-config file does not name $configured_prefix:"
  cat "$destdir$configured_prefix/$libdir/pkgconfig/libprogname.pc"
fi

runpath=$(elf_check runpath "$prefix/$libdir/libprogname.so.1.0.0")
if [[ -n $runpath ]]; then
  fail "the installed shared library carries a run-time search path"
else
  pass "the installed shared library carries no run-time search path"
fi
finish
