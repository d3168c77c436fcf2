# SPDX-License-Identifier: MIT
# 64-bit SPARC V9, big-endian.
set(CMAKE_SYSTEM_PROCESSOR sparc64)
set(PROGNAME_ABI sparc64-linux-gnu)
set(DEBIAN_CROSS_TRIPLET sparc64-linux-gnu)
set(DEBIAN_CROSS_QEMU qemu-sparc64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
