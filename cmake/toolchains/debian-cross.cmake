# SPDX-License-Identifier: MIT
# Debian's cross toolchain for one ABI, with the target's programs run under
# QEMU user-mode emulation against the cross C library's sysroot. The ABI is
# the name this file is reached by: each cmake/toolchains/<triplet>.cmake is
# a link to it (or -DPROGNAME_ABI=<triplet>). What differs per ABI is in its
# entry, cmake/abi/<triplet>.cmake.
#
# The compilers are the cross GCC (<triplet>-gcc), or a Clang named in CC and
# CXX, which then builds for the target with the same binutils and C library.

# Stops configure with one line (the leading space keeps CMake from
# wrapping it). The build tool is looked for first: a toolchain file that
# stops leaves it unfound, and CMake would add that as a second error.
function(debian_cross_stop)
  if(NOT CMAKE_MAKE_PROGRAM)
    if(CMAKE_GENERATOR MATCHES "Ninja")
      find_program(CMAKE_MAKE_PROGRAM NAMES ninja-build ninja samu)
    else()
      find_program(CMAKE_MAKE_PROGRAM NAMES gmake make)
    endif()
  endif()
  string(CONCAT text ${ARGN})
  message(FATAL_ERROR " ${text}")
endfunction()

if(NOT PROGNAME_ABI)
  get_filename_component(PROGNAME_ABI ${CMAKE_CURRENT_LIST_FILE} NAME_WLE)
endif()
if(NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/../abi/${PROGNAME_ABI}.cmake OR NOT PROGNAME_ABI MATCHES "-")
  debian_cross_stop("no ABI facts for '${PROGNAME_ABI}': a cross build names its ABI "
                    "(-DPROGNAME_ABI=<triplet>, cmake/abi/<triplet>.cmake)")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/read-abi-entry.cmake)
set(triplet ${ABI_TOOLCHAIN_TRIPLET})
set(DEBIAN_CROSS_SYSROOT /usr/${triplet})

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${ABI_SYSTEM_PROCESSOR})

set(target_flags ${ABI_TOOLCHAIN_FLAGS})
set(c_only_flags "")
# CC and CXX name a Clang when the build is first configured; the cache keeps
# the choice for later runs (the build's own, without them). Try-compile
# projects have no cache but the same environment.
foreach(variable CC CXX)
  if(NOT DEFINED CACHE{DEBIAN_CROSS_${variable}})
    set(DEBIAN_CROSS_${variable} "$ENV{${variable}}" CACHE STRING
        "${variable} when the build was configured")
  endif()
  set(${variable} "$CACHE{DEBIAN_CROSS_${variable}}")
