#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds another project against an installed libprogname, with each build
# system and linkage asked for, then runs each program and checks what it
# needs and what it prints. The project is the README's example
# (examples/tool) unless another is named.
#
#   consumer.sh --work=DIR [--project=DIR] [--program=NAME] [--build-systems=LIST]
#               [--linkages=LIST] [--prefix=DIR] [--sysroot=DIR] [--libdir=DIR]
#               [--toolchain=FILE] [--cc=CC] [--cxx=CXX] [--cflags=FLAGS]
#               [--language=c|c++] [--also-cxx=yes] [--cmake=CMAKE] [--generator=G]
#               [--pkg-config=P] [--cmake-option=OPTION]... [--package-dir=DIR]
#               [--sources=FILES] [--loader=PATH] [--libc-needed=SONAME]
#               [--stdout=TEXT] [--stderr=TEXT] [--python=PYTHON] [-- EMULATOR...]
#
# The library is found under --prefix (an install, copied elsewhere first:
# nothing in it but the prefix its pkg-config files name may depend on where
# it was installed), under --sysroot (a staged root, its files under usr/),
# or else where the system has it.
# LIBDIR is the library directory relative to that (lib by default).
#
# The project builds NAME (tool by default) linked to the shared library
# and NAME-static linked to the archive. LIST is a comma-separated list:
# build systems cmake (its CMakeLists.txt, configured once for both
# programs) and pkg-config (its C sources, or FILES, compiled with
# pkg-config's flags; FILES are comma-separated, relative to the tree), and
# built:DIR, programs the caller built in DIR its own way, only checked
# here; linkages shared and static (both by default). --also-cxx=yes enables C++
# in a CMake project, which must still link its C program as C; with
# --language=c++ the C sources are compiled as C++ instead. OPTIONs go to
# CMake's configure step, where find_package must find the package in
# DIR if that is given. FILE is a cross build's CMake toolchain file; CC
# and CXX its compilers and FLAGS (one word) its C flags, for pkg-config
# builds.
#
# A program must run, with the library's directory in its search path and
# under the EMULATOR words if there are any (QEMU user mode, whose -E sets
# the guest's environment), and print TEXT on each stream ("{program}" in
# it stands for the program's name; "-" is not checked). By default the
# example's output. A shared one must need libprogname.so.1, a static one
# must not; with PATH and SONAME, a program must ask for that loader and
# need that C library; a C program must need no C++ runtime.
source "$(dirname "$0")/../../lib/testlib.sh"
parse_args "consumer.sh --work=DIR [--project=DIR] [--program=NAME] [--build-systems=LIST] \
  [--linkages=LIST] [--prefix=DIR] [--sysroot=DIR] [--libdir=DIR] [--toolchain=FILE] \
  [--cc=CC] [--cxx=CXX] [--cflags=FLAGS] [--language=c|c++] [--also-cxx=yes] [--cmake=CMAKE] \
  [--generator=G] [--pkg-config=P] [--cmake-option=OPTION]... [--package-dir=DIR] \
  [--sources=FILES] [--loader=PATH] [--libc-needed=SONAME] [--stdout=TEXT] [--stderr=TEXT] \
  [--python=PYTHON] [-- EMULATOR...]" "$@"
: "${project:=$source_dir/examples/tool}" "${program:=tool}" "${libdir:=lib}"
: "${build_systems:=cmake,pkg-config}" "${linkages:=shared,static}" "${language:=c}"
: "${cc:=cc}" "${cxx:=c++}" "${cmake:=cmake}" "${pkg_config:=pkg-config}"
example_stdout='started as {program}' example_stderr='tool-helper: now tool-helper'
: "${stdout:=$example_stdout}" "${stderr:=$example_stderr}"
emulator=("${rest[@]}")
read -ra build_cflags <<<"$cflags"
project=$(cd "$project" && pwd)
IFS=, read -ra build_systems <<<"$build_systems"
IFS=, read -ra linkages <<<"$linkages"
warnings=(-Wall -Wextra -Werror)

rm -rf "$work"
mkdir -p "$work"
if [[ -n $prefix ]]; then
  cp -a "$prefix" "$work/moved-prefix"
  root=$work/moved-prefix
  library_dir=$root/$libdir
