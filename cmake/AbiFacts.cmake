# SPDX-License-Identifier: MIT
# What the checks expect of the target's files, read from the one entry for
# the target's ABI, cmake/abi/<PROGNAME_ABI>.cmake. A toolchain file names
# its ABI (set(PROGNAME_ABI sparc64-linux-gnu)); a host build takes the
# host compiler's Debian triplet. An entry sets:
#
#   ABI_POINTER_BITS        32 or 64; the ELF class follows from it
#   ABI_BYTE_ORDER          BIG_ENDIAN or LITTLE_ENDIAN
#   ABI_MACHINE             the machine as readelf -h names it
#   ABI_STRING_ARCH         the directory under lib/libc/string/ whose files
#                           replace the portable string routines of the same
#                           name, or "" for the portable ones alone
#   ABI_PIC_CODE_RELOCS     relocation kinds (globs) position-independent
#                           code may carry in executable sections
#   ABI_GOT_RELOCS          RELOCATION-SECTION:TYPE globs by which code
#                           reaches a default-visibility variable through the GOT
#   ABI_PC_THUNKS           glob of the compiler's PC-reading helper, or ""
#   ABI_LINKER_DEFINED_SYMBOLS
#                           symbols the static linker defines (the GOT's or
#                           TOC's base): referenced by any relocation, never
#                           a dependency
#   ABI_LIBC_NEEDED         the C library's SONAME, as DT_NEEDED names it
#   ABI_LOADER              the dynamic loader programs name in PT_INTERP
#   ABI_LIBC_FORTIFY_SOURCE whether the C library's headers act on
#                           _FORTIFY_SOURCE (checked copies); ON if unset
#   ABI_MEMCHECK_OPTIONS    what valgrind needs to find the C library's
#                           allocator, if anything; empty if unset
#   ABI_PIC_PAIRED_RELOCS   TYPE:PARTNER pairs: a TYPE relocation in code is
#                           position-independent where a PARTNER one against
#                           the same symbol completes it; empty if unset
#   ABI_CLANG_LTO_LINK_FLAGS
#                           what a link of Clang's LTO objects needs for the
#                           target with Debian's linkers; empty if unset
#   ABI_CANNOT_RUN          what the emulator cannot run: "", static-programs,
#                           or programs (then only the build and the checks
#                           of the built files are tests)
#   ABI_CANNOT_RUN_REASON   why, in one line, when ABI_CANNOT_RUN is set
#   ABI_SMALL_GOT_RELOCS    relocation kinds that reach the GOT with an offset
#                           too short for a large program's GOT (what -fpic
#                           emits and -fPIC does not); no object of the
#                           library may carry them. "" where the compiler
#                           has one GOT model
#   ABI_CANNOT_LINK_LARGE_GOT
#                           why the toolchain cannot link a program with a
#                           large GOT even without this library, in one
#                           line; "" where it can
#
# Derived here: ABI_ELF_CLASS (ELF32, ELF64), ABI_ELF_DATA (readelf's
# "big endian"), PROGNAME_RUNS_PROGRAMS and PROGNAME_RUNS_STATIC_PROGRAMS.
#
# A cross target's entry also sets what cmake/toolchains/debian-cross.cmake
# builds and runs it with:
#
#   ABI_SYSTEM_PROCESSOR    CMAKE_SYSTEM_PROCESSOR
#   ABI_EMULATOR            the QEMU user-mode program, or "" for none
#   ABI_TOOLCHAIN_TRIPLET   the cross toolchain's triplet, if not the ABI's
#                           (a multilib); with ABI_TOOLCHAIN_FLAGS, the flags
#                           that select it, and ABI_TOOLCHAIN_LIBDIR, its C
#                           library's directory in the sysroot (lib if unset)

if(NOT PROGNAME_ABI)
  # Debian's triplet of what the compiler targets, which also follows a
  # multilib flag such as -m32. Compilers without -print-multiarch (Clang 16)
  # spell the triplet with a vendor (x86_64-pc-linux-gnu), which Debian's
  # names leave out.
  separate_arguments(abi_probe_flags UNIX_COMMAND "${CMAKE_C_FLAGS}")
  foreach(option -print-multiarch -dumpmachine)
    execute_process(COMMAND ${CMAKE_C_COMPILER} ${abi_probe_flags} ${option}
                    OUTPUT_VARIABLE PROGNAME_ABI OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE abi_probe_status ERROR_QUIET)
    if(abi_probe_status EQUAL 0 AND PROGNAME_ABI)
      break()
    endif()
    set(PROGNAME_ABI "")
  endforeach()
  string(REGEX REPLACE "^([^-]+)-(pc|unknown)-" "\\1-" PROGNAME_ABI "${PROGNAME_ABI}")
