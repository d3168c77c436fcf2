#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library as a distribution ships it. The tree's debian/ builds the host
# packages (running the tests, and once more unoptimized) and the sparc64
# ones (without them: cross_packages.sh builds every architecture's with its
# tests under QEMU, and this is the default stage); lintian finds nothing
# in either, nor in the source package; each package holds what it should
# and names its dependencies as the archive does. The host packages are
# installed with dpkg -i, used by C projects through find_package (also
# through /lib, the merged-/usr path) and pkg-config, tested by
# autopkgtest, and removed again whatever happens. The sparc64 packages are
# unpacked into a staged root with the merged-/usr layout, which a cross
# build reaches with its own CMAKE_FIND_ROOT_PATH or PKG_CONFIG_SYSROOT_DIR.
# A cross build without its compiler names the package to install. Every
# other architecture's packages are tests/install/package/cross_packages.sh's.
#
#   package_test.sh [--work=DIR]     DIR defaults to build/package in the tree
source "$(dirname "$0")/../../lib/testlib.sh"
parse_args "package_test.sh [--work=DIR]" "$@"
: "${work:=$source_dir/build/package}"
# shellcheck source=tests/install/package/package_checks.sh
source "$source_dir/tests/install/package/package_checks.sh"
cross_arch=sparc64
cross_toolchain=$source_dir/cmake/toolchains/sparc64-linux-gnu.cmake
cross_sysroot=/usr/sparc64-linux-gnu
cross_emulator=(qemu-sparc64 -L "$cross_sysroot")

# dpkg takes no turn in a queue: another apt-get or dpkg on the machine
# makes it fail at once, so a locked database is waited for.
dpkg_waiting() {
  local tries=0
  until dpkg "$@" >"$work/dpkg.log" 2>&1; do
    if grep -q 'lock' "$work/dpkg.log" && ((++tries < 120)); then
      sleep 5
    else
      cat "$work/dpkg.log"
      return 1
    fi
  done
}

# Multi-Arch: same packages of two architectures may share a path only
# with the same contents.
check_shared_paths() {
  local host_dir=$work/shared/$host_arch cross_dir=$work/shared/$cross_arch path mismatched=0
  rm -rf "$work/shared"
  mkdir -p "$host_dir" "$cross_dir"
  for package in "${packages[@]}"; do
    dpkg -x "$work/$host_arch/${package}_${version}_$host_arch.deb" "$host_dir"
    dpkg -x "$work/$cross_arch/${package}_${version}_$cross_arch.deb" "$cross_dir"
  done
  while read -r path; do
    [[ -e $cross_dir/$path || -L $cross_dir/$path ]] || continue
    cmp -s "$host_dir/$path" "$cross_dir/$path" || { fail "$path differs between architectures"; mismatched=1; }
  done < <(cd "$host_dir" && find . ! -type d | sed 's|^\./||')
  ((mismatched)) || pass "files both architectures install are identical"
}

# consumer NAME ARGUMENT...: a run of the consumer driver against the
# packages' files (the ARGUMENTs say where they are and what to build),
# logged as NAME in the work directory. By default it builds the README's
# example with CMake and pkg-config, shared and static, and runs it.
consumer() {
  local name=$1
  shift
  if bash "$source_dir/tests/install/consumer/consumer.sh" --work="$work/consumers/$name" \
      --generator=Ninja "$@" >"$work/consumers/$name.log" 2>&1; then
    pass "$name: $(grep -c '^ok:' "$work/consumers/$name.log") checks of the built programs hold"
  else
    fail "$name:"; grep -v '^ok:' "$work/consumers/$name.log"
  fi
}

# The edge table through the packages' header and libraries alone.
edge_table=(--build-systems=pkg-config --program=edge_table --sources=tests/libc/gen/edge_table.c
  --stdout=- --stderr=- --cflags="-I$source_dir/tests/support")

