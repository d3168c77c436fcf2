# SPDX-License-Identifier: MIT
# 32-bit MIPS, little-endian, o32, glibc: the big-endian entry's facts, but
# for the byte order and what names and runs it.
include(${CMAKE_CURRENT_LIST_DIR}/mips-linux-gnu.cmake)
set(ABI_PRESET mipsel)
set(ABI_DESCRIPTION "32-bit MIPS o32, little-endian")
set(ABI_DEBIAN_ARCH mipsel)
set(ABI_VALGRIND ON)
set(ABI_EMULATOR qemu-mipsel)
set(ABI_BYTE_ORDER LITTLE_ENDIAN)
