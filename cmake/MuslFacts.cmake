# SPDX-License-Identifier: MIT
# What musl in place of glibc makes of an ABI, whatever the processor: each
# musl entry (cmake/abi/<cpu>-linux-musl*.cmake) takes the processor's facts
# from its glibc entry, then these. The entry itself sets
#
#   ABI_LOADER              /lib/ld-musl-<musl's name of the processor>.so.1
#   ABI_TOOLCHAIN_TRIPLET   the GCC the musl-dev wrapper drives (the glibc
#                           triplet)
#   ABI_MUSL_NAME           Debian's musl triplet, which names musl-dev's
#                           directories (/usr/lib/<name>) and its wrapper, if
#                           not the ABI's
#   ABI_TOOLCHAIN_FLAGS     what that GCC needs besides musl's specs, if
#                           anything
#
# and cmake/toolchains/debian-musl.cmake builds and runs it.
set(ABI_LIBC_NEEDED libc.so)
# musl starts a static PIE itself (rcrt1.o): the link tests build them too.
set(ABI_STATIC_PIE ON)
# musl's headers leave _FORTIFY_SOURCE without effect: no checked copies.
set(ABI_LIBC_FORTIFY_SOURCE OFF)
# musl's libc.so has no SONAME, and valgrind replaces an allocator by the
# SONAME of the object that defines it.
set(ABI_MEMCHECK_OPTIONS --soname-synonyms=somalloc=NONE)
