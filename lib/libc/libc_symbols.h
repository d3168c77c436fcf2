/* SPDX-License-Identifier: MIT */
// How this library binds its symbols and marks its functions, in one place.
//
// Every source file declares its entry points and the library-internal names
// it uses through this header; none spells a binding, visibility, inlining or
// sanitizer attribute by hand. The build compiles with -fvisibility=hidden, so anything not
// marked here stays inside the library.
#ifndef LIBC_SYMBOLS_H
#define LIBC_SYMBOLS_H

#if !defined(__ELF__)
#error "this library relies on ELF weak binding and symbol visibility"
#endif

// A public C entry point: weak, so that a strong definition of the same name
// anywhere in a link takes precedence, and default visibility, so that it is
// exported and may be interposed.
#define LIBC_PUBLIC extern "C" __attribute__((weak, visibility("default")))

// A library-internal alias (_libc_ prefix): hidden, so a call through it is
// bound when the library is linked and can never be redirected to a
// function of the public name in the program or in another library.
#define LIBC_INTERNAL extern "C" __attribute__((visibility("hidden")))

// A process-wide variable the library uses but does not define: referenced
// by its default-visibility name, so whichever module of the process defines
// it (the program included) is the one used.
#define LIBC_PROCESS_WIDE extern "C" __attribute__((visibility("default")))

// A helper that must melt into the loop calling it: out of line, the
// constants it takes would travel through memory (and the stack protector
// would follow them).
#define LIBC_ALWAYS_INLINE inline __attribute__((__always_inline__))

// A function that reads whole aligned words or vectors of a string, which
// may extend past its terminator (each definition says why that is sound):
// sanitizers that track object bounds or byte-level races must not
// instrument those reads.
#if defined(__clang__) || __GNUC__ >= 11
#define LIBC_READS_WHOLE_WORDS \
  __attribute__((__no_sanitize__("address", "hwaddress", "thread")))
#else
#define LIBC_READS_WHOLE_WORDS __attribute__((__no_sanitize__("address", "thread")))
#endif

LIBC_INTERNAL char *_libc_strrchr(const char *s, int c);

LIBC_PROCESS_WIDE const char *__progname;

// Library code calls the internal names only; a direct call to the public
// one would be bound at run time to whatever the process provides.
#pragma GCC poison strrchr

#endif
