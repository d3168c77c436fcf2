# SPDX-License-Identifier: MIT
# Compiler settings for the project's own code, as interface targets so that
# third-party code built alongside (GoogleTest) keeps its own.

# The compilers the library is built and tested with: GCC from 12, Clang
# from 14. A preset that names one (PROGNAME_COMPILER, CMake's compiler id)
# must get it, not whatever CC and CXX said when the cache was made.
set(PROGNAME_COMPILER "" CACHE STRING "CMake's id of the compiler the build must use, or empty")
set(oldest_GNU 12)
set(oldest_Clang 14)
foreach(language C CXX)
  set(id ${CMAKE_${language}_COMPILER_ID})
  set(version ${CMAKE_${language}_COMPILER_VERSION})
  if(NOT DEFINED oldest_${id})
    message(FATAL_ERROR " ${CMAKE_${language}_COMPILER} is ${id} ${version}: the library is built with GCC or Clang")
  elseif(version VERSION_LESS oldest_${id})
    message(FATAL_ERROR " ${CMAKE_${language}_COMPILER} is ${id} ${version}, older than ${id} ${oldest_${id}}, the oldest the library is tested with")
  elseif(PROGNAME_COMPILER AND NOT id STREQUAL PROGNAME_COMPILER)
    message(FATAL_ERROR " ${CMAKE_${language}_COMPILER} is ${id}, the build asks for ${PROGNAME_COMPILER} (PROGNAME_COMPILER)")
  endif()
endforeach()
message(STATUS "Compilers: C ${CMAKE_C_COMPILER_ID} ${CMAKE_C_COMPILER_VERSION} (${CMAKE_C_COMPILER}), "
               "C++ ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} (${CMAKE_CXX_COMPILER})")

# Valgrind 3.19 (Debian 12's) cannot read the DWARF 5 forms Clang writes by
# default; GoogleTest's objects are read too, so this is for the whole build.
if(CMAKE_C_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-fdebug-default-version=4)
endif()

# Everything the project compiles: warnings.
add_library(progname_warnings INTERFACE)
target_compile_options(progname_warnings INTERFACE -Wall -Wextra
  $<$<BOOL:${PROGNAME_WERROR}>:-Werror>)

# The library itself: C++ with no run-time support of its own. Nothing is
# exported unless marked so (libc_symbols.h); the compiler may not turn code
# into calls of public string functions, which would bypass the hidden
# internal names.
add_library(progname_libc_flags INTERFACE)
target_link_libraries(progname_libc_flags INTERFACE progname_warnings)
target_compile_options(progname_libc_flags INTERFACE
  -fvisibility=hidden
  -fno-exceptions -fno-rtti -fno-threadsafe-statics
  -fno-builtin
  $<$<CXX_COMPILER_ID:GNU>:-fno-tree-loop-distribute-patterns>)
# No link-time optimization, whatever the distribution's flags say: the
# binding (weak entry points, each calling the hidden search, not inlining
# it) is made per object, and LTO would make it again across the whole link.
target_compile_options(progname_libc_flags INTERFACE -fno-lto)

# The archive's objects join programs whose GOT may be of any size, so they
# use the GOT model without a size limit, also where the build's own flags
# say -fpic.
target_compile_options(progname_libc_flags INTERFACE -fPIC)

# Whether the build's flags optimize: a distribution's come from the
# environment (dpkg-buildflags; -O0 with DEB_BUILD_OPTIONS=noopt), the
# presets' from the build type.
# These probes decide how the library is built rather than find faults, so
# each says what it decided instead of CMake's "Success" or "Failed".
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_QUIET ON)
if(CMAKE_BUILD_TYPE)
  set(CMAKE_TRY_COMPILE_CONFIGURATION ${CMAKE_BUILD_TYPE})
endif()
check_cxx_source_compiles([[
#ifndef __OPTIMIZE__
#error the build does not optimize
#endif
int main() { return 0; }]] PROGNAME_OPTIMIZED)
if(PROGNAME_OPTIMIZED)
  message(STATUS "Optimized: yes, the build's flags optimize")
else()
  message(STATUS "Optimized: no, the build's flags do not optimize (a build type or -O sets that)")
endif()

