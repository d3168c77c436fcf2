#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What `cmake --install` does: it reports only the files it installs, and
# they are the library, the headers, the man pages and the package files,
# none of which refers to the build or the sources; only the pkg-config
# files name the prefix they were installed under, normalized: the one
# given to --install, or where it was configured to go when staged with
# DESTDIR, as a package is.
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
$includedir/progname/bsd/stdlib.h
$libdir/cmake/progname/progname-config-version.cmake
$libdir/cmake/progname/progname-config.cmake
$libdir/cmake/progname/progname-targets-$import_configuration.cmake
$libdir/cmake/progname/progname-targets.cmake
$libdir/libprogname.a
$libdir/libprogname.so
$libdir/libprogname.so.1
$libdir/libprogname.so.1.0.0
$libdir/pkgconfig/libprogname-stdlib.pc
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
# The pkg-config files name the prefix they were installed under, and only
# that.
referring=$(cd "$prefix" &&
  grep -rlF -e "$build_dir" -e "$source_dir" -e "$work" \
    "$includedir" "$mandir" "$libdir/cmake" || true)
for pc in "$prefix/$libdir"/pkgconfig/*.pc; do
  if grep -v '^prefix=' "$pc" | grep -qF -e "$build_dir" -e "$source_dir" -e "$work"; then
    referring+=" ${pc#"$prefix/"}"
  fi
done
if [[ -z $referring ]]; then
  pass "no installed text file names the build, the sources or the prefix, but the pkg-config files' prefix"
else
  fail "installed files with absolute paths: $referring"
fi

# Installed elsewhere, the pkg-config files name that prefix, normalized
# however it was written, and pkg-config prints plain paths from them.
unnormalized=$work/./unnormalized/../prefix-given/
rm -rf "$work/prefix-given"
mkdir -p "$work/unnormalized"
if ! "$cmake" --install "$build_dir" --prefix "$unnormalized" >"$work/unnormalized.log" 2>&1; then
  fail "cmake --install --prefix $unnormalized failed"; cat "$work/unnormalized.log"
fi
for module in libprogname libprogname-stdlib; do
  pc=$work/prefix-given/$libdir/pkgconfig/$module.pc
  flags=$(PKG_CONFIG_LIBDIR=$work/prefix-given/$libdir/pkgconfig "${PKG_CONFIG:-pkg-config}" --cflags --libs "$module")
  if grep -qxF "prefix=$work/prefix-given" "$pc" && [[ -n $flags && $flags != *//* &&
      $flags != *..* && $flags != *./* ]]; then
    pass "installed under $unnormalized, $module.pc names $work/prefix-given, and pkg-config prints $flags"
  else
    fail "installed under $unnormalized, $module.pc does not name the prefix normalized, or pkg-config prints '$flags':"
    cat "$pc"
  fi
done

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
