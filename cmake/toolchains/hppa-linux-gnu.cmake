# SPDX-License-Identifier: MIT
# 32-bit PA-RISC, big-endian.
set(CMAKE_SYSTEM_PROCESSOR parisc)
set(PROGNAME_ABI hppa-linux-gnu)
set(DEBIAN_CROSS_TRIPLET hppa-linux-gnu)
set(DEBIAN_CROSS_QEMU qemu-hppa)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
