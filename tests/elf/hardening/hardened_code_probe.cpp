// SPDX-License-Identifier: MIT
// Code that hardened compile flags must change: a local array gets a stack
// canary (-fstack-protector-strong), and a copy of unknown length into an
// object of known size becomes a checked copy (_FORTIFY_SOURCE). The C
// headers, as the library's own code uses: builds without a C++ runtime have
// no C++ headers either.
#include <stddef.h>
#include <string.h>

extern "C" size_t progname_probe_copy(const char *source, size_t length) {
  char local[16];
  memcpy(local, source, length);
  local[sizeof local - 1] = '\0';
  return strlen(local);
}
