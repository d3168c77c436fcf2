/* SPDX-License-Identifier: MIT */
/*
 * Before anything sets it, the name is the one the C library set at
 * start-up (glibc and musl alike): the final component of argv[0], in the C
 * library's own __progname. Then one name set and read back, so the shared
 * build proves both entry points are exported.
 */
#include <progname.h>

#include <stdio.h>
#include <string.h>

extern const char *__progname;

int main(int argc, char *argv[]) {
  if (argc < 1) return 2;
  const char *slash = strrchr(argv[0], '/');
  const char *expected = slash != NULL ? slash + 1 : argv[0];
  int failed = 0;

  const char *at_start = getprogname();
  if (at_start != __progname || strcmp(at_start, expected) != 0) {
    fprintf(stderr, "at start-up: \"%s\", expected \"%s\" (the C library's own string)\n",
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
