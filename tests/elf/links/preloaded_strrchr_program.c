/* SPDX-License-Identifier: MIT */
/*
 * Run with a strrchr preloaded: the program's own call reaches it, the
 * setter's search does not.
 */
#include <progname.h>

#include <stdio.h>
#include <string.h>

extern const char *__progname;

int main(void) {
  /* Through a pointer the compiler cannot see through, so the call is made
     and binds to whichever strrchr the process provides. */
  char *(*volatile search)(const char *, int) = strrchr;
  static char probe[] = "probe/x";
  if (search(probe, '/') != probe + 5) return 1;

  static char path[] = "/opt/preloaded-strrchr/tool";
  setprogname(path);
  if (__progname != path + 23) {
    fprintf(stderr, "name at offset %td, expected 23\n", __progname - path);
    return 1;
  }
  puts(__progname);
  return 0;
}
