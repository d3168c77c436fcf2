# SPDX-License-Identifier: MIT
# 32-bit x86, musl: the processor's facts are those of the
# glibc entry, the C library's musl's (cmake/MuslFacts.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/i686-linux-gnu.cmake)
set(ABI_LOADER /lib/ld-musl-i386.so.1)
set(ABI_TOOLCHAIN_TRIPLET i686-linux-gnu)
set(ABI_MUSL_NAME i386-linux-musl)
include(${CMAKE_CURRENT_LIST_DIR}/../MuslFacts.cmake)
