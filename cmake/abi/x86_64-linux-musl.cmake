# SPDX-License-Identifier: MIT
# x86-64, LP64, musl: the processor's facts are those of the glibc entry;
# the C library's are its own.
include(${CMAKE_CURRENT_LIST_DIR}/x86_64-linux-gnu.cmake)
set(ABI_PRESET host-musl)
set(ABI_DESCRIPTION "x86_64 host with musl in place of glibc")
# Debian's packages are glibc's.
set(ABI_DEBIAN_ARCH "")
# Debian's musl-gcc, with its specs for g++ too; the programs run natively.
set(ABI_TOOLCHAIN x86_64-linux-musl.cmake)
set(ABI_CLANG OFF)
set(ABI_PRESET_CACHE "")
set(ABI_NOTE "Debian has no C++ runtime for musl: the GoogleTest suites, the fuzzer and the sanitizers are not built.")
# The compiler driver and specs file, the headers and libraries, the
# dynamic linker.
set(ABI_REQUIRES musl-gcc:musl-tools /usr/lib/x86_64-linux-musl/libc.so:musl-dev
    /lib/ld-musl-x86_64.so.1:musl)
set(ABI_LIBC_NEEDED libc.so)
set(ABI_LOADER /lib/ld-musl-x86_64.so.1)
# musl's headers leave _FORTIFY_SOURCE without effect: no checked copies.
set(ABI_LIBC_FORTIFY_SOURCE OFF)
# musl's libc.so has no SONAME, and valgrind replaces an allocator by the
# SONAME of the object that defines it.
set(ABI_MEMCHECK_OPTIONS --soname-synonyms=somalloc=NONE)
