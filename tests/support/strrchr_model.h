/* SPDX-License-Identifier: MIT */
// The byte loop every string-search test compares against.
#ifndef STRRCHR_MODEL_H
#define STRRCHR_MODEL_H

inline const char *model_strrchr(const char *s, int c) {
  const char ch = static_cast<char>(c);
  const char *last = nullptr;
  for (;; ++s) {
    if (*s == ch) last = s;
    if (*s == '\0') return last;
  }
}

#endif
