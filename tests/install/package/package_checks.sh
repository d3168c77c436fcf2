# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# What the package tests share: building the tree's packages for an
# architecture, and the checks every built set must pass (lintian, the
# files each package holds, its control fields). Sourced by a test script
# after tests/lib/testlib.sh.

: "${source_dir:?tests/lib/testlib.sh sets source_dir}"
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
host_arch=$(dpkg-architecture -qDEB_HOST_ARCH)
packages=(libprogname1 libprogname-dev)

multiarch_of() { dpkg-architecture -a"$1" -qDEB_HOST_MULTIARCH 2>/dev/null; }

# The Debian package of the architecture's C library, named after the
# SONAME in its ABI entry: libc.so.6 is libc6, libc.so.6.1 libc6.1.
libc_package_of() {
  local soname
  soname=$(cmake -DABI="$(dpkg-architecture -a"$1" -qDEB_HOST_GNU_TYPE 2>/dev/null)" \
    -DFACT=ABI_LIBC_NEEDED -P "$source_dir/cmake/AbiFacts.cmake") || return 1
  echo "${soname%%.so.*}${soname#*.so.}"
}

# copy_tree DIR: the tree's working copy, its ignored files left out, in
# DIR/libprogname-VERSION (DIR emptied first).
copy_tree() {
  local tree=$1/libprogname-$version
  rm -rf "${1:?}"
  mkdir -p "$tree"
  (cd "$source_dir" && git ls-files -co --exclude-standard -z) |
    (cd "$source_dir" && xargs -0 cp -a --parents -t "$tree")
}

# build_packages ARCH DIR [OPTION...]: the packages of the tree's working
# copy for ARCH, built from a copy in DIR, where dpkg-buildpackage writes
# its files; OPTIONs go to dpkg-buildpackage.
build_packages() {
  local arch=$1 dir=$2 options=(-us -uc -b)
  shift 2
  [[ $arch != "$host_arch" ]] && options+=(-a "$arch")
  copy_tree "$dir"
  (cd "$dir/libprogname-$version" &&
    run_logged "$dir/build.log" dpkg-buildpackage "${options[@]}" "$@")
}

# The package's files (not directories), a link as "path -> target".
package_files() {
  dpkg-deb -c "$1" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6, $7, $8 }' |
    sed 's/ *$//' | sort
}

expected_files() {
  local package=$1 ma=$2
  case $package in
    libprogname1) cat <<LIST ;;
usr/lib/$ma/libprogname.so.1 -> libprogname.so.$version
usr/lib/$ma/libprogname.so.$version
usr/share/doc/libprogname1/changelog.gz
usr/share/doc/libprogname1/copyright
LIST
    libprogname-dev) cat <<LIST ;;
usr/include/progname.h
usr/include/progname/bsd/stdlib.h
usr/lib/$ma/cmake/progname/progname-config-version.cmake
usr/lib/$ma/cmake/progname/progname-config.cmake
usr/lib/$ma/cmake/progname/progname-targets-none.cmake
usr/lib/$ma/cmake/progname/progname-targets.cmake
usr/lib/$ma/libprogname.a
usr/lib/$ma/libprogname.so -> libprogname.so.1
usr/lib/$ma/pkgconfig/libprogname-stdlib.pc
usr/lib/$ma/pkgconfig/libprogname.pc
usr/share/doc/libprogname-dev/changelog.gz
usr/share/doc/libprogname-dev/copyright
usr/share/man/man3/getprogname.3.gz -> setprogname.3.gz
usr/share/man/man3/setprogname.3.gz
LIST
  esac | sort
}

# control_field_is NAME DEB FIELD EXPECTED
control_field_is() {
  local found
  found=$(dpkg-deb -f "$2" "$3")
  [[ $found == "$4" ]] || fail "$1: $(basename "$2"): $3 is '$found', expected '$4'"
}

# check_packages ARCH DIR [NAME]: the set in DIR (NAME in messages) is
# lintian-clean, and each package holds its files and says what the archive
# expects of it: its architecture, Multi-Arch: same, and dependencies on
# packages of its own architecture, named without an architecture.
check_packages() {
  local arch=$1 dir=$2 name=${3:-$1} ma libc package deb depends depends_re failed
  ma=$(multiarch_of "$arch")
  if lintian --pedantic -I -E --fail-on error,warning,info,pedantic \
      "$dir/libprogname_${version}_$arch.changes" >"$dir/lintian.log" 2>&1; then
    pass "$name: lintian --pedantic -I -E reports nothing"
  else
    fail "$name: lintian:"; cat "$dir/lintian.log"
  fi
  libc=$(libc_package_of "$arch") || { fail "$name: no C library package for $arch"; return; }
  for package in "${packages[@]}"; do
    deb=$dir/${package}_${version}_$arch.deb
    if [[ $(package_files "$deb") == "$(expected_files "$package" "$ma")" ]]; then
      pass "$name: $package holds its files and nothing else"
    else
      fail "$name: $package holds other files:"
      diff <(expected_files "$package" "$ma") <(package_files "$deb") || true
    fi
    failed=$failures
    control_field_is "$name" "$deb" Architecture "$arch"
    control_field_is "$name" "$deb" Multi-Arch same
    depends=$(dpkg-deb -f "$deb" Depends)
    case $package in
      libprogname1)
        depends_re="^${libc//./\\.} \\(>= [0-9][0-9.]*\\)$"
        [[ $depends =~ $depends_re ]] ||
          fail "$name: $package: Depends is '$depends', expected '$libc (>= <version>)'" ;;
      libprogname-dev)
        control_field_is "$name" "$deb" Depends "libprogname1 (= $version)" ;;
    esac
    ((failures == failed)) && pass "$name: $package: Architecture, Multi-Arch and Depends as the archive expects"
  done
}
