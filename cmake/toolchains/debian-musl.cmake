# SPDX-License-Identifier: MIT
# musl in place of glibc, from Debian's musl-dev: the processor's GCC
# (<triplet>-gcc and -g++) with musl's specs file, as musl-dev's
# <musl-triplet>-gcc wrapper drives it, which gives it musl's headers, start
# files and C library alone; the library's C++ needs no C++ runtime. The
# ABI is the name this file is reached by: each
# cmake/toolchains/<musl-triplet>.cmake is a link to it. Another
# processor's programs run under QEMU user mode, through the loader that
# musl:<arch> installs in the host's /lib.
if(NOT PROGNAME_ABI)
  get_filename_component(PROGNAME_ABI ${CMAKE_CURRENT_LIST_FILE} NAME_WLE)
endif()
if(NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/../abi/${PROGNAME_ABI}.cmake OR NOT PROGNAME_ABI MATCHES "-musl")
  message(FATAL_ERROR " no musl ABI facts for '${PROGNAME_ABI}' (cmake/abi/<triplet>.cmake)")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/read-abi-entry.cmake)

set(musl_libdir /usr/lib/${ABI_MUSL_NAME})
set(MUSL_SPECS ${musl_libdir}/musl-gcc.specs)
if(NOT EXISTS ${MUSL_SPECS})
  message(FATAL_ERROR " no ${MUSL_SPECS}: install musl-dev for ${PROGNAME_ABI} "
                      "(scripts/run-tests.sh installs what the presets need)")
endif()

if(ABI_EMULATOR)
  set(CMAKE_SYSTEM_NAME Linux)
  set(CMAKE_SYSTEM_PROCESSOR ${ABI_SYSTEM_PROCESSOR})
  # The root is the host's: the loader a program names is there, and the
  # loader's own search path file in /etc.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ABI_EMULATOR} -L /)
endif()
set(gnu ${ABI_TOOLCHAIN_TRIPLET})

# The compilers are two small drivers the build writes, <musl triplet>-gcc
# and -g++ in build/<preset>/musl-driver/: the processor's GCC with musl's
# specs file, as musl-dev's own wrapper runs it, and a second specs file
# read after it for what Debian's leaves out. So anything handed the
# compiler alone (a consumer's build system, a user's link in the tests)
# builds for musl as the library does.
#
# What the second file adds. -static-pie: Debian's starts every program
# with Scrt1.o and names the loader whatever the link, which makes a
# dynamic PIE; this gives it what musl's own GCC does, rcrt1.o, which
# relocates the program itself, and no loader. libssp_nonshared: where
# GCC's stack protector calls __stack_chk_fail_local (32-bit x86), a shared
# object must hold it, and musl's C library defines it for itself alone.
# Try-compile projects take the drivers of the build that runs them.
if(NOT DEFINED MUSL_DRIVER_DIR)
  set(MUSL_DRIVER_DIR ${CMAKE_BINARY_DIR}/musl-driver)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MUSL_DRIVER_DIR)
set(driver_specs ${MUSL_DRIVER_DIR}/musl-driver.specs)
list(JOIN ABI_TOOLCHAIN_FLAGS " " toolchain_flags)
get_property(in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT in_try_compile)
  file(WRITE ${driver_specs} "\
%rename link musl_link
%rename libgcc musl_libgcc

*startfile:
%{static-pie:${musl_libdir}/rcrt1.o;!shared:${musl_libdir}/Scrt1.o} \
${musl_libdir}/crti.o crtbeginS.o%s

*link:
%(musl_link) %{static-pie:-static -pie --no-dynamic-linker -z text}

*libgcc:
%(musl_libgcc) %:if-exists(libssp_nonshared.a%s)
")
  foreach(language gcc g++)
    file(WRITE ${MUSL_DRIVER_DIR}/${ABI_MUSL_NAME}-${language} "#!/bin/sh
exec /usr/bin/${gnu}-${language} -specs=${MUSL_SPECS} -specs=${driver_specs} ${toolchain_flags} \"$@\"
")
    file(CHMOD ${MUSL_DRIVER_DIR}/${ABI_MUSL_NAME}-${language}
         PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
  endforeach()
endif()
set(CMAKE_C_COMPILER ${MUSL_DRIVER_DIR}/${ABI_MUSL_NAME}-gcc)
set(CMAKE_CXX_COMPILER ${MUSL_DRIVER_DIR}/${ABI_MUSL_NAME}-g++)
# The GNU tools of that GCC, which the drivers' name does not lead CMake to.
foreach(tool AR RANLIB NM READELF OBJDUMP OBJCOPY STRIP)
  string(TOLOWER ${tool} name)
  set(CMAKE_${tool} /usr/bin/${gnu}-${name} CACHE FILEPATH "")
endforeach()
set(CMAKE_LINKER /usr/bin/${gnu}-ld CACHE FILEPATH "")
# And the archivers for link-time optimized objects (-flto).
set(CMAKE_C_COMPILER_AR /usr/bin/${gnu}-gcc-ar CACHE FILEPATH "")
set(CMAKE_CXX_COMPILER_AR /usr/bin/${gnu}-gcc-ar CACHE FILEPATH "")
set(CMAKE_C_COMPILER_RANLIB /usr/bin/${gnu}-gcc-ranlib CACHE FILEPATH "")
set(CMAKE_CXX_COMPILER_RANLIB /usr/bin/${gnu}-gcc-ranlib CACHE FILEPATH "")

# Debian ships no C++ runtime built for musl (nor the sanitizer runtimes):
# C++ programs, GoogleTest among them, cannot be linked here.
set(PROGNAME_CXX_RUNTIME OFF)

# The specs file replaces GCC's whole link line, and with it what Debian's
# GCC passes the linker by default: these put back those its own specs
# name, so everything links as in the glibc build. --as-needed above all:
# CMake names the C++ runtime on the link line of a C program that links
# the C++-compiled archive, and it must not end up needed.
execute_process(COMMAND /usr/bin/${gnu}-gcc -dumpspecs OUTPUT_VARIABLE gcc_specs
                RESULT_VARIABLE gcc_specs_status ERROR_QUIET)
if(NOT gcc_specs_status EQUAL 0)
  message(FATAL_ERROR " /usr/bin/${gnu}-gcc cannot be run: install the GCC for ${PROGNAME_ABI}")
endif()
set(debian_gcc_link_defaults "")
foreach(option --build-id --eh-frame-hdr --hash-style=gnu --as-needed)
  string(FIND "${gcc_specs}" "${option}" at)
  if(at GREATER -1)
    string(APPEND debian_gcc_link_defaults " -Wl,${option}")
  endif()
endforeach()
string(STRIP "${debian_gcc_link_defaults}" debian_gcc_link_defaults)
set(CMAKE_EXE_LINKER_FLAGS_INIT ${debian_gcc_link_defaults})
set(CMAKE_SHARED_LINKER_FLAGS_INIT ${debian_gcc_link_defaults})
set(CMAKE_MODULE_LINKER_FLAGS_INIT ${debian_gcc_link_defaults})
