# SPDX-License-Identifier: MIT
# 64-bit MIPS n64, little-endian, musl: the processor's facts are those of the glibc entry;
# the C library's are musl's.
include(${CMAKE_CURRENT_LIST_DIR}/mips64el-linux-gnuabi64.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../MuslFacts.cmake)
set(ABI_LOADER /lib/ld-musl-mips64el.so.1)
set(ABI_TOOLCHAIN_TRIPLET mips64el-linux-gnuabi64)
