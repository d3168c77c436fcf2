# SPDX-License-Identifier: MIT
# 64-bit PowerPC, big-endian, ELFv1 (function descriptors).
set(CMAKE_SYSTEM_PROCESSOR ppc64)
set(PROGNAME_ABI powerpc64-linux-gnu)
set(DEBIAN_CROSS_TRIPLET powerpc64-linux-gnu)
set(DEBIAN_CROSS_QEMU qemu-ppc64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
