# SPDX-License-Identifier: MIT
# 32-bit x86, little-endian.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(PROGNAME_ABI i686-linux-gnu)
set(DEBIAN_CROSS_TRIPLET i686-linux-gnu)
set(DEBIAN_CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
