# SPDX-License-Identifier: MIT
# x86-64 with musl in place of glibc: Debian's musl-gcc for C, and g++ with
# the same specs file (musl's headers, start files and C library only) for
# the library's C++, which needs no C++ runtime. Programs run natively,
# through musl's dynamic linker.
set(PROGNAME_ABI x86_64-linux-musl)

set(MUSL_SPECS /usr/lib/x86_64-linux-musl/musl-gcc.specs)
set(CMAKE_C_COMPILER musl-gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_CXX_FLAGS_INIT "-specs=${MUSL_SPECS}")

# Debian ships no C++ runtime built for musl (nor the sanitizer runtimes):
# C++ programs, GoogleTest among them, cannot be linked here.
set(PROGNAME_CXX_RUNTIME OFF)

# The specs file replaces GCC's whole link line, and with it what Debian's
# GCC passes by default; these put that back, so everything links as in the
# host build. --as-needed above all: CMake names the C++ runtime on the link
# line of a C program that links the C++-compiled archive, and it must not
# end up needed.
set(debian_gcc_link_defaults
    "-Wl,--build-id -Wl,--eh-frame-hdr -Wl,--hash-style=gnu -Wl,--as-needed")
set(CMAKE_EXE_LINKER_FLAGS_INIT ${debian_gcc_link_defaults})
set(CMAKE_SHARED_LINKER_FLAGS_INIT ${debian_gcc_link_defaults})
set(CMAKE_MODULE_LINKER_FLAGS_INIT ${debian_gcc_link_defaults})
