#include "references.h"

extern "C" __attribute__((noinline)) char *byte_loop_strrchr(const char *s, int c) {
  const char ch = static_cast<char>(c);
  const char *last = nullptr;
  for (;; ++s) {
    if (*s == ch) last = s;
    if (*s == '\0') return const_cast<char *>(last);
  }
}