endif()
set(PROGNAME_ABI "${PROGNAME_ABI}" CACHE STRING
    "The target's ABI, the name of its entry in cmake/abi/")

set(abi_entry ${CMAKE_CURRENT_LIST_DIR}/abi/${PROGNAME_ABI}.cmake)
if(NOT PROGNAME_ABI OR NOT EXISTS ${abi_entry})
  message(FATAL_ERROR " no ABI facts for '${PROGNAME_ABI}': add cmake/abi/${PROGNAME_ABI}.cmake "
                      "(see cmake/AbiFacts.cmake for what it sets), or name the ABI with "
                      "set(PROGNAME_ABI <triplet>) in the toolchain file")
endif()
include(${abi_entry})
if(NOT DEFINED ABI_LIBC_FORTIFY_SOURCE)
  set(ABI_LIBC_FORTIFY_SOURCE ON)
endif()
foreach(fact ABI_MEMCHECK_OPTIONS ABI_PIC_PAIRED_RELOCS ABI_CLANG_LTO_LINK_FLAGS)
  if(NOT DEFINED ${fact})
    set(${fact} "")
  endif()
endforeach()

foreach(fact ABI_POINTER_BITS ABI_BYTE_ORDER ABI_MACHINE ABI_STRING_ARCH ABI_PIC_CODE_RELOCS
             ABI_GOT_RELOCS ABI_PC_THUNKS ABI_LINKER_DEFINED_SYMBOLS ABI_LIBC_NEEDED
             ABI_LOADER ABI_CANNOT_RUN ABI_CANNOT_RUN_REASON ABI_SMALL_GOT_RELOCS
             ABI_CANNOT_LINK_LARGE_GOT)
  if(NOT DEFINED ${fact})
    message(FATAL_ERROR " cmake/abi/${PROGNAME_ABI}.cmake does not set ${fact}")
  endif()
endforeach()

# An entry that does not match the compiler describes another target.
math(EXPR abi_compiler_pointer_bits "${CMAKE_SIZEOF_VOID_P} * 8")
if(NOT ABI_POINTER_BITS EQUAL abi_compiler_pointer_bits)
  message(FATAL_ERROR " cmake/abi/${PROGNAME_ABI}.cmake says ${ABI_POINTER_BITS}-bit "
                      "pointers, the compiler has ${abi_compiler_pointer_bits}-bit ones")
endif()
if(NOT ABI_BYTE_ORDER STREQUAL CMAKE_C_BYTE_ORDER)
  message(FATAL_ERROR " cmake/abi/${PROGNAME_ABI}.cmake says ${ABI_BYTE_ORDER}, "
                      "the compiler is ${CMAKE_C_BYTE_ORDER}")
endif()

set(ABI_ELF_CLASS ELF${ABI_POINTER_BITS})
if(ABI_BYTE_ORDER STREQUAL BIG_ENDIAN)
  set(ABI_ELF_DATA "big endian")
else()
  set(ABI_ELF_DATA "little endian")
endif()

set(PROGNAME_RUNS_PROGRAMS ON)
set(PROGNAME_RUNS_STATIC_PROGRAMS ON)
if(ABI_CANNOT_RUN STREQUAL "programs")
  set(PROGNAME_RUNS_PROGRAMS OFF)
  set(PROGNAME_RUNS_STATIC_PROGRAMS OFF)
elseif(ABI_CANNOT_RUN STREQUAL "static-programs")
  set(PROGNAME_RUNS_STATIC_PROGRAMS OFF)
elseif(NOT ABI_CANNOT_RUN STREQUAL "")
  message(FATAL_ERROR " cmake/abi/${PROGNAME_ABI}.cmake: ABI_CANNOT_RUN is "
                      "'${ABI_CANNOT_RUN}', expected \"\", static-programs or programs")
endif()
if(ABI_CANNOT_RUN AND NOT ABI_CANNOT_RUN_REASON)
  message(FATAL_ERROR " cmake/abi/${PROGNAME_ABI}.cmake: say why in ABI_CANNOT_RUN_REASON")
endif()
if(ABI_CANNOT_RUN)
  message(STATUS "${PROGNAME_ABI}: ${ABI_CANNOT_RUN} not run: ${ABI_CANNOT_RUN_REASON}")
endif()
