# SPDX-License-Identifier: MIT
# Every fact about an ABI is written once, in its entry, cmake/abi/<triplet>.cmake;
# an entry sets only what differs from the defaults below. The build reads
# the entry of the target's ABI: a toolchain file names it
# (set(PROGNAME_ABI sparc64-linux-gnu)), a host build takes the host
# compiler's Debian triplet. The scripts read the entries through this file
# too, run as a script:
#
#   cmake [-DABI=<triplet> | -DPRESET=<name>] [-DFACT=<variable>] -P cmake/AbiFacts.cmake
#
# prints FACT's items one to a line, of the one entry or of every entry
# (empty ones left out); without FACT, every fact as TRIPLET<tab>FACT<tab>VALUE.
# scripts/sync-abis.sh writes the lists that must be literal (the presets,
# the toolchain links, debian/control, the tables in docs/) from them.
#
# What the tree lists of an ABI:
#
#   ABI_PRESET              the name of its preset (its +clang one is NAME+clang)
#   ABI_DESCRIPTION         the preset's one-line description: processor, word
#                           size, byte order; what runs it is added
#   ABI_DEBIAN_ARCH         the Debian architecture whose packages are built
#                           for it; "" (default) for none
#   ABI_VALGRIND            whether Debian has valgrind for it (memcheck in
#                           the package build's tests); OFF by default
#   ABI_CLANG               whether Debian's Clang builds and links for it, and
#                           so whether it has a +clang preset; ON by default
#   ABI_NOTE                what else its preset leaves out, and why, in one
#                           sentence; "" by default
#   ABI_PRESET_CACHE        NAME=VALUE cache variables its preset sets (its
#                           +clang one inherits them); "" by default
#   ABI_STAGE               the stage of scripts/run-tests.sh its preset runs
#                           in: default (the default) or extended, where
#                           every +clang and other ABI+WHAT preset runs
#   ABI_TOOLCHAIN           the file in cmake/toolchains/ that
#                           cmake/toolchains/<triplet>.cmake links to
#                           (debian-cross.cmake, the default), the triplet's
#                           own file there (<triplet>.cmake), or "" for the
#                           host compiler and no toolchain file
#   ABI_REQUIRES            what its preset installs before it runs, as
#                           scripts/lib/require.sh's PROBE:PACKAGE items; by
#                           default, for debian-cross.cmake, the cross g++
#                           (g++-<toolchain triplet, _ spelt ->) and qemu-user
#                           for the emulator
#
# What the checks expect of the target's files:
#
#   ABI_POINTER_BITS        32 or 64; the ELF class follows from it
#   ABI_BYTE_ORDER          BIG_ENDIAN or LITTLE_ENDIAN
#   ABI_MACHINE             the machine as readelf -h names it
#   ABI_ELF_MACHINE         its e_machine number, and ABI_RELOC_PREFIX, the
#                           prefix <elf.h> gives its relocations' names
#   ABI_MACHINE_SUBSETS     NAME=E_MACHINE of a machine a file of the ABI may
#                           also be marked as (an older subset); "" by default
#   ABI_STRING_ARCH_DIR     the architecture-family directory under
#                           lib/libc/string/ whose files replace the default
#                           routines of the same name; "" (default) for the
#                           default routines
#   ABI_PIC_CODE_RELOCS     relocation kinds (globs) position-independent
#                           code may carry in executable sections
#   ABI_GOT_RELOCS          RELOCATION-SECTION:TYPE globs by which code
#                           reaches a default-visibility variable through the GOT
#   ABI_PC_THUNKS           glob of the compiler's PC-reading helper; "" by default
#   ABI_LINKER_DEFINED_SYMBOLS
#                           symbols the static linker defines (the GOT's or
#                           TOC's base): referenced by any relocation, never
#                           a dependency; _GLOBAL_OFFSET_TABLE_ by default
#   ABI_LIBC_NEEDED         the C library's SONAME, as DT_NEEDED names it;
#                           libc.so.6 by default
#   ABI_LOADER              the dynamic loader programs name in PT_INTERP
#   ABI_LIBC_FORTIFY_SOURCE whether the C library's headers act on
#                           _FORTIFY_SOURCE (checked copies); ON by default
#   ABI_MEMCHECK_OPTIONS    what valgrind needs to find the C library's
#                           allocator, if anything; "" by default
#   ABI_PIC_PAIRED_RELOCS   TYPE:PARTNER pairs: a TYPE relocation in code is
#                           position-independent where a PARTNER one against
#                           the same symbol completes it; "" by default
#   ABI_CLANG_LTO_LINK_FLAGS
#                           what a link of Clang's LTO objects needs for the
#                           target with Debian's linkers; "" by default
#   ABI_CANNOT_RUN          what the emulator cannot run: "" (default),
#                           static-programs, or programs (then only the build
#                           and the checks of the built files are tests)
#   ABI_CANNOT_RUN_REASON   why, in one line, when ABI_CANNOT_RUN is set: the
#                           presets' and the docs' descriptions are made from it
#   ABI_SMALL_GOT_RELOCS    relocation kinds that reach the GOT with an offset
#                           too short for a large program's GOT (what -fpic
#                           emits and -fPIC does not); no object of the
#                           library may carry them. "" (default) where the
#                           compiler has one GOT model
#   ABI_CANNOT_LINK_LARGE_GOT
#                           why the toolchain cannot link a program with a
#                           large GOT even without this library, in one
#                           line; "" (default) where it can
#   ABI_STATIC_PIE          whether the C library starts a static PIE
#                           itself, so the link tests build -static-pie
#                           programs too; OFF by default (musl's entries
#                           set it, in cmake/MuslFacts.cmake)
#
# Derived here: ABI_ELF_CLASS (ELF32, ELF64), ABI_ELF_DATA (readelf's
# "big endian"), PROGNAME_RUNS_PROGRAMS and PROGNAME_RUNS_STATIC_PROGRAMS.
#
# What cmake/toolchains/debian-cross.cmake builds and runs a cross target with:
#
#   ABI_SYSTEM_PROCESSOR    CMAKE_SYSTEM_PROCESSOR; by default the triplet's
#                           first word
#   ABI_EMULATOR            the QEMU user-mode program; "" (default) for none
#   ABI_TOOLCHAIN_TRIPLET   the cross toolchain's triplet, if not the ABI's
#                           (a multilib); with ABI_TOOLCHAIN_FLAGS, the flags
#                           that select it, and ABI_TOOLCHAIN_LIBDIR, its C
#                           library's directory in the sysroot (lib by default)

