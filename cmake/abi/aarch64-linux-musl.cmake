# SPDX-License-Identifier: MIT
# 64-bit Arm, little-endian, LP64, musl: the processor's facts are those of the
# glibc entry, the C library's musl's (cmake/MuslFacts.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/aarch64-linux-gnu.cmake)
set(ABI_LOADER /lib/ld-musl-aarch64.so.1)
set(ABI_TOOLCHAIN_TRIPLET aarch64-linux-gnu)
# Debian's libgcc is built for glibc: its outline atomics pick LSE at start
# through glibc's __getauxval, which musl lacks. The ARMv8.0 baseline's own
# exclusive loads and stores need no such choice.
set(ABI_TOOLCHAIN_FLAGS -mno-outline-atomics)
include(${CMAKE_CURRENT_LIST_DIR}/../MuslFacts.cmake)
