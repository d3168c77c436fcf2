# SPDX-License-Identifier: MIT
# 32-bit Arm hard-float, little-endian, musl: the processor's facts are
# those of the glibc entry, the C library's musl's (cmake/MuslFacts.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/arm-linux-gnueabihf.cmake)
set(ABI_LOADER /lib/ld-musl-armhf.so.1)
set(ABI_TOOLCHAIN_TRIPLET arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/../MuslFacts.cmake)
