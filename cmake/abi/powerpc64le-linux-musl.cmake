# SPDX-License-Identifier: MIT
# 64-bit PowerPC ELFv2, little-endian, musl: the processor's facts are
# those of the glibc entry, the C library's musl's (cmake/MuslFacts.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/powerpc64le-linux-gnu.cmake)
set(ABI_LOADER /lib/ld-musl-powerpc64le.so.1)
set(ABI_TOOLCHAIN_TRIPLET powerpc64le-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/../MuslFacts.cmake)
