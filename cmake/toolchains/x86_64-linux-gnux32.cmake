# SPDX-License-Identifier: MIT
# x32, x86-64 code with 32-bit pointers: built and checked, not run
# (cmake/abi/x86_64-linux-gnux32.cmake says why).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PROGNAME_ABI x86_64-linux-gnux32)
set(DEBIAN_CROSS_TRIPLET x86_64-linux-gnux32)
set(DEBIAN_CROSS_QEMU "")
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
