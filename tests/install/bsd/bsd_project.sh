#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the BSD-style program with one build system against an installed
# library, and checks that the build system's probe chose the library's
# functions (or, in fallback mode, with no library to find, the program's
# own copy) and that nm agrees. The consumer driver then checks the
# program as any other: what it needs, and that it reports its name, run
# directly and through a link on a path with "..". Given a name, it
# reports that one, and with the library the C library's warnx does too.
#
#   bsd_project.sh --system=SYSTEM --mode=MODE --work=DIR [--prefix=DIR] [--libdir=DIR]
#                  [--cc=CC] [--cxx=CXX] [--cmake=CMAKE] [--meson=MESON] [--nm=NM]
#                  [--pkg-config=P] [--loader=PATH] [--libc-needed=SONAME] [--python=PYTHON]
#
# SYSTEM is autoconf, cmake, meson or make; MODE is shared, static or
# fallback. The library is the install under --prefix, or the system's own
# (a Debian -dev package); LIBDIR is its library directory relative to the
# prefix (lib by default). With CXX, the Makefile's program is also built
# as C++. With PATH and SONAME, a dynamically linked program must ask for
# that loader and need that C library.
source "$(dirname "$0")/../../lib/testlib.sh"
parse_args "bsd_project.sh --system=SYSTEM --mode=MODE --work=DIR [--prefix=DIR] [--libdir=DIR] \
  [--cc=CC] [--cxx=CXX] [--cmake=CMAKE] [--meson=MESON] [--nm=NM] [--pkg-config=P] \
  [--loader=PATH] [--libc-needed=SONAME] [--python=PYTHON]" "$@"
: "${libdir:=lib}" "${cc:=cc}" "${cmake:=cmake}" "${meson:=meson}" "${nm:=nm}"
: "${pkg_config:=pkg-config}"
here=$(cd "$(dirname "$0")" && pwd)
export CC=$cc

rm -rf "$work"
mkdir -p "$work"
# A project's files and the program's sources in one tree, as they would
# ship; the autotools write into it.
source=$work/source
cp -a "$here/$system" "$source"
cp -a "$here/src/." "$source/"
build=$work/build

# Where the probe looks: the install, an empty prefix (fallback), or the
# system's directories.
unset PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR
search_prefix=$prefix
if [[ $mode == fallback ]]; then
  search_prefix=$work/empty
  mkdir -p "$search_prefix/$libdir/pkgconfig"
  if "$pkg_config" --exists libprogname-stdlib ||
     [[ $("$cc" -print-file-name=libprogname.so) == /* ]]; then
    echo "SKIP: the system has the library, so no probe can miss it"
    exit 77
  fi
fi
[[ -z $search_prefix ]] || export PKG_CONFIG_LIBDIR=$search_prefix/$libdir/pkgconfig

static=false
[[ $mode == static ]] && static=true
cxx_program=
probe=fallback
case $system in
  autoconf)
    run_logged "$work/autoreconf.log" autoreconf -fi "$source" || give_up "autoreconf failed"
    mkdir -p "$build"
    configure=(CC="$cc")
    $static && configure+=(LDFLAGS=-static)
    run_logged "$work/configure.log" env -C "$build" "$source/configure" "${configure[@]}" &&
      run_logged "$work/build.log" make -C "$build" || give_up "the autoconf project does not build"
    if grep -qx '#define HAVE_SETPROGNAME 1' "$build/config.h" &&
       grep -qx '#define HAVE_GETPROGNAME 1' "$build/config.h" &&
       grep -qx 'ac_cv_search_getprogname=-lprogname' "$build/config.log"; then
      probe=library
    fi
    ;;
  cmake)
    configure=(-S "$source" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
      -DBSDNAME_LINKAGE="$mode")
    [[ -z $search_prefix ]] || configure+=(-DCMAKE_PREFIX_PATH="$search_prefix")
    run_logged "$work/configure.log" "$cmake" "${configure[@]}" &&
      run_logged "$work/build.log" "$cmake" --build "$build" --verbose ||
      give_up "the CMake project does not build"
    if grep -qx 'HAVE_SETPROGNAME:INTERNAL=1' "$build/CMakeCache.txt" &&
       grep -qx 'HAVE_GETPROGNAME:INTERNAL=1' "$build/CMakeCache.txt"; then
      probe=library
    fi
    ;;
  meson)
    configure=(setup "$build" "$source" --buildtype=debugoptimized)
    $static && configure+=(--default-library=static)
    run_logged "$work/configure.log" "$meson" "${configure[@]}" &&
      run_logged "$work/build.log" "$meson" compile -C "$build" -v ||
      give_up "the Meson project does not build"
    if grep -qx '#define HAVE_SETPROGNAME 1' "$build/config.h" &&
       grep -qx '#define HAVE_GETPROGNAME 1' "$build/config.h" &&
       grep -q 'Checking for function "getprogname" with dependency libprogname-stdlib: YES' \
         "$build/meson-logs/meson-log.txt"; then
      probe=library
    fi
    ;;
  make)
    build=$source
    make_args=(CC="$cc")
    $static && make_args+=(LDFLAGS=-static PKG_CONFIG_STATIC=--static)
    run_logged "$work/build.log" make -C "$source" "${make_args[@]}" ||
      give_up "the Makefile does not build"
    if grep -qx 'bsdname: setprogname and getprogname from libprogname-stdlib' "$work/build.log"; then
      probe=library
    fi
    # The same program as C++, where there is a C++ compiler for the C
    # library.
    if [[ $mode != fallback && -n $cxx ]]; then
      run_logged "$work/build-cxx.log" make -C "$source" "${make_args[@]}" CXX="$cxx" bsdname-cxx ||
        give_up "the Makefile does not build the program as C++"
      cxx_program=$source/bsdname-cxx
    fi
    ;;
  *)
    usage_error "bsd_project.sh" "no build system '$system': autoconf, cmake, meson or make"
    ;;
esac
program=$build/bsdname

expected_probe=library
[[ $mode == fallback ]] && expected_probe=fallback
if [[ $probe == "$expected_probe" ]]; then
  pass "$system $mode: the probe chose the $probe's functions"
else
  fail "$system $mode: the probe chose the $probe's functions, expected the $expected_probe's"
fi

# nm: the library's functions are undefined in a program linked to the
# shared library, its weak definitions (W) in one linked to the archive,
# and the program's own copy defines them strongly (T), with its variable;
# link-time optimization may make that copy local (t) or inline it away,
# but never the library's.
symbols=$("$nm" "$program")
binding() { awk -v name="$1" '{ sub(/@.*/, "", $NF) } $NF == name { print $(NF - 1) }' <<<"$symbols"; }
case $mode in
  shared) expected_binding=U ;;
  static) expected_binding=W ;;
  fallback) expected_binding="T, t or none" ;;
