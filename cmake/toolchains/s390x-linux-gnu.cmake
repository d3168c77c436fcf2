# SPDX-License-Identifier: MIT
# 64-bit IBM Z, big-endian.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(PROGNAME_ABI s390x-linux-gnu)
set(DEBIAN_CROSS_TRIPLET s390x-linux-gnu)
set(DEBIAN_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
