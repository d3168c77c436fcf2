# SPDX-License-Identifier: MIT
# 64-bit MIPS, little-endian, n64.
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(PROGNAME_ABI mips64el-linux-gnuabi64)
set(DEBIAN_CROSS_TRIPLET mips64el-linux-gnuabi64)
set(DEBIAN_CROSS_QEMU qemu-mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
