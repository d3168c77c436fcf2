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

/* The values of an int c that stand for the same byte, added to it in
 * 0..255: the search converts c to unsigned char, so each must give the
 * answer c gives (c - 256 is how a negative char reaches it). */
static const int strrchr_encodings[] = {0, -256, 256};
enum { kStrrchrEncodings = sizeof strrchr_encodings / sizeof strrchr_encodings[0] };

#endif