esac
for function in setprogname getprogname; do
  found=$(binding "$function")
  case $mode:$found in
    shared:U | static:W | fallback:T | fallback:t | fallback:)
      pass "$system $mode: nm shows $function as ${found:-none}" ;;
    *) fail "$system $mode: nm shows $function as '${found}', expected $expected_binding" ;;
  esac
done
fallback_variable=$(binding bsdname_fallback_name)
if [[ $mode == fallback && -n $fallback_variable ]]; then
  pass "$system $mode: the program's own copy is linked"
elif [[ $mode != fallback && -z $fallback_variable ]]; then
  pass "$system $mode: the program's own copy is not linked"
else
  fail "$system $mode: the program's own copy is linked where it should not be, or missing: '$fallback_variable'"
fi

# The consumer driver checks the program as another project's: linked as
# asked (the program's own copy, like the archive, needs no libprogname),
# as C, and reporting its name, which warnx prints too, from a directory of
# its own and through a link reached by a path with "..".
run=$work/run
mkdir -p "$run/sub"
name=bsdname link=renamed-link linkage=$mode
[[ $mode == fallback ]] && linkage=static
[[ $linkage == static ]] && name+=-static link+=-static
cp "$program" "$run/$name"
ln -s "$name" "$run/$link"
driver=(bash "$here/../consumer/consumer.sh" --linkages="$linkage" --libdir="$libdir"
  --stdout='{program}' --stderr='{program}: warned')
[[ -z $prefix ]] || driver+=(--prefix="$prefix")
[[ -z $python ]] || driver+=(--python="$python")
if [[ -n $loader && -n $(elf_check interpreter "$program") ]]; then
  driver+=(--loader="$loader" --libc-needed="$libc_needed")
fi
"${driver[@]}" --work="$work/driver-direct" --build-systems=built:"$run" --program=bsdname ||
  fail "$system $mode: the program run directly"
"${driver[@]}" --work="$work/driver-link" --build-systems=built:"$run/sub/.." --program=renamed-link ||
  fail "$system $mode: the program run through a link"

# A name given: the program reports it, and so does warnx where the
# library set it; the program's own copy leaves the C library's as it was.
[[ -z $prefix ]] || export LD_LIBRARY_PATH=$prefix/$libdir
warned=name-given
[[ $mode == fallback ]] && warned=$name
for given in "$run/$name" $cxx_program; do
  status=0
  "$given" /opt/tools/name-given >"$work/out" 2>"$work/err" || status=$?
  if ((status == 0)) && [[ $(<"$work/out") == name-given && $(<"$work/err") == "$warned: warned" ]]; then
    pass "$system $mode: $(basename "$given") given a name reports it, and warnx prints $warned"
  else
    fail "$system $mode: $(basename "$given") given a name exited $status and printed '$(<"$work/out")' and '$(<"$work/err")', expected 'name-given' and '$warned: warned'"
  fi
done
finish
