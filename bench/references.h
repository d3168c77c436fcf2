/* SPDX-License-Identifier: MIT */
// What the library's code is measured against, built with the library's own
// flags so that only the algorithm differs.
#ifndef BENCH_REFERENCES_H
#define BENCH_REFERENCES_H

extern "C" {

// setprogname's shape around the C library's strrchr: the same choice of
// pointer and the same release store to __progname.
void glibc_setprogname(const char *progname);

// The search done the plain way, one byte at a time.
char *byte_loop_strrchr(const char *s, int c);
}

#endif
