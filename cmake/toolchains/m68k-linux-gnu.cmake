# SPDX-License-Identifier: MIT
# Motorola 68k, big-endian.
set(CMAKE_SYSTEM_PROCESSOR m68k)
set(PROGNAME_ABI m68k-linux-gnu)
set(DEBIAN_CROSS_TRIPLET m68k-linux-gnu)
set(DEBIAN_CROSS_QEMU qemu-m68k)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
