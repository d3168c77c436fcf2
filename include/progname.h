/* SPDX-License-Identifier: MIT */
/*
 * progname.h - the name a running program identifies itself by.
 */
#ifndef PROGNAME_H
#define PROGNAME_H

#if defined(__GNUC__) || defined(__clang__)
#define __PROGNAME_NONNULL __attribute__((__nonnull__))
#else
#define __PROGNAME_NONNULL
#endif

#if defined(__cplusplus) && __cplusplus >= 201103L
#define __PROGNAME_NOTHROW noexcept
#elif defined(__cplusplus)
#define __PROGNAME_NOTHROW throw()
#else
#define __PROGNAME_NOTHROW
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Make the program's name the final component of the path (everything after
 * its last slash). The name points into the caller's string, which must stay
 * valid and unchanged for as long as the name is read.
 */
void setprogname(const char *__path) __PROGNAME_NOTHROW __PROGNAME_NONNULL;

/*
 * The program's name: the last one set, or until then whatever the C library
 * set at start-up (with glibc and with musl, the final component of argv[0]).
 */
const char *getprogname(void) __PROGNAME_NOTHROW;

#ifdef __cplusplus
}
#endif

#undef __PROGNAME_NONNULL
#undef __PROGNAME_NOTHROW

#endif /* PROGNAME_H */
