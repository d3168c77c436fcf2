// SPDX-License-Identifier: MIT
#include "references.h"

// Aligned so that where the linker happens to put the loop, which moves its
// speed by up to 2x on some x86 cores, stays the same from build to build.
extern "C" __attribute__((noinline, aligned(64))) char *byte_loop_strrchr(const char *s, int c) {
  const char ch = static_cast<char>(c);
  const char *last = nullptr;
  for (;; ++s) {
    if (*s == ch) last = s;
    if (*s == '\0') return const_cast<char *>(last);
  }
}