elif [[ -n $sysroot ]]; then
  root=$sysroot
  library_dir=$root/$libdir
else
  root=
  library_dir=
fi

# A build system is a function build_NAME DIR (dashes in NAME as
# underscores) that builds both programs of the project into DIR, with
# what $prefix, $sysroot, $toolchain and the compilers say.

# build_cmake DIR: both programs of the project in DIR.
build_cmake() {
  local build=$1 configure
  configure=(-S "$project" -B "$build" -DCMAKE_BUILD_TYPE=Release "${cmake_option[@]}")
  [[ -z $generator ]] || configure+=(-G "$generator")
  [[ -z $toolchain ]] || configure+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
  if [[ -n $root && -n $toolchain ]]; then
    # The cross toolchain files search for packages under the roots given,
    # and keep the user's beside the target's sysroot.
    configure+=(-DCMAKE_FIND_ROOT_PATH="$root")
  elif [[ -n $prefix ]]; then
    configure+=(-DCMAKE_PREFIX_PATH="$root")
  elif [[ -n $sysroot ]]; then
    configure+=(-DCMAKE_PREFIX_PATH="$root/usr")
  fi
  if [[ $also_cxx == yes || $language == c++ ]]; then
    # The project's own files stay as they are: CMake reads this after
    # the project's project() call.
    {
      echo "enable_language(CXX)"
      if [[ $language == c++ ]]; then
        echo 'file(GLOB c_sources "${PROJECT_SOURCE_DIR}/*.c")'
        echo 'set_source_files_properties(${c_sources} PROPERTIES LANGUAGE CXX)'
      fi
    } >"$work/project-include.cmake"
    configure+=(-DCMAKE_PROJECT_INCLUDE="$work/project-include.cmake")
  fi
  # Through the environment, so that a toolchain file's own flags stay
  # (the build's flags are the toolchain's there). Every library the link
  # adds stays needed, so a C++ runtime a C++ link would bring shows in
  # what the program needs.
  CFLAGS="${warnings[*]}" CXXFLAGS="${warnings[*]}" LDFLAGS=-Wl,--no-as-needed run_logged "$build.configure.log" "$cmake" "${configure[@]}" ||
    return 1
  if [[ -n $package_dir ]]; then
    local found
    found=$(sed -n 's/^progname_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
    if [[ $found == "$package_dir" ]]; then
      pass "cmake: find_package found $package_dir"
    else
      fail "cmake: find_package found $found, expected $package_dir"
    fi
  fi
  run_logged "$build.build.log" "$cmake" --build "$build" --verbose
}

# build_pkg_config DIR: both programs, compiled directly with the flags
# pkg-config gives for the library.
build_pkg_config() {
  local build=$1 files=() file compiler cflags libs static_libs
  if [[ -n $sources ]]; then
    IFS=, read -ra files <<<"$sources"
    for file in "${!files[@]}"; do files[file]=$source_dir/${files[file]}; done
  else
    files=("$project"/*.c)
  fi
  mkdir -p "$build"
  if [[ $language == c++ ]]; then
    compiler=("$cxx" -x c++)
  else
    compiler=("$cc")
  fi
  (
    # Only the package files of the library's root, never the machine's. A
    # copied install's files name the prefix it was installed under, so
    # pkg-config is told where it is now.
    local pkg_config=("$pkg_config")
    if [[ -n $prefix ]]; then
      export PKG_CONFIG_LIBDIR=$library_dir/pkgconfig
      unset PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR
      pkg_config+=(--define-variable=prefix="$root")
    elif [[ -n $sysroot ]]; then
      export PKG_CONFIG_LIBDIR=$library_dir/pkgconfig PKG_CONFIG_SYSROOT_DIR=$sysroot
      unset PKG_CONFIG_PATH
    else
      unset PKG_CONFIG_PATH PKG_CONFIG_LIBDIR PKG_CONFIG_SYSROOT_DIR
    fi
    cflags=$("${pkg_config[@]}" --cflags libprogname)
    libs=$("${pkg_config[@]}" --libs libprogname)
    static_libs=$("${pkg_config[@]}" --libs --static libprogname)
    if [[ -n $prefix && ( $cflags != *"-I$root/"* || $libs != *"-L$library_dir "* ) ]]; then
      echo "pkg-config does not name the copied install: $cflags $libs"
      exit 1
    fi
    local compile=("${compiler[@]}" "${build_cflags[@]}" "${warnings[@]}" -Wl,--no-as-needed)
    # shellcheck disable=SC2086 # the flags are words
    run_logged "$build/$program.log" "${compile[@]}" $cflags "${files[@]}" $libs \
      -o "$build/$program" || exit 1
    # shellcheck disable=SC2086
    run_logged "$build/$program-static.log" "${compile[@]}" $cflags "${files[@]}" \
      -Wl,-Bstatic $static_libs -Wl,-Bdynamic -o "$build/$program-static"
  )
}

# check_program WHAT PROGRAM LINKAGE
check_program() {
  local what=$1 file=$2 linkage=$3 name needed interpreter status=0 run library_path argument
  name=$(basename "$file")
  if ! needed=$(elf_check needed "$file"); then
    fail "$what: its dynamic section cannot be read"
    return
  fi
  if [[ $linkage == shared && $needed != *libprogname.so.1* ]] ||
     [[ $linkage == static && $needed == *libprogname* ]]; then
    fail "$what: not linked $linkage: needs $(paste -sd' ' <<<"$needed")"
    return
  fi
  pass "$what: linked $linkage"
  if [[ -n $loader ]]; then
    interpreter=$(elf_check interpreter "$file")
    if [[ $interpreter == "$loader" ]] && grep -qxF "$libc_needed" <<<"$needed"; then
      pass "$what: asks for the loader $loader and needs $libc_needed"
    else
      fail "$what: asks for the loader '$interpreter' and needs '$(paste -sd' ' <<<"$needed")'; expected $loader and $libc_needed"
    fi
  fi
  if [[ $language == c ]]; then
    if grep -qE '^lib(stdc\+\+|m)\.so' <<<"$needed"; then
      fail "$what: needs the C++ runtime or libm: it was not linked as C: $(paste -sd' ' <<<"$needed")"
    else
      pass "$what: linked as C, with no C++ runtime"
    fi
  fi

  run=("$file")
  library_path=$library_dir
  if ((${#emulator[@]})); then
    # Ahead of any library path the emulator already sets for the target.
    for argument in "${emulator[@]}"; do
      [[ $argument != LD_LIBRARY_PATH=* ]] || library_path+=:${argument#LD_LIBRARY_PATH=}
    done
    run=("${emulator[@]}")
    [[ -z $library_path ]] || run+=(-E "LD_LIBRARY_PATH=$library_path")
    run+=("$file")
  fi
  (
    [[ -z $library_dir ]] || export LD_LIBRARY_PATH=$library_dir
    "${run[@]}"
  ) >"$file.stdout" 2>"$file.stderr" || status=$?
  local want_stdout=${stdout//\{program\}/$name} want_stderr=${stderr//\{program\}/$name}
  if ((status != 0)); then
    fail "$what: exited with $status"
  elif [[ $stdout != - && $(<"$file.stdout") != "$want_stdout" ]]; then
    fail "$what: printed other than '$want_stdout'"
  elif [[ $stderr != - && $(<"$file.stderr") != "$want_stderr" ]]; then
    fail "$what: reported other than '$want_stderr'"
  else
    pass "$what: ran and printed what it should"
    return
  fi
  echo "--- stdout"; cat "$file.stdout"
  echo "--- stderr"; cat "$file.stderr"
}

for build_system in "${build_systems[@]}"; do
  build=$work/$build_system
  builder=build_${build_system//-/_}
  if [[ $build_system == built:* ]]; then
    build=${build_system#built:}
  elif ! declare -F "$builder" >/dev/null; then
    usage_error "consumer.sh" "no build system '$build_system': cmake, pkg-config or built:DIR"
  elif ! "$builder" "$build"; then
    fail "$build_system: the project does not build"
    continue
  fi
  for linkage in "${linkages[@]}"; do
    name=$program
    [[ $linkage == shared ]] || name+=-$linkage
    check_program "$build_system, $name" "$build/$name" "$linkage"
  done
done
finish
