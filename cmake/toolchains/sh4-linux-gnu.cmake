# SPDX-License-Identifier: MIT
# SuperH SH-4, little-endian: built and checked, not run (cmake/abi/sh4-linux-gnu.cmake says why).
set(CMAKE_SYSTEM_PROCESSOR sh4)
set(PROGNAME_ABI sh4-linux-gnu)
set(DEBIAN_CROSS_TRIPLET sh4-linux-gnu)
set(DEBIAN_CROSS_QEMU "")
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
