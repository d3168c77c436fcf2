# SPDX-License-Identifier: MIT
# Reads the entry of the ABI a toolchain file builds for (PROGNAME_ABI, once
# the file has checked the name) into the file's scope. Not a toolchain file
# itself: debian-cross.cmake and debian-musl.cmake include it. The entry is
# read alone; the project reads it again and checks it against the compiler.
set(ABI_FACTS_READ_ONLY ON)
include(${CMAKE_CURRENT_LIST_DIR}/../AbiFacts.cmake)
unset(ABI_FACTS_READ_ONLY)
abi_read_entry(${PROGNAME_ABI})
# Try-compile projects read the toolchain file again, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PROGNAME_ABI)
