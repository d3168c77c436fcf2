# SPDX-License-Identifier: MIT
# Sourced by the scripts in scripts/: installs what a script needs, and only
# what is missing.
#
#   require PROBE:PACKAGE ...
#
# PROBE is a command name, or an absolute path that must exist; PACKAGE is
# the Debian package that provides it, with an architecture for another
# architecture's package (musl-dev:arm64). dpkg is told of an architecture
# it does not know yet (dpkg --add-architecture), and the package lists are
# then updated, since they hold no packages of it before.

require() {
  local missing=() item probe package
  for item in "$@"; do
    probe=${item%%:*}
    package=${item#*:}
    if [[ $probe == /* ]]; then
      [[ -e $probe ]] && continue
    else
      command -v "$probe" >/dev/null 2>&1 && continue
    fi
    missing+=("$package")
  done
  ((${#missing[@]} == 0)) && return 0

  # One package may provide several probes.
  mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
  echo "Installing missing packages: ${missing[*]}" >&2
  if [[ $(id -u) -ne 0 ]]; then
    echo "error: need root to install ${missing[*]} (or install them first)" >&2
    exit 1
  fi
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "error: no apt-get on this machine; install ${missing[*]} by hand" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  local arch known added=()
  known=" $(dpkg --print-architecture) $(dpkg --print-foreign-architectures | tr '\n' ' ') "
  for package in "${missing[@]}"; do
    [[ $package == *:* ]] || continue
    arch=${package#*:}
    [[ $known == *" $arch "* ]] && continue
    echo "Adding the foreign architecture $arch (dpkg --add-architecture $arch)" >&2
    dpkg --add-architecture "$arch" || { echo "error: cannot add the architecture $arch" >&2; exit 1; }
    known+="$arch "
    added+=("$arch")
  done
  if ((${#added[@]})); then
    apt-get -o DPkg::Lock::Timeout=600 update -q >/dev/null 2>&1 ||
      { echo "error: apt-get update failed after adding ${added[*]}" >&2; exit 1; }
  fi
  if ! apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}" >/dev/null 2>&1; then
    # A new machine may have no package lists yet.
    apt-get update -q >/dev/null 2>&1 ||
      { echo "error: apt-get update failed; cannot install ${missing[*]}" >&2; exit 1; }
    apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}" >&2 ||
      { echo "error: apt-get could not install ${missing[*]}" >&2; exit 1; }
  fi
}

# What every build needs: the host toolchain and CMake with Ninja.
BUILD_TOOLS=(cmake:cmake ninja:ninja-build gcc:gcc g++:g++
  /usr/lib/python3/dist-packages/elftools:python3-pyelftools)

# What presets need beyond BUILD_TOOLS: the cross compiler and emulator of
# each preset's ABI, as its entry in cmake/abi/ says (ABI_REQUIRES), and
# the compiler its environment names (a Clang).
#
#   require_presets PRESET...
require_presets() {
  require "${BUILD_TOOLS[@]}"
  local root needs
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  needs=$(cmake -P "$root/cmake/AbiFacts.cmake" | python3 "$root/scripts/lib/abis.py" needs "$@") ||
    { echo "error: cannot tell what the presets $* need" >&2; exit 1; }
  local -a items
  mapfile -t items <<<"$needs"
  [[ -n $needs ]] && require "${items[@]}"
  return 0
}

# GoogleTest is built from source for every target.
TEST_TOOLS=(/usr/src/googletest/CMakeLists.txt:googletest)

# The man page check formats with groff; the consumer tests use pkg-config.
TEST_TOOLS+=(groff:groff-base pkg-config:pkg-config)

# The BSD-style projects (tests/install/bsd) are built with the build
# systems such programs use; mandoc lints the man pages as a reviewer would.
TEST_TOOLS+=(autoreconf:autoconf aclocal:automake meson:meson make:make mandoc:mandoc)

# The string search's fuzzer is built with clang's libFuzzer.
TEST_TOOLS+=(clang++:clang
  /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a:libclang-rt-14-dev)

# The word-at-a-time helpers' model runs on Python, and the host's proofs of
# it on z3.
TEST_TOOLS+=(python3:python3 /usr/lib/python3/dist-packages/z3/__init__.py:python3-z3)

# Memcheck runs over the host test programs.
TEST_TOOLS+=(valgrind:valgrind)

# The benchmarks (scripts/run-benchmarks.sh): Google Benchmark for the host
# timings, gnuplot for the instruction-count plot.
BENCH_TOOLS=(/usr/include/benchmark/benchmark.h:libbenchmark-dev gnuplot:gnuplot-nox taskset:util-linux)

# The package test (tests/install/package): Debian's packaging tools (and
# build-essential, which dpkg-buildpackage checks for even where gcc, g++
# and make are there), autopkgtest to run debian/tests, and man to read the
# installed pages.
PACKAGE_TOOLS=(dpkg-buildpackage:dpkg-dev /usr/share/build-essential/list:build-essential
  dh:debhelper lintian:lintian autopkgtest:autopkgtest man:man-db)

# The RPM packages (tests/install/release/rpm_test.sh): rpmbuild and rpm2cpio,
# rpmlint, and cpio to unpack them.
RPM_TOOLS=(rpmbuild:rpm rpmlint:rpmlint cpio:cpio)

# The release test (tests/install/release/release_test.sh): git for the release,
# and GoogleTest installed as well as its sources, to build both ways.
RELEASE_TOOLS=(git:git /usr/include/gtest/gtest.h:libgtest-dev)