set(abi_entries_dir ${CMAKE_CURRENT_LIST_DIR}/abi)

# Reads the entry of TRIPLET into the caller's scope, with the defaults for
# what it leaves unset, and stops at an entry that is incomplete or says
# something impossible.
macro(abi_read_entry triplet)
  set(abi_entry ${abi_entries_dir}/${triplet}.cmake)
  if(NOT EXISTS ${abi_entry})
    message(FATAL_ERROR " no ABI facts for '${triplet}': add cmake/abi/${triplet}.cmake "
                        "(see cmake/AbiFacts.cmake for what it sets), or name the ABI with "
                        "set(PROGNAME_ABI <triplet>) in the toolchain file")
  endif()
  include(${abi_entry})
  string(REGEX REPLACE "-.*" "" abi_first_word "${triplet}")
  foreach(abi_default
      ABI_DEBIAN_ARCH= ABI_VALGRIND=OFF ABI_CLANG=ON ABI_NOTE= ABI_PRESET_CACHE= ABI_STAGE=default
      ABI_TOOLCHAIN=debian-cross.cmake ABI_MACHINE_SUBSETS= ABI_STRING_ARCH_DIR=
      ABI_PC_THUNKS= ABI_LINKER_DEFINED_SYMBOLS=_GLOBAL_OFFSET_TABLE_
      ABI_LIBC_NEEDED=libc.so.6 ABI_LIBC_FORTIFY_SOURCE=ON ABI_MEMCHECK_OPTIONS=
      ABI_PIC_PAIRED_RELOCS= ABI_CLANG_LTO_LINK_FLAGS= ABI_CANNOT_RUN=
      ABI_CANNOT_RUN_REASON= ABI_SMALL_GOT_RELOCS= ABI_CANNOT_LINK_LARGE_GOT= ABI_STATIC_PIE=OFF
      ABI_SYSTEM_PROCESSOR=${abi_first_word} ABI_EMULATOR=
      ABI_TOOLCHAIN_TRIPLET=${triplet} ABI_TOOLCHAIN_FLAGS= ABI_TOOLCHAIN_LIBDIR=lib)
    string(REGEX MATCH "^[A-Z0-9_]+" abi_fact "${abi_default}")
    if(NOT DEFINED ${abi_fact})
      string(REGEX REPLACE "^[A-Z0-9_]+=" "" ${abi_fact} "${abi_default}")
    endif()
  endforeach()
  if(NOT DEFINED ABI_REQUIRES)
    set(ABI_REQUIRES "")
    if(ABI_TOOLCHAIN STREQUAL "debian-cross.cmake")
      # Debian names a cross compiler's package after its triplet, '_' spelt '-'.
      string(REPLACE "_" "-" abi_package_triplet "${ABI_TOOLCHAIN_TRIPLET}")
      list(APPEND ABI_REQUIRES ${ABI_TOOLCHAIN_TRIPLET}-g++:g++-${abi_package_triplet})
    endif()
    if(ABI_EMULATOR)
      list(APPEND ABI_REQUIRES ${ABI_EMULATOR}:qemu-user)
    endif()
  endif()

  foreach(abi_fact ABI_PRESET ABI_DESCRIPTION ABI_POINTER_BITS ABI_BYTE_ORDER ABI_MACHINE
                   ABI_ELF_MACHINE ABI_RELOC_PREFIX ABI_PIC_CODE_RELOCS ABI_GOT_RELOCS ABI_LOADER)
    if(NOT DEFINED ${abi_fact})
      message(FATAL_ERROR " cmake/abi/${triplet}.cmake does not set ${abi_fact}")
    endif()
  endforeach()
  if(NOT ABI_CANNOT_RUN MATCHES "^(|static-programs|programs)$")
    message(FATAL_ERROR " cmake/abi/${triplet}.cmake: ABI_CANNOT_RUN is "
                        "'${ABI_CANNOT_RUN}', expected \"\", static-programs or programs")
  endif()
  if(ABI_CANNOT_RUN AND NOT ABI_CANNOT_RUN_REASON)
    message(FATAL_ERROR " cmake/abi/${triplet}.cmake: say why in ABI_CANNOT_RUN_REASON")
  endif()
  if(ABI_TOOLCHAIN STREQUAL "debian-cross.cmake" AND NOT ABI_EMULATOR
     AND NOT ABI_CANNOT_RUN STREQUAL "programs")
    message(FATAL_ERROR " cmake/abi/${triplet}.cmake: a cross target without ABI_EMULATOR "
                        "runs nothing: set ABI_CANNOT_RUN programs and why")
  endif()
