/* SPDX-License-Identifier: MIT */
/* The byte loop every string-search test compares against (C and C++). */
#ifndef STRRCHR_MODEL_H
#define STRRCHR_MODEL_H

static inline const char *model_strrchr(const char *s, int c) {
  const char ch = (char)c;
  const char *last = 0;
  for (;; ++s) {
    if (*s == ch) last = s;
    if (*s == '\0') return last;
  }
}

#endif
