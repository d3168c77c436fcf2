/* SPDX-License-Identifier: MIT */
/*
 * The library-internal names the tests call directly. They are hidden in the
 * library, so tests that use them link the static archive.
 */
#ifndef LIBC_INTERNAL_TEST_H
#define LIBC_INTERNAL_TEST_H

#ifdef __cplusplus
extern "C" {
#endif

char *_libc_strrchr(const char *s, int c);

#ifdef __cplusplus
}
#endif

#endif
