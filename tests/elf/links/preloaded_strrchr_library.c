/* SPDX-License-Identifier: MIT */
/*
 * Preloaded into the program: a strrchr that is right for every caller,
 * says so when handed the probe string, and aborts when handed the path the
 * program passes to setprogname.
 */
#include <stdlib.h>
#include <unistd.h>

static int same(const char *a, const char *b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

static void say(int fd, const char *text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  (void)!write(fd, text, length);
}

char *strrchr(const char *s, int c) {
  if (same(s, "/opt/preloaded-strrchr/tool")) {
    say(2, "setprogname called the preloaded strrchr\n");
    abort();
  }
  if (same(s, "probe/x")) say(1, "preloaded strrchr called\n");
  const char *last = NULL;
  for (;; ++s) {
    if (*s == (char)c) last = s;
    if (*s == '\0') return (char *)last;
  }
}
