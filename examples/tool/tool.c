/* SPDX-License-Identifier: MIT */
#include <err.h>
#include <progname.h>
#include <stdio.h>

#if PROGNAME_VERSION_MAJOR < 1
#error libprogname 1.0 or later is needed
#endif

int main(void) {
  printf("started as %s\n", getprogname());
  /* The name becomes a pointer to "tool-helper" inside this literal, whose static storage keeps it
     valid. */
  setprogname("/usr/libexec/tool-helper");
  warnx("now %s", getprogname());
  return 0;
}
