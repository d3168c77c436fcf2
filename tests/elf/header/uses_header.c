/* SPDX-License-Identifier: MIT */
/*
 * A caller of the public header, compiled as C and as C++ in each language
 * mode with warnings as errors.
 */
#include <progname.h>

/* The declarations have the types callers rely on. */
static void (*const set_name)(const char *) = setprogname;
static const char *(*const get_name)(void) = getprogname;

int main(void) {
  static const char path[] = "/usr/bin/probe";
  set_name(path);
  return get_name()[0] == 'p' ? 0 : 1;
}