endforeach()
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
if(CC MATCHES "clang" OR CXX MATCHES "clang")
  if(NOT CC MATCHES "clang" OR NOT CXX MATCHES "clang")
    debian_cross_stop("CC='${CC}' CXX='${CXX}': a cross build takes a Clang for both or neither")
  endif()
  set(CMAKE_C_COMPILER ${CC})
  set(CMAKE_CXX_COMPILER ${CXX})
  # In the flags rather than CMAKE_<LANG>_COMPILER_TARGET, so that the tests'
  # own compiler calls, which take the build's flags, build for the target too.
  list(PREPEND target_flags --target=${triplet})
  # Clang's driver also searches the host's /usr/include and, for MIPS,
  # GCC's own headers, whose stdatomic.h Clang cannot compile (its own
  # defers to it). C sees what the cross GCC gives it: Clang's headers,
  # then the target's C library.
  # The flags reach the links too, where Clang warns that -nostdlibinc is
  # unused: a project that builds with -Werror must still link.
  set(c_only_flags -nostdlibinc -idirafter ${DEBIAN_CROSS_SYSROOT}/include
      -Wno-unused-command-line-argument)
  # The GNU tools read the files: what the checks expect is what they print.
  foreach(tool AR RANLIB NM READELF OBJDUMP OBJCOPY STRIP)
    string(TOLOWER ${tool} name)
    set(CMAKE_${tool} /usr/bin/${triplet}-${name} CACHE FILEPATH "")
  endforeach()
  set(CMAKE_LINKER /usr/bin/${triplet}-ld CACHE FILEPATH "")
  get_property(in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
  if(NOT in_try_compile)
    execute_process(COMMAND ${CMAKE_C_COMPILER} ${target_flags} -E -x c /dev/null
                    OUTPUT_QUIET ERROR_VARIABLE backend_error RESULT_VARIABLE backend_status)
    if(NOT backend_status EQUAL 0)
      string(REGEX REPLACE "\n.*" "" backend_error "${backend_error}")
      debian_cross_stop("${CMAKE_C_COMPILER} has no backend for ${PROGNAME_ABI}: ${backend_error}")
    endif()
  endif()
endif()

# Flags a distribution passes (the environment's CFLAGS, CXXFLAGS, or the
# cache's) that cannot build for the target stop here, in one line.
get_property(in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT in_try_compile)
  foreach(language C CXX)
    if(language STREQUAL "C")
      set(given_flags "$ENV{CFLAGS}")
    else()
      set(given_flags "$ENV{CXXFLAGS}")
    endif()
    if(DEFINED CACHE{CMAKE_${language}_FLAGS})
      set(given_flags "$CACHE{CMAKE_${language}_FLAGS}")
    endif()
    separate_arguments(flags UNIX_COMMAND "${given_flags}")
    string(TOLOWER ${language} source_language)
    string(REPLACE "cxx" "c++" source_language ${source_language})
    execute_process(COMMAND ${CMAKE_${language}_COMPILER} ${target_flags} ${flags}
                            -c -x ${source_language} /dev/null -o /dev/null
                    OUTPUT_QUIET ERROR_VARIABLE flags_error RESULT_VARIABLE flags_status)
    if(NOT flags_status EQUAL 0)
      string(REGEX REPLACE "\n.*" "" flags_error "${flags_error}")
      debian_cross_stop("the ${language} flags cannot build for ${PROGNAME_ABI} with "
                        "${CMAKE_${language}_COMPILER}: ${flags_error}")
    endif()
  endforeach()
endif()
list(JOIN target_flags " " target_flags)
list(JOIN c_only_flags " " c_only_flags)
string(STRIP "${target_flags} ${c_only_flags}" CMAKE_C_FLAGS_INIT)
set(CMAKE_CXX_FLAGS_INIT "${target_flags}")
# CMake detects the compiler's ABI with the flags less -Werror and the word
# after it (taken for -Werror's argument): after CFLAGS="... -Werror" that
# would be the first target flag (-m32), and the detected pointer size the
# default multilib's. A second space keeps the target flags whole.
if(target_flags)
  string(PREPEND CMAKE_C_FLAGS_INIT " ")
  string(PREPEND CMAKE_CXX_FLAGS_INIT " ")
endif()

set(DEBIAN_CROSS_LIBDIR ${DEBIAN_CROSS_SYSROOT}/${ABI_TOOLCHAIN_LIBDIR})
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
# A multilib's loader lives in its own directory (sparc's /lib/ld-linux.so.2
# in lib32): QEMU finds it in a root the build makes, whose lib is that one.
if(ABI_EMULATOR)
  set(emulator_root ${DEBIAN_CROSS_SYSROOT})
  if(NOT ABI_TOOLCHAIN_LIBDIR STREQUAL "lib")
    set(emulator_root ${CMAKE_BINARY_DIR}/qemu-root)
    get_property(in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
    if(NOT in_try_compile AND NOT EXISTS ${emulator_root}/lib)
      file(MAKE_DIRECTORY ${emulator_root})
      file(CREATE_LINK ${DEBIAN_CROSS_LIBDIR} ${emulator_root}/lib SYMBOLIC)
    endif()
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ABI_EMULATOR} -L ${emulator_root}
      -E LD_LIBRARY_PATH=${DEBIAN_CROSS_LIBDIR})
endif()
