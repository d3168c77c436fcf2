# SPDX-License-Identifier: MIT
# What musl in place of glibc makes of an ABI, whatever the processor. Each
# musl entry (cmake/abi/<cpu>-linux-musl*.cmake) includes its processor's
# glibc entry, sets
#
#   ABI_LOADER              /lib/ld-musl-<musl's name of the processor>.so.1
#   ABI_TOOLCHAIN_TRIPLET   the GCC that musl-dev's wrapper drives (the glibc
#                           triplet)
#   ABI_MUSL_NAME           Debian's musl triplet, which names musl-dev's
#                           directories (/usr/lib/<name>) and its wrapper, if
#                           not the entry's own
#   ABI_TOOLCHAIN_FLAGS     what that GCC needs besides musl's specs, if
#                           anything
#
# and then includes this, which makes the rest of it from the glibc entry's
# facts: its preset is the glibc one's with -musl, and what it installs is
# the glibc one's architecture's musl packages, foreign ones for a cross
# target (musl-dev:arm64). cmake/toolchains/debian-musl.cmake builds and
# runs it.
if(NOT DEFINED ABI_MUSL_NAME)
  get_filename_component(ABI_MUSL_NAME ${CMAKE_PARENT_LIST_FILE} NAME_WLE)
endif()
set(ABI_PRESET ${ABI_PRESET}-musl)
set(ABI_DESCRIPTION "${ABI_DESCRIPTION}, musl in place of glibc")
set(ABI_TOOLCHAIN debian-musl.cmake)
set(ABI_CLANG OFF)
set(ABI_PRESET_CACHE "")
set(ABI_NOTE "Debian has no C++ runtime for musl: the GoogleTest suites, the fuzzer and the sanitizers are not built.")
set(ABI_REQUIRES ${ABI_TOOLCHAIN_TRIPLET}-g++:g++)
set(musl_architecture "")
if(ABI_EMULATOR)
  string(REPLACE "_" "-" musl_gcc_package ${ABI_TOOLCHAIN_TRIPLET})
  set(ABI_REQUIRES ${ABI_TOOLCHAIN_TRIPLET}-g++:g++-${musl_gcc_package} ${ABI_EMULATOR}:qemu-user)
  set(musl_architecture :${ABI_DEBIAN_ARCH})
  # The glibc preset of the same processor runs in the default stage; this
  # one adds the C library, as a +clang preset adds the compiler, and keeps
  # the default stage within its time on a small machine.
  set(ABI_STAGE extended)
  # Valgrind runs only the host's own programs.
  set(ABI_VALGRIND OFF)
else()
  # The wrapper, for a program built by hand as docs/c-libraries.md shows.
  list(APPEND ABI_REQUIRES musl-gcc:musl-tools)
endif()
list(APPEND ABI_REQUIRES /usr/lib/${ABI_MUSL_NAME}/musl-gcc.specs:musl-dev${musl_architecture}
     ${ABI_LOADER}:musl${musl_architecture})
# Debian's packages are glibc's.
set(ABI_DEBIAN_ARCH "")

set(ABI_LIBC_NEEDED libc.so)
# musl's headers leave _FORTIFY_SOURCE without effect: no checked copies.
set(ABI_LIBC_FORTIFY_SOURCE OFF)
# musl's libc.so has no SONAME, and valgrind replaces an allocator by the
# SONAME of the object that defines it.
set(ABI_MEMCHECK_OPTIONS --soname-synonyms=somalloc=NONE)
# musl starts a static PIE itself (rcrt1.o): the link tests build them too.
set(ABI_STATIC_PIE ON)
