/* SPDX-License-Identifier: MIT */
/*
 * Before anything sets it, the name is the one glibc set at start-up: the
 * final component of argv[0], in glibc's own variable. Then one name set and
 * read back, so the shared build proves both entry points are exported.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <progname.h>

#include <stdio.h>
#include <string.h>

int main(int argc, char *argv[]) {
  if (argc < 1) return 2;
  const char *slash = strrchr(argv[0], '/');
  const char *expected = slash != NULL ? slash + 1 : argv[0];
  int failed = 0;

  const char *at_start = getprogname();
  if (at_start != program_invocation_short_name || strcmp(at_start, expected) != 0) {
    fprintf(stderr, "at start-up: \"%s\", expected \"%s\" (glibc's own string)\n",
            at_start, expected);
    failed = 1;
  }

  static const char path[] = "/opt/bin/renamed";
  setprogname(path);
  if (getprogname() != path + 9) {
    fprintf(stderr, "after setprogname: \"%s\", expected \"renamed\" inside the argument\n",
            getprogname());
    failed = 1;
  }
  return failed;
}