endmacro()

# The facts of TRIPLET's entry as the script prints them, appended to the
# caller's abi_output (one process writes them all: a process per line would
# take seconds).
function(abi_print triplet fact)
  abi_read_entry(${triplet})
  if(DEFINED PRESET AND NOT ABI_PRESET STREQUAL PRESET)
    return()
  endif()
  set(abi_found ON PARENT_SCOPE)
  if(fact)
    foreach(item IN LISTS ${fact})
      string(APPEND abi_output "${item}\n")
    endforeach()
  else()
    get_cmake_property(variables VARIABLES)
    foreach(variable IN LISTS variables)
      if(variable MATCHES "^ABI_[A-Z0-9_]+$")
        string(APPEND abi_output "${triplet}\t${variable}\t${${variable}}\n")
      endif()
    endforeach()
  endif()
  set(abi_output "${abi_output}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(DEFINED ABI)
    set(triplets ${ABI})
  else()
    file(GLOB triplets RELATIVE ${abi_entries_dir} ${abi_entries_dir}/*.cmake)
    list(TRANSFORM triplets REPLACE "\\.cmake$" "")
    list(SORT triplets)
  endif()
  set(abi_found OFF)
  set(abi_output "")
  foreach(triplet IN LISTS triplets)
    abi_print(${triplet} "${FACT}")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${abi_output}")
  if(DEFINED PRESET AND NOT abi_found)
    message(FATAL_ERROR " no entry in cmake/abi/ has the preset '${PRESET}'")
  endif()
  return()
endif()
# A toolchain file reads its entry alone (cmake/toolchains/read-abi-entry.cmake);
# the project checks it against the compiler.
if(ABI_FACTS_READ_ONLY)
  return()
endif()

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

if(NOT PROGNAME_ABI)
  message(FATAL_ERROR " the compiler names no target triplet: name the ABI with "
                      "set(PROGNAME_ABI <triplet>) in the toolchain file")
endif()
abi_read_entry(${PROGNAME_ABI})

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
endif()
if(ABI_CANNOT_RUN)
  message(STATUS "${PROGNAME_ABI}: ${ABI_CANNOT_RUN} not run: ${ABI_CANNOT_RUN_REASON}")
endif()
