# SPDX-License-Identifier: MIT
# 32-bit Arm, little-endian, hard-float EABI.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(PROGNAME_ABI arm-linux-gnueabihf)
set(DEBIAN_CROSS_TRIPLET arm-linux-gnueabihf)
set(DEBIAN_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
