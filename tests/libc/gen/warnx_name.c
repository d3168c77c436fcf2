/* SPDX-License-Identifier: MIT */
/*
 * Reports through the C library's err family before and after setting its
 * name from argv[1]: every report after the call must carry the name set,
 * err's last of all, on its way out (with status 0, as a run that got
 * there).
 */
#include <err.h>
#include <errno.h>
#include <progname.h>

int main(int argc, char *argv[]) {
  if (argc < 2) return 2;
  warnx("before");
  setprogname(argv[1]);
  warnx("after");
  errno = ENOENT;
  warn("warn");
  errno = ENOENT;
  err(0, "err");
}