# Whatever happened, the host packages this test installed are removed.
installed_host_packages=0
# shellcheck disable=SC2317 # run by the EXIT trap
remove_host_packages() {
  local status=$?
  if ((installed_host_packages)); then
    if dpkg_waiting --purge "${packages[@]}" &&
       ! dpkg-query -W -f='${Status}\n' "${packages[@]}" 2>/dev/null | grep -q ' installed$'; then
      pass "host packages removed"
    else
      fail "the host packages could not be removed"
    fi
  fi
  ((status == 0)) || fail "stopped with status $status"
  finish
}
trap remove_host_packages EXIT

use_host_packages() {
  local ma cmake_dir
  ma=$(multiarch_of "$host_arch")
  cmake_dir=/usr/lib/$ma/cmake/progname
  if dpkg-query -W -f='${Status}\n' "${packages[@]}" 2>/dev/null | grep -q ' installed$'; then
    fail "libprogname is already installed on this machine; the test installs and removes its own"
    return
  fi
  installed_host_packages=1
  dpkg_waiting -i "$work/$host_arch/libprogname1_${version}_$host_arch.deb" \
    "$work/$host_arch/libprogname-dev_${version}_$host_arch.deb" ||
    { fail "dpkg -i of the host packages"; return; }
  pass "host packages installed with dpkg -i"

  consumer example-system --package-dir="$cmake_dir"
  consumer edge-table-system "${edge_table[@]}"
  if [[ $(readlink -f /lib) == /usr/lib ]]; then
    consumer example-through-lib --build-systems=cmake --linkages=shared \
      --cmake-option=-Dprogname_DIR="/lib/$ma/cmake/progname" \
      --package-dir="/lib/$ma/cmake/progname"
  else
    fail "/lib is not a link to usr/lib: this is not a merged-/usr system"
  fi

  local flags
  read -ra flags < <(unset PKG_CONFIG_PATH PKG_CONFIG_LIBDIR PKG_CONFIG_SYSROOT_DIR
                     pkg-config --cflags --libs libprogname)
  if [[ ${flags[*]} == "-lprogname" ]]; then
    pass "pkg-config names the system install with -lprogname alone"
  else
    fail "pkg-config --cflags --libs libprogname prints '${flags[*]}', expected '-lprogname'"
  fi

  local page
  for page in setprogname getprogname; do
    if [[ $(man -w 3 "$page" 2>&1) == /usr/share/man/man3/*.3.gz ]] &&
       MANPAGER=cat MANWIDTH=80 man 3 "$page" 2>/dev/null | grep -q 'setprogname'; then
      pass "man 3 $page resolves and shows the page"
    else
      fail "man 3 $page does not resolve: $(man -w 3 "$page" 2>&1)"
    fi
  done
}

use_cross_packages() {
  local ma root=$work/$cross_arch-root package
  ma=$(multiarch_of "$cross_arch")
  rm -rf "$root"
  mkdir -p "$root/usr/bin" "$root/usr/lib" "$root/usr/sbin"
  for dir in bin lib sbin; do ln -s "usr/$dir" "$root/$dir"; done
  for package in "${packages[@]}"; do
    dpkg -x "$work/$cross_arch/${package}_${version}_$cross_arch.deb" "$root"
  done
  local where=(--sysroot="$root" --libdir="usr/lib/$ma" --toolchain="$cross_toolchain"
    --cc="$ma-gcc" -- "${cross_emulator[@]}" -E "LD_LIBRARY_PATH=$root/usr/lib/$ma:$cross_sysroot/lib")
  consumer "example-$cross_arch" --package-dir="$root/usr/lib/$ma/cmake/progname" "${where[@]}"
  consumer "edge-table-$cross_arch" "${edge_table[@]}" "${where[@]}"
}

# The source package as the archive would take it: lintian reads all of
# debian/ there, debian/tests/control among it.
check_source_package() {
  local dir=$work/source
  copy_tree "$dir"
  if (cd "$dir" && run_logged "$dir/source.log" dpkg-source -b "libprogname-$version") &&
     lintian --pedantic -I -E --fail-on error,warning,info,pedantic \
       "$dir/libprogname_$version.dsc" >"$dir/lintian.log" 2>&1; then
    pass "source package: lintian --pedantic -I -E reports nothing"
  else
    fail "source package: dpkg-source -b or lintian:"; cat "$dir/lintian.log" 2>/dev/null || true
  fi
}

# The archive's CI way: autopkgtest installs the host packages itself and
# runs debian/tests against them. It leaves them installed; finish removes
# them.
run_autopkgtest() {
  local dir=$work/$host_arch output=$work/autopkgtest
  rm -rf "$output"
  if run_logged "$work/autopkgtest.log" autopkgtest --output-dir="$output" \
      "$dir/libprogname1_${version}_$host_arch.deb" "$dir/libprogname-dev_${version}_$host_arch.deb" \
      "$dir/libprogname-$version/" -- null; then
    pass "autopkgtest: $(awk '{ printf "%s%s %s", sep, $1, $2; sep = ", " }' "$output/summary")"
  else
    fail "autopkgtest (in $output)"
  fi
}

# A cross build whose compiler is missing stops at once and names the
# package that provides it; the compiler is hidden behind a PATH of links
# to every other program. x32's triplet has the '_' a package name cannot.
check_missing_cross_compiler() {
  local arch=x32 dir=$work/no-cross-compiler triplet program
  local expected="debian/rules: no cross compiler for x32: install g++-x86-64-linux-gnux32"
  triplet=$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
  rm -rf "$dir"
  mkdir -p "$dir/bin"
  for program in /usr/bin/*; do
    [[ $program == /usr/bin/$triplet-g++* ]] || ln -s "$program" "$dir/bin/"
  done
  if PATH=$dir/bin:/usr/sbin build_packages "$arch" "$dir/build" -Pcross,nocheck >"$dir/out" 2>&1; then
    fail "$arch: dpkg-buildpackage passed with no $triplet-g++ on PATH"
  elif grep -qFx "$expected" "$dir/build/build.log"; then
    pass "$arch: a build without the cross compiler says: $expected"
  else
    fail "$arch: a build without the cross compiler did not say '$expected':"
    tail -n 20 "$dir/build/build.log"
  fi
}

rm -rf "$work/consumers"
mkdir -p "$work/consumers"
build_packages "$cross_arch" "$work/$cross_arch" -Jauto -Pcross,nocheck >"$work/cross-build.out" 2>&1 &
cross_build=$!
if build_packages "$host_arch" "$work/$host_arch" -Jauto; then
  pass "$host_arch: dpkg-buildpackage -b, tests included"
  check_packages "$host_arch" "$work/$host_arch"
  host_built=1
else
  fail "$host_arch: dpkg-buildpackage"
  host_built=0
fi
if wait "$cross_build"; then
  pass "$cross_arch: dpkg-buildpackage -a $cross_arch -Pcross,nocheck -b"
  check_packages "$cross_arch" "$work/$cross_arch"
  cross_built=1
else
  fail "$cross_arch: dpkg-buildpackage -a $cross_arch"; cat "$work/cross-build.out"
  cross_built=0
fi
# The distribution's unoptimized build (-O0) passes the same tests.
if DEB_BUILD_OPTIONS=noopt build_packages "$host_arch" "$work/$host_arch-noopt" -Jauto; then
  pass "$host_arch: DEB_BUILD_OPTIONS=noopt dpkg-buildpackage -b, tests included"
else
  fail "$host_arch: DEB_BUILD_OPTIONS=noopt dpkg-buildpackage"
fi
((host_built && cross_built)) && check_shared_paths
((cross_built)) && use_cross_packages
check_source_package
check_missing_cross_compiler
((host_built)) && use_host_packages
if ((installed_host_packages)); then run_autopkgtest; fi
