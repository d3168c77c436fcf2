# Compiler settings for the project's own code, as interface targets so that
# third-party code built alongside (GoogleTest) keeps its own.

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
