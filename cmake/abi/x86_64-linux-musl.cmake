# SPDX-License-Identifier: MIT
# x86-64, LP64, musl: the processor's facts are those of the glibc entry;
# the C library's are its own.
include(${CMAKE_CURRENT_LIST_DIR}/x86_64-linux-gnu.cmake)
set(ABI_LIBC_NEEDED libc.so)
set(ABI_LOADER /lib/ld-musl-x86_64.so.1)
# musl's headers leave _FORTIFY_SOURCE without effect: no checked copies.
set(ABI_LIBC_FORTIFY_SOURCE OFF)
# musl's libc.so has no SONAME, and valgrind replaces an allocator by the
# SONAME of the object that defines it.
set(ABI_MEMCHECK_OPTIONS --soname-synonyms=somalloc=NONE)
# -fpic and -fPIC make the same code: one GOT model, no small one.
set(ABI_SMALL_GOT_RELOCS "")
set(ABI_CANNOT_LINK_LARGE_GOT "")
