# SPDX-License-Identifier: MIT
# 64-bit RISC-V, little-endian, double-float ABI (lp64d).
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(PROGNAME_ABI riscv64-linux-gnu)
set(DEBIAN_CROSS_TRIPLET riscv64-linux-gnu)
set(DEBIAN_CROSS_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
