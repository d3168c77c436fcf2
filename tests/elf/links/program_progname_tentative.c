/* SPDX-License-Identifier: MIT */
/*
 * Declares __progname with a tentative definition, compiled with -fcommon:
 * statically linked, the C library's definition takes its place, so the
 * variable already holds the name the C library's start-up code gave it
 * (its own storage would still be null), and the setter writes it.
 */
#include <progname.h>

#include <stdio.h>
#include <string.h>

const char *__progname;

int main(int argc, char *argv[]) {
  (void)argc;
  const char *slash = strrchr(argv[0], '/');
  const char *startup_name = slash != NULL ? slash + 1 : argv[0];
  if (__progname == NULL || strcmp(__progname, startup_name) != 0) {
    fprintf(stderr, "__progname is \"%s\", not the start-up name \"%s\"\n",
            __progname != NULL ? __progname : "(null)", startup_name);
    return 1;
  }

  static const char path[] = "/opt/own-progname/tool";
  setprogname(path);
  if (__progname != path + 18) {
    fprintf(stderr, "__progname is \"%s\", expected the setter's name\n", __progname);
    return 1;
  }
  puts(__progname);
  return 0;
}
