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

# The cross targets: compilers (with their C libraries) and QEMU user mode.
SPARC64_TOOLS=(sparc64-linux-gnu-g++:g++-sparc64-linux-gnu qemu-sparc64:qemu-user)

# The other targets the code is proven on, one cross compiler each (the
# toolchain files in cmake/toolchains/ name them); QEMU user mode runs them.
# 32-bit SPARC is the sparc64 compiler's -m32 multilib.
OTHER_TARGET_TOOLS=(
  powerpc-linux-gnu-g++:g++-powerpc-linux-gnu
  i686-linux-gnu-g++:g++-i686-linux-gnu
  s390x-linux-gnu-g++:g++-s390x-linux-gnu
  powerpc64-linux-gnu-g++:g++-powerpc64-linux-gnu
  powerpc64le-linux-gnu-g++:g++-powerpc64le-linux-gnu
  aarch64-linux-gnu-g++:g++-aarch64-linux-gnu
  riscv64-linux-gnu-g++:g++-riscv64-linux-gnu
  arm-linux-gnueabihf-g++:g++-arm-linux-gnueabihf
  /usr/lib/gcc-cross/sparc64-linux-gnu/12/32/libstdc++.so:g++-multilib-sparc64-linux-gnu
  mips-linux-gnu-g++:g++-mips-linux-gnu
  mips64el-linux-gnuabi64-g++:g++-mips64el-linux-gnuabi64
  m68k-linux-gnu-g++:g++-m68k-linux-gnu
  hppa-linux-gnu-g++:g++-hppa-linux-gnu
  alpha-linux-gnu-g++:g++-alpha-linux-gnu
  sh4-linux-gnu-g++:g++-sh4-linux-gnu
  x86_64-linux-gnux32-g++:g++-x86-64-linux-gnux32
  qemu-ppc:qemu-user)

# The second C library, musl (presets host-musl and <cpu>-musl): the specs
# file, headers and libraries, and the dynamic linker, for the host and for
# each architecture Debian builds musl for, whose packages are foreign ones
# (the processor's cross GCC above compiles with musl's specs file).
MUSL_TOOLS=(musl-gcc:musl-tools /usr/lib/x86_64-linux-musl/libc.so:musl-dev
  /lib/ld-musl-x86_64.so.1:musl)
for musl in aarch64-linux-musl:aarch64:arm64 arm-linux-musleabihf:armhf:armhf \
  i386-linux-musl:i386:i386 powerpc64le-linux-musl:powerpc64le:ppc64el \
  s390x-linux-musl:s390x:s390x mips64el-linux-musl:mips64el:mips64el; do
  IFS=: read -r musl_triplet musl_loader debian_arch <<<"$musl"
  MUSL_TOOLS+=("/usr/lib/$musl_triplet/musl-gcc.specs:musl-dev:$debian_arch"
    "/lib/ld-musl-$musl_loader.so.1:musl:$debian_arch")
done
unset musl musl_triplet musl_loader debian_arch

# GoogleTest is built from source for every target.
TEST_TOOLS=(/usr/src/googletest/CMakeLists.txt:googletest)

# The man page check formats with groff; the consumer tests use pkg-config.
TEST_TOOLS+=(groff:groff-base pkg-config:pkg-config)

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

# The package test (tests/install/package): Debian's packaging tools, autopkgtest to
# run debian/tests, and man to read the installed pages.
PACKAGE_TOOLS=(dpkg-buildpackage:dpkg-dev dh:debhelper lintian:lintian autopkgtest:autopkgtest
  man:man-db)

# The second stage (scripts/run-tests.sh --stage extended): Clang 16 besides
# Debian's default Clang.
EXTENDED_TOOLS=(clang-16:clang-16 clang++-16:clang-16)

# The RPM packages (tests/install/release/rpm_test.sh): rpmbuild and rpm2cpio,
# rpmlint, and cpio to unpack them.
RPM_TOOLS=(rpmbuild:rpm rpmlint:rpmlint cpio:cpio)

# The release test (tests/install/release/release_test.sh): git for the release,
# and GoogleTest installed as well as its sources, to build both ways.
RELEASE_TOOLS=(git:git /usr/include/gtest/gtest.h:libgtest-dev)
