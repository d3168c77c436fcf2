# SPDX-License-Identifier: MIT
# Shared by the per-target toolchain files: Debian's cross compilers for
# DEBIAN_CROSS_TRIPLET, with the target's programs run under QEMU user-mode
# emulation against the cross C library's sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${DEBIAN_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${DEBIAN_CROSS_TRIPLET}-g++)

set(DEBIAN_CROSS_SYSROOT /usr/${DEBIAN_CROSS_TRIPLET})
# A root the user gives (-DCMAKE_FIND_ROOT_PATH=/staged/root) is kept.
list(APPEND CMAKE_FIND_ROOT_PATH ${DEBIAN_CROSS_SYSROOT})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The emulated loader falls back to the host's loader cache, which can name
# a host library of the same architecture (a 32-bit x86 C library on an
# x86_64 host); the library path keeps programs on the cross C library.
# A target with no working emulator leaves DEBIAN_CROSS_QEMU empty.
if(DEBIAN_CROSS_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DEBIAN_CROSS_QEMU} -L ${DEBIAN_CROSS_SYSROOT}
      -E LD_LIBRARY_PATH=${DEBIAN_CROSS_SYSROOT}/lib)
endif()
