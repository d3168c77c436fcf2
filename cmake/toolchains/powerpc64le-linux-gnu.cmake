# SPDX-License-Identifier: MIT
# 64-bit PowerPC, little-endian, ELFv2.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(PROGNAME_ABI powerpc64le-linux-gnu)
set(DEBIAN_CROSS_TRIPLET powerpc64le-linux-gnu)
set(DEBIAN_CROSS_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
