#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Everything that states the version agrees with the project's: the NEWS,
# the Debian changelog and the RPM build file (its Version and its changelog) in
# the tree, and the installed header (read by the C and C++ preprocessors,
# as a program's #if reads it), pkg-config file, CMake package version file
# and man pages.
#
#   versions_agree.sh --version=VERSION --stage=DIR --includedir=DIR --libdir=DIR
#                     --mandir=DIR --cmake=CMAKE --cc=CC --cxx=CXX
#                     [--cflags=FLAGS] [--cxxflags=FLAGS]
#
# DIR is the installed tree and its directories relative to it; the flags
# are the build's flags for each language, as one word.
source "$(dirname "$0")/../../lib/testlib.sh"
parse_args "versions_agree.sh --version=VERSION --stage=DIR --includedir=DIR --libdir=DIR \
  --mandir=DIR --cmake=CMAKE --cc=CC --cxx=CXX [--cflags=FLAGS] [--cxxflags=FLAGS]" "$@"
read -ra c_flags <<<"$cflags"
read -ra cxx_flags <<<"$cxxflags"

agrees() { # WHAT FOUND
  if [[ $2 == "$version" ]]; then
    pass "$1 says $version"
  else
    fail "$1 says '${2}', the project version is $version"
  fi
}

# The first heading, "libprogname X.Y.Z".
agrees NEWS "$(sed -n '1s/^libprogname \([^ ]*\).*/\1/p' "$source_dir/NEWS")"
# The latest entry, "libprogname (EPOCH:X.Y.Z-REVISION) ...": the upstream part.
agrees debian/changelog "$(sed -n '1s/^libprogname (\([^)]*\)).*/\1/p' "$source_dir/debian/changelog" |
  sed -e 's/^[0-9]*://' -e 's/-[^-]*$//')"
spec_file=$source_dir/packaging/rpm/libprogname.spec
agrees packaging/rpm/libprogname.spec "$(sed -n 's/^Version:[[:space:]]*//p' "$spec_file")"
# The latest %changelog entry ends in "- VERSION-RELEASE".
agrees "packaging/rpm/libprogname.spec's %changelog" \
  "$(sed -n '/^%changelog/{n;s/.* - \([^ ]*\)-[^-]*$/\1/p;q}' "$spec_file")"

pc=$stage/$libdir/pkgconfig/libprogname.pc
agrees "$libdir/pkgconfig/libprogname.pc" "$(sed -n 's/^Version: *//p' "$pc")"

# The version file as find_package runs it, asked for this exact version.
version_file=$stage/$libdir/cmake/progname/progname-config-version.cmake
probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
cat >"$probe_dir/ask.cmake" <<CMAKE
set(PACKAGE_FIND_VERSION $version)
string(REPLACE "." ";" parts $version)
list(GET parts 0 PACKAGE_FIND_VERSION_MAJOR)
list(GET parts 1 PACKAGE_FIND_VERSION_MINOR)
list(GET parts 2 PACKAGE_FIND_VERSION_PATCH)
include("$version_file")
if(PACKAGE_VERSION_EXACT)
  message("\${PACKAGE_VERSION}")
else()
  message("\${PACKAGE_VERSION} (not an exact match)")
endif()
CMAKE
agrees "progname-config-version.cmake" "$("$cmake" -P "$probe_dir/ask.cmake" 2>&1)"

for page in setprogname.3 getprogname.3; do
  agrees "$mandir/man3/$page" \
    "$(sed -n 's/^\.Os libprogname //p' "$stage/$mandir/man3/$page")"
done

IFS=. read -r major minor patch <<<"$version"
cat >"$probe_dir/version.c" <<C
#include <progname.h>
#if !defined(PROGNAME_VERSION_MAJOR) || !defined(PROGNAME_VERSION_MINOR) || \\
    !defined(PROGNAME_VERSION_PATCH)
#error the version macros are missing
#elif PROGNAME_VERSION_MAJOR != $major || PROGNAME_VERSION_MINOR != $minor || \\
    PROGNAME_VERSION_PATCH != $patch
#error the version macros disagree with $version
#endif
C
for language in c c++; do
  if [[ $language == c ]]; then
    compile=("$cc" "${c_flags[@]}")
  else
    compile=("$cxx" "${cxx_flags[@]}")
  fi
  if output=$("${compile[@]}" -x "$language" -fsyntax-only -Werror -I "$stage/$includedir" \
      "$probe_dir/version.c" 2>&1); then
    pass "<progname.h> in $language: #if sees version $version"
  else
    fail "<progname.h> in $language does not give version $version to #if:"
    echo "$output"
  fi
done
finish
