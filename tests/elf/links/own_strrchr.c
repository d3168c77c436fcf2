/* SPDX-License-Identifier: MIT */
/*
 * Defines the process's strrchr: right for every caller, except that it
 * aborts when handed the string this program passes to setprogname, which
 * the setter must search with the library's own hidden routine.
 */
#include <progname.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

extern const char *__progname;

static char path[] = "/opt/own-strrchr/tool";
static int calls;

char *strrchr(const char *s, int c) {
  uintptr_t at = (uintptr_t)s, start = (uintptr_t)path;
  if (at - start < sizeof path) {
    static const char message[] = "setprogname called the program's strrchr\n";
    (void)!write(2, message, sizeof message - 1);
    abort();
  }
  ++calls;
  const char *last = NULL;
  for (;; ++s) {
    if (*s == (char)c) last = s;
    if (*s == '\0') return (char *)last;
  }
}

int main(void) {
  /* A call the compiler cannot fold or inline: whatever a reference to
     strrchr binds to in this link, this definition must be it. (Statically
     linked, the C library's start-up code may have called it already.) */
  char *(*volatile search)(const char *, int) = strrchr;
  static char probe[] = "probe/x";
  int calls_before = calls;
  if (search(probe, '/') != probe + 5 || calls != calls_before + 1) {
    fputs("a strrchr reference does not reach the program's definition\n", stderr);
    return 1;
  }

  setprogname(path);
  if (__progname != path + 17) {
    fprintf(stderr, "name at offset %td, expected 17\n", __progname - path);
    return 1;
  }
  puts(__progname);
  return 0;
}
