/* SPDX-License-Identifier: MIT */
/*
 * Sets the program's name from a path and lets the C library's own
 * diagnostics report it.
 *
 *   show_progname [PATH]
 */
#include <err.h>
#include <progname.h>

int main(int argc, char *argv[]) {
  const char *path = argc > 1 ? argv[1] : "/usr/local/bin/example-tool";

  setprogname(path);
  warnx("name set from \"%s\"", path);
  return 0;
}
