/* SPDX-License-Identifier: MIT */
/*
 * The program's own copy of both functions, built only where the build
 * system's probe finds none. Its name variable is global so that nm shows
 * whether this copy was linked.
 */
#include <string.h>

#include "progname.h"

const char *bsdname_fallback_name = "bsdname";

const char *getprogname(void) { return bsdname_fallback_name; }

void setprogname(const char *path) {
  const char *slash = strrchr(path, '/');
  bsdname_fallback_name = slash != NULL ? slash + 1 : path;
}
