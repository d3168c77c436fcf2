/* SPDX-License-Identifier: MIT */
/*
 * Reports through the C library's warnx before and after setting its name
 * from argv[1]: the second report must carry the name set.
 */
#include <err.h>
#include <progname.h>

int main(int argc, char *argv[]) {
  if (argc < 2) return 2;
  warnx("before");
  setprogname(argv[1]);
  warnx("after");
  return 0;
}
