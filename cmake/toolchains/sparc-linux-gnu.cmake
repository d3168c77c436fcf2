# SPDX-License-Identifier: MIT
# 32-bit SPARC V8+, big-endian: the sparc64 cross compiler's -m32 multilib,
# with its C library in the sysroot's lib32.
set(CMAKE_SYSTEM_PROCESSOR sparc)
set(PROGNAME_ABI sparc-linux-gnu)
set(DEBIAN_CROSS_TRIPLET sparc64-linux-gnu)
set(DEBIAN_CROSS_QEMU qemu-sparc32plus)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

# The programs ask for /lib/ld-linux.so.2, which this C library keeps in
# lib32: QEMU finds it in a root the build makes, whose lib is that lib32.
set(DEBIAN_CROSS_LIBDIR ${DEBIAN_CROSS_SYSROOT}/lib32)
set(DEBIAN_CROSS_QEMU_ROOT ${CMAKE_BINARY_DIR}/qemu-root)
get_property(in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT in_try_compile AND NOT EXISTS ${DEBIAN_CROSS_QEMU_ROOT}/lib)
  file(MAKE_DIRECTORY ${DEBIAN_CROSS_QEMU_ROOT})
  file(CREATE_LINK ${DEBIAN_CROSS_LIBDIR} ${DEBIAN_CROSS_QEMU_ROOT}/lib SYMBOLIC)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${DEBIAN_CROSS_QEMU} -L ${DEBIAN_CROSS_QEMU_ROOT}
    -E LD_LIBRARY_PATH=${DEBIAN_CROSS_LIBDIR})
