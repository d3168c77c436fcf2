# SPDX-License-Identifier: MIT
# x86-64, LP64, musl: the processor's facts are those of the
# glibc entry, the C library's musl's (cmake/MuslFacts.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/x86_64-linux-gnu.cmake)
set(ABI_LOADER /lib/ld-musl-x86_64.so.1)
set(ABI_TOOLCHAIN_TRIPLET x86_64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/../MuslFacts.cmake)
