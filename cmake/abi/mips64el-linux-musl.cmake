# SPDX-License-Identifier: MIT
# 64-bit MIPS n64, little-endian, musl: the processor's facts are those of the
# glibc entry, the C library's musl's (cmake/MuslFacts.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/mips64el-linux-gnuabi64.cmake)
set(ABI_LOADER /lib/ld-musl-mips64el.so.1)
set(ABI_TOOLCHAIN_TRIPLET mips64el-linux-gnuabi64)
include(${CMAKE_CURRENT_LIST_DIR}/../MuslFacts.cmake)
