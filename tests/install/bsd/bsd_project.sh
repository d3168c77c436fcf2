#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the BSD-style program with one build system against an installed
# library, and checks that the build system's probe chose the library's
# functions (or, in fallback mode, with no library to find, the program's
# own copy), that nm agrees, and that the program reports the name it was
# set to, run directly, through a link and a path with "..", and given a
# name; with the library the C library's warnx prints that name too.
#
#   bsd_project.sh SYSTEM MODE PREFIX LIBDIR WORK
#
# SYSTEM is autoconf, cmake, meson or make; MODE is shared, static or
# fallback. PREFIX is the installed tree, or - for the system's own install
# (a Debian -dev package); LIBDIR is the library directory under it. From
# the environment: CC, and CMAKE, MESON, NM, PKG_CONFIG if not in PATH;
# ABI_LOADER, if set, the loader a dynamically linked program must ask for.
set -euo pipefail
system=$1 mode=$2 prefix=$3 libdir=$4 work=$5
: "${CC:=cc}" "${CMAKE:=cmake}" "${MESON:=meson}" "${NM:=nm}" "${PKG_CONFIG:=pkg-config}"
export CC
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work"
mkdir -p "$work"
# A project's files and the program's sources in one tree, as they would
# ship; the autotools write into it.
source=$work/source
cp -a "$here/$system" "$source"
cp -a "$here/src/." "$source/"
build=$work/build

run_logged() {
  local log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    echo "FAIL: $*"
    cat "$log"
    exit 1
  fi
}

# Where the probe looks: the installed tree, nothing (fallback), or the
# system's directories.
unset PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR
search_prefix=$prefix
if [[ $mode == fallback ]]; then
  search_prefix=$work/empty
  mkdir -p "$search_prefix/$libdir/pkgconfig"
  if "$PKG_CONFIG" --exists libprogname-stdlib ||
     [[ $("$CC" -print-file-name=libprogname.so) == /* ]]; then
    echo "SKIP: the system has the library, so no probe can miss it"
    exit 77
  fi
fi
[[ $search_prefix != - ]] && export PKG_CONFIG_LIBDIR=$search_prefix/$libdir/pkgconfig

static=false
[[ $mode == static ]] && static=true
cxx_programs=()
case $system in
  autoconf)
    run_logged "$work/autoreconf.log" autoreconf -fi "$source"
    mkdir -p "$build"
    configure=(CC="$CC")
    $static && configure+=(LDFLAGS=-static)
    run_logged "$work/configure.log" env -C "$build" "$source/configure" "${configure[@]}"
    run_logged "$work/build.log" make -C "$build"
    if grep -qx '#define HAVE_SETPROGNAME 1' "$build/config.h" &&
       grep -qx '#define HAVE_GETPROGNAME 1' "$build/config.h" &&
       grep -qx 'ac_cv_search_getprogname=-lprogname' "$build/config.log"; then
      probe=library
    fi
    ;;
  cmake)
    configure=(-S "$source" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
      -DBSDNAME_LINKAGE="$mode")
    [[ $search_prefix != - ]] && configure+=(-DCMAKE_PREFIX_PATH="$search_prefix")
    run_logged "$work/configure.log" "$CMAKE" "${configure[@]}"
    run_logged "$work/build.log" "$CMAKE" --build "$build" --verbose
    if grep -qx 'HAVE_SETPROGNAME:INTERNAL=1' "$build/CMakeCache.txt" &&
       grep -qx 'HAVE_GETPROGNAME:INTERNAL=1' "$build/CMakeCache.txt"; then
      probe=library
    fi
    ;;
  meson)
    configure=(setup "$build" "$source" --buildtype=debugoptimized)
    $static && configure+=(--default-library=static)
    run_logged "$work/configure.log" "$MESON" "${configure[@]}"
    run_logged "$work/build.log" "$MESON" compile -C "$build" -v
    if grep -qx '#define HAVE_SETPROGNAME 1' "$build/config.h" &&
       grep -qx '#define HAVE_GETPROGNAME 1' "$build/config.h" &&
       grep -q 'Checking for function "getprogname" with dependency libprogname-stdlib: YES' \
         "$build/meson-logs/meson-log.txt"; then
      probe=library
    fi
    ;;
  make)
    build=$source
    make_args=(CC="$CC")
    $static && make_args+=(LDFLAGS=-static PKG_CONFIG_STATIC=--static)
    run_logged "$work/build.log" make -C "$source" "${make_args[@]}"
    # The same program as C++, where there is a C++ compiler for the C
    # library; it must report its name as the C one does.
    if [[ $mode != fallback && -n ${CXX:-} ]]; then
      run_logged "$work/build-cxx.log" make -C "$source" "${make_args[@]}" CXX="$CXX" bsdname-cxx
      cxx_programs=("$source/bsdname-cxx")
    fi
    if grep -qx 'bsdname: setprogname and getprogname from libprogname-stdlib' "$work/build.log"; then
      probe=library
    fi
    ;;
  *)
    echo "unknown build system: $system"
    exit 2
    ;;
esac
program=$build/bsdname
: "${probe:=fallback}"

failed=0
pass() { echo "ok: $system $mode: $1"; }
fail() { echo "FAIL: $system $mode: $1"; failed=1; }

expected_probe=library
[[ $mode == fallback ]] && expected_probe=fallback
if [[ $probe == "$expected_probe" ]]; then
  pass "the probe chose the $probe's functions"
else
  fail "the probe chose the $probe's functions, expected the $expected_probe's"
fi

# nm: the library's functions are undefined in a program linked to the
# shared library, its weak definitions (W) in one linked to the archive,
# and the program's own copy defines them strongly (T) with its variable.
symbols=$("$NM" "$program")
binding() { awk -v name="$1" '{ sub(/@.*/, "", $NF) } $NF == name { print $(NF - 1) }' <<<"$symbols"; }
case $mode in
  shared) expected_binding=U ;;
  static) expected_binding=W ;;
  fallback) expected_binding=T ;;
