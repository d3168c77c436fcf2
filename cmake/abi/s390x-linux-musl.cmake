# SPDX-License-Identifier: MIT
# 64-bit IBM Z, big-endian, musl: the processor's facts are those of the
# glibc entry, the C library's musl's (cmake/MuslFacts.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/s390x-linux-gnu.cmake)
set(ABI_LOADER /lib/ld-musl-s390x.so.1)
set(ABI_TOOLCHAIN_TRIPLET s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/../MuslFacts.cmake)
