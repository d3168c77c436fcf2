# SPDX-License-Identifier: MIT
# 32-bit PowerPC, big-endian.
set(CMAKE_SYSTEM_PROCESSOR powerpc)
set(PROGNAME_ABI powerpc-linux-gnu)
set(DEBIAN_CROSS_TRIPLET powerpc-linux-gnu)
set(DEBIAN_CROSS_QEMU qemu-ppc)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