esac
fallback_variable=$(binding bsdname_fallback_name)
for function in setprogname getprogname; do
  if [[ $(binding "$function") == "$expected_binding" ]]; then
    pass "nm shows $function as $expected_binding"
  else
    fail "nm shows $function as '$(binding "$function")', expected $expected_binding"
  fi
done
if { [[ $mode == fallback ]] && [[ -n $fallback_variable ]]; } ||
   { [[ $mode != fallback ]] && [[ -z $fallback_variable ]]; }; then
  if [[ -n $fallback_variable ]]; then pass "the program's own copy is linked"
  else pass "the program's own copy is not linked"; fi
else
  fail "the program's own copy is linked where it should not be, or missing: '$fallback_variable'"
fi
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
if { [[ $mode == shared ]] && grep -qx libprogname.so.1 <<<"$needed"; } ||
   { [[ $mode != shared ]] && ! grep -q libprogname <<<"$needed"; }; then
  pass "needs $(paste -sd' ' <<<"$needed")"
else
  fail "needs '$(paste -sd' ' <<<"$needed")' linked $mode"
fi

# A dynamically linked program asks for the C library's own loader.
interpreter=$(readelf -l "$program" | sed -n 's/.*program interpreter: \(.*\)]/\1/p')
if [[ -n ${ABI_LOADER:-} && $mode != static ]]; then
  if [[ $interpreter == "$ABI_LOADER" ]]; then
    pass "asks for the loader $ABI_LOADER"
  else
    fail "asks for the loader '$interpreter', expected $ABI_LOADER"
  fi
fi

# The runs: argv[0] through a link and a path with "..", and a name given.
run=$work/run
mkdir -p "$run/sub"
cp "$program" "$run/bsdname"
ln -s bsdname "$run/renamed-link"
[[ $prefix != - ]] && export LD_LIBRARY_PATH=$prefix/$libdir
while read -r name startup_name command; do
  read -ra command <<<"${command//RUN/$run}"
  status=0
  "${command[@]}" >"$work/out" 2>"$work/err" || status=$?
  # The program's own copy leaves the C library's name as it started.
  warned_name=$name
  [[ $mode == fallback ]] && warned_name=$startup_name
  if ((status == 0)) && [[ $(<"$work/out") == "$name" && $(<"$work/err") == "$warned_name: warned" ]]; then
    pass "run as ${command[*]#"$run/"}, reports $name, warnx prints $warned_name"
  else
    fail "run as ${command[*]} exited $status and printed '$(<"$work/out")' and '$(<"$work/err")', expected '$name' and '$warned_name: warned'"
  fi
done <<RUNS
bsdname bsdname RUN/bsdname
renamed-link renamed-link RUN/sub/../renamed-link
name-given bsdname RUN/bsdname /opt/tools/name-given
RUNS
for cxx_program in "${cxx_programs[@]}"; do
  status=0
  "$cxx_program" /opt/tools/name-given-cxx >"$work/out" 2>"$work/err" || status=$?
  if ((status == 0)) && [[ $(<"$work/out") == name-given-cxx &&
      $(<"$work/err") == "name-given-cxx: warned" ]]; then
    pass "compiled as C++, reports the name given, and warnx prints it"
  else
    fail "compiled as C++, exited $status and printed '$(<"$work/out")' and '$(<"$work/err")'"
  fi
done
exit $failed
