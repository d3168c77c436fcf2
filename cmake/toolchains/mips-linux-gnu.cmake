# SPDX-License-Identifier: MIT
# 32-bit MIPS, big-endian, o32.
set(CMAKE_SYSTEM_PROCESSOR mips)
set(PROGNAME_ABI mips-linux-gnu)
set(DEBIAN_CROSS_TRIPLET mips-linux-gnu)
set(DEBIAN_CROSS_QEMU qemu-mips)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
