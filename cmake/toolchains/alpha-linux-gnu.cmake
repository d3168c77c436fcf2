# SPDX-License-Identifier: MIT
# Alpha, 64-bit little-endian.
set(CMAKE_SYSTEM_PROCESSOR alpha)
set(PROGNAME_ABI alpha-linux-gnu)
set(DEBIAN_CROSS_TRIPLET alpha-linux-gnu)
set(DEBIAN_CROSS_QEMU qemu-alpha)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
