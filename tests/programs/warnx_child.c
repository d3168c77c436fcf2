/* SPDX-License-Identifier: MIT */
/* Sets its name from argv[1] and reports through the C library's warnx. */
#include <err.h>
#include <progname.h>

int main(int argc, char *argv[]) {
  if (argc < 2) return 2;
  setprogname(argv[1]);
  warnx("reporting");
  return 0;
}
