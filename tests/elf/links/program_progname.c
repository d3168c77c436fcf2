/* SPDX-License-Identifier: MIT */
/*
 * Defines __progname itself. Dynamically linked, the program's variable
 * takes the place of the C library's for the whole process, so it is the
 * one the setter writes.
 */
#include <progname.h>

#include <stdio.h>

const char *__progname = "initial";

int main(void) {
  static const char path[] = "/opt/own-progname/tool";
  setprogname(path);
  if (__progname != path + 18) {
    fprintf(stderr, "the program's __progname is \"%s\", expected the setter's name\n",
            __progname);
    return 1;
  }
  puts(__progname);
  return 0;
}
