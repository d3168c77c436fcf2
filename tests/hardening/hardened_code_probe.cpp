// SPDX-License-Identifier: MIT
// Code that hardened compile flags must change: a local array gets a stack
// canary (-fstack-protector-strong), and a copy of unknown length into an
// object of known size becomes a checked copy (_FORTIFY_SOURCE).
#include <cstddef>
#include <cstring>

extern "C" std::size_t progname_probe_copy(const char *source, std::size_t length) {
  char local[16];
  std::memcpy(local, source, length);
  local[sizeof local - 1] = '\0';
  return std::strlen(local);
}