# setprogname publishes the name with one atomic store, and getprogname
# reads it with one load: a compiler without lock-free atomics of pointer
# size for the target (Clang 14 for m68k) would make them calls to
# libatomic, which the library does not link.
check_cxx_source_compiles([[
static_assert(__atomic_always_lock_free(sizeof(void *), 0));
const char *name;
int main() {
  const char *const empty = "";
  __atomic_store_n(&name, empty, __ATOMIC_RELEASE);
  return __atomic_load_n(&name, __ATOMIC_ACQUIRE) == nullptr;
}]] PROGNAME_LOCK_FREE_POINTERS)
if(NOT PROGNAME_LOCK_FREE_POINTERS)
  message(FATAL_ERROR " ${CMAKE_CXX_COMPILER} (${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}) "
                      "has no lock-free pointer-sized atomics for ${PROGNAME_ABI}: they would be libatomic calls")
endif()

# Hardening a distribution would build the library with. Fortification needs
# the optimizer (glibc warns without it), so unoptimized builds go without.
# GCC has no stack protector on some targets (alpha, hppa) and only warns
# that it ignores the flag; tests/elf/hardening follows PROGNAME_STACK_PROTECTOR.
# A level the distribution's flags set (Fedora's 3) is kept.
set(CMAKE_REQUIRED_FLAGS "-fstack-protector-strong -Werror")
check_cxx_source_compiles("int main() { return 0; }" PROGNAME_STACK_PROTECTOR)
unset(CMAKE_REQUIRED_FLAGS)
check_cxx_source_compiles([[
#ifndef _FORTIFY_SOURCE
#error the flags do not fortify
#endif
int main() { return 0; }]] PROGNAME_FLAGS_FORTIFY)
if(PROGNAME_STACK_PROTECTOR)
  set(protector "-fstack-protector-strong")
else()
  set(protector "no stack protector, which the compiler lacks for ${PROGNAME_ABI}")
endif()
if(PROGNAME_FLAGS_FORTIFY)
  set(fortify "the flags' own _FORTIFY_SOURCE")
elseif(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(fortify "_FORTIFY_SOURCE=2")
else()
  set(fortify "no fortification, which needs an optimizing build type")
endif()
message(STATUS "Hardening: ${protector}; ${fortify}")
unset(CMAKE_REQUIRED_QUIET)
add_library(progname_hardening INTERFACE)
target_compile_options(progname_hardening INTERFACE
  $<$<BOOL:${PROGNAME_STACK_PROTECTOR}>:-fstack-protector-strong>
  "$<$<AND:$<CONFIG:Release,RelWithDebInfo,MinSizeRel>,$<NOT:$<BOOL:${PROGNAME_FLAGS_FORTIFY}>>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
target_link_libraries(progname_libc_flags INTERFACE progname_hardening)

# How the shared library links: relocations resolved at load and then made
# read-only, no executable stack, no text relocations, and any symbol left
# undefined is a link error rather than a failure at load time.
add_library(progname_shared_library_flags INTERFACE)
target_link_options(progname_shared_library_flags INTERFACE
  -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack -Wl,-z,text -Wl,-z,defs)

# Sanitized builds (presets host-asan, host-tsan) instrument everything the
# build compiles, GoogleTest and the library included, so a report points at
# the code at fault rather than at an uninstrumented caller.
set(PROGNAME_SANITIZE "" CACHE STRING
    "Sanitizers for the whole build, as for -fsanitize= (empty: none)")
if(PROGNAME_SANITIZE)
  if(NOT PROGNAME_CXX_RUNTIME)
    message(FATAL_ERROR " PROGNAME_SANITIZE needs sanitizer runtimes, which this C library lacks")
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR " PROGNAME_SANITIZE names GCC's sanitizer runtimes; use GCC")
  endif()
  add_compile_options(-fsanitize=${PROGNAME_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${PROGNAME_SANITIZE})
  # The shared library links with -nodefaultlibs, which also drops the
  # runtimes -fsanitize would add; with -z defs they must be named.
  set(runtime_of_address asan)
  set(runtime_of_undefined ubsan)
  set(runtime_of_thread tsan)
  set(runtime_of_leak lsan)
  string(REPLACE "," ";" sanitizers "${PROGNAME_SANITIZE}")
  foreach(sanitizer IN LISTS sanitizers)
    if(NOT DEFINED runtime_of_${sanitizer})
      message(FATAL_ERROR " no runtime known for -fsanitize=${sanitizer}")
    endif()
    target_link_libraries(progname_shared_library_flags INTERFACE ${runtime_of_${sanitizer}})
  endforeach()
endif()

# CMake gives a program linked as C the C++ compiler's own libraries
# (-lstdc++ -lm) whenever an archive it links has C++ objects. The library's
# C++ needs no C++ runtime, so a C program that links its archive gets none.
set(CMAKE_CXX_IMPLICIT_LINK_LIBRARIES "")
