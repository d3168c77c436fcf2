# SPDX-License-Identifier: MIT
# 64-bit Arm, little-endian.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(PROGNAME_ABI aarch64-linux-gnu)
set(DEBIAN_CROSS_TRIPLET aarch64-linux-gnu)
set(DEBIAN_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
