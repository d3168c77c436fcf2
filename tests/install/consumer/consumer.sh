#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the consumer project against the installed tree, moved to a new
# place first, one way (CMake's find_package or pkg-config) and with one
# linkage, then runs it and checks what it printed and what it needs.
#
#   consumer.sh WAY LINKAGE STAGE LIBDIR WORK CMAKE GENERATOR PKG_CONFIG \
#               C_COMPILER PYTHON TOOLCHAIN [EMULATOR...]
#
# WAY is cmake, cmake-with-cxx (the same project with C++ enabled too) or
# pkg-config; LINKAGE is shared or static; LIBDIR is the library directory
# relative to the prefix. TOOLCHAIN is a cross build's CMake toolchain file,
# or - for none. The EMULATOR words run a target program (QEMU user mode,
# whose -E sets the guest's environment), or are absent. From the
# environment: PROGNAME_C_FLAGS, the build's C flags; ABI_LOADER and
# ABI_LIBC_NEEDED, the loader and C library a program must name.
set -euo pipefail
way=$1 linkage=$2 stage=$3 libdir=$4 work=$5 cmake=$6 generator=$7 pkg_config=$8
cc=$9 python=${10} toolchain=${11}
shift 11
emulator=("$@")
read -ra build_cflags <<<"${PROGNAME_C_FLAGS:-}"
: "${ABI_LOADER:?}" "${ABI_LIBC_NEEDED:?}"
project_dir=$(cd "$(dirname "$0")/project" && pwd)

rm -rf "$work"
mkdir -p "$work"
# Nothing installed may depend on where the tree was installed.
prefix=$work/moved-prefix
cp -a "$stage" "$prefix"

run_logged() {
  local log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    echo "FAIL: $*"
    cat "$log"
    exit 1
  fi
}

case $way in
  cmake | cmake-with-cxx)
    configure=(-S "$project_dir" -B "$work/build" -G "$generator"
      -DCMAKE_BUILD_TYPE=Release -DPROGNAME_LINKAGE="$linkage")
    [[ $way == cmake-with-cxx ]] && configure+=(-DPROGNAME_ALSO_CXX=ON)
    if [[ $toolchain == - ]]; then
      configure+=(-DCMAKE_PREFIX_PATH="$prefix")
    else
      # The cross toolchain files search for packages under the roots
      # given, and keep the user's beside the target's sysroot.
      configure+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_FIND_ROOT_PATH="$prefix")
    fi
    run_logged "$work/configure.log" "$cmake" "${configure[@]}"
    run_logged "$work/build.log" "$cmake" --build "$work/build" --verbose
    program=$work/build/consumer
    ;;
  pkg-config)
    # Only the installed tree's package files, and no sysroot: the .pc file
    # finds its prefix from its own location.
    export PKG_CONFIG_LIBDIR=$prefix/$libdir/pkgconfig
    unset PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR
    cflags=$("$pkg_config" --cflags libprogname)
    if [[ $linkage == static ]]; then
      libs="-Wl,-Bstatic $("$pkg_config" --libs --static libprogname) -Wl,-Bdynamic"
    else
      libs=$("$pkg_config" --libs libprogname)
    fi
    program=$work/consumer
    # shellcheck disable=SC2086 # the flags are words
    run_logged "$work/build.log" "$cc" "${build_cflags[@]}" -Wall -Wextra -Werror $cflags \
      -I"$project_dir/../../../support" "$project_dir/consumer.c" $libs -o "$program"
    ;;
  *)
    echo "unknown way: $way"
    exit 2
    ;;
esac

failed=0
pass() { echo "ok: $1"; }
fail() { echo "FAIL: $1"; failed=1; }

elf_check() { "$python" "$(dirname "$0")/../../elf/elf_check.py" "$@"; }
needed=$(elf_check needed "$program")
if [[ $linkage == shared && $needed != *libprogname.so.1* ]]; then
  fail "the program does not need libprogname.so.1: $needed"
elif [[ $linkage == static && $needed == *libprogname* ]]; then
  fail "a static link still needs $needed"
else
  pass "linked $linkage"
fi
interpreter=$(elf_check interpreter "$program")
if [[ $interpreter == "$ABI_LOADER" ]] && grep -qxF "$ABI_LIBC_NEEDED" <<<"$needed"; then
  pass "asks for the loader $ABI_LOADER and needs $ABI_LIBC_NEEDED"
else
  fail "asks for the loader '$interpreter' and needs '$(paste -sd' ' <<<"$needed")'; expected $ABI_LOADER and $ABI_LIBC_NEEDED"
fi
if grep -qE '^lib(stdc\+\+|m)\.so' <<<"$needed"; then
  fail "the program needs the C++ runtime or libm: it was not linked as C: $needed"
else
  pass "linked as C, with no C++ runtime"
fi

run=("$program")
if ((${#emulator[@]})); then
  # Ahead of any library path the emulator already sets for the target.
  library_path=$prefix/$libdir
  for argument in "${emulator[@]}"; do
    [[ $argument == LD_LIBRARY_PATH=* ]] && library_path+=:${argument#LD_LIBRARY_PATH=}
  done
  run=("${emulator[@]}" -E "LD_LIBRARY_PATH=$library_path" "$program")
fi
status=0
LD_LIBRARY_PATH=$prefix/$libdir "${run[@]}" >"$work/stdout" 2>"$work/stderr" || status=$?
if ((status != 0)); then
  fail "the program exited with $status"
elif [[ $(<"$work/stdout") != $'consumer\nnamed-by-consumer' ]]; then
  fail "the program did not print its start-up name, then the name it set"
elif [[ $(<"$work/stderr") != "named-by-consumer: linked" ]]; then
  fail "the C library did not report the name set"
else
  pass "ran: start-up name, name set, the C library's report and every edge case as expected"
fi
if ((failed)); then
  echo "--- stdout"; cat "$work/stdout"
  echo "--- stderr"; cat "$work/stderr"
fi
exit $failed
