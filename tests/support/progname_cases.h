/* SPDX-License-Identifier: MIT */
/*
 * Arguments and the name each must yield, shared by the C++ and C tests.
 * name_offset is where in the argument the name starts: the tests check
 * pointer identity, not only the characters.
 */
#ifndef PROGNAME_CASES_H
#define PROGNAME_CASES_H

#include <stddef.h>

struct progname_case {
  const char *argument;
  size_t name_offset;
};

static const struct progname_case progname_cases[] = {
    {"/usr/local/bin/tool", 15},
    {"tool", 0},
    {"./tool", 2},
    {"a//b", 3},
    {"dir/tool/", 9},          /* name is empty: the terminating NUL */
    {"/", 1},
    {"", 0},
    {"back\\slash\\tool", 0},  /* only '/' separates components */
    {"C:\\dir/x", 7},
    {"../..", 3},              /* text only: nothing is resolved */
    {"\xc3\xa9t\xc3\xa9/\xaf\x80\xff", 6}, /* bytes above 127, '/' | 0x80 */
    {"\xaf\xaf", 0},
    {"/usr/lib/x86_64-linux-gnu/gcc/x86_64-linux-gnu/12/cc1plus", 50},
};

#define PROGNAME_CASE_COUNT (sizeof progname_cases / sizeof progname_cases[0])

/* Written by the library, defined by the platform's C library. */
#ifdef __cplusplus
extern "C" const char *__progname;
#else
extern const char *__progname;
#endif

#endif
