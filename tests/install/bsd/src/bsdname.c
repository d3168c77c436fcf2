/* SPDX-License-Identifier: MIT */
/*
 * A program as written for BSD: <stdlib.h> declares setprogname and
 * getprogname. It takes its name from argv[0], or from its argument, and
 * reports it, then warns so that the C library's diagnostics show theirs.
 */
#ifdef HAVE_CONFIG_H
#include "config.h"
#endif

#include <err.h>
#include <stdio.h>
#include <stdlib.h>

#include "compat/progname.h"

int main(int argc, char *argv[]) {
  setprogname(argc > 1 ? argv[1] : argv[0]);
  printf("%s\n", getprogname());
  warnx("warned");
  return EXIT_SUCCESS;
}
