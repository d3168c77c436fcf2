// SPDX-License-Identifier: MIT
#include <progname.h>

#include "libc_symbols.h"

LIBC_PUBLIC const char *getprogname(void) {
  // Acquire pairs with setprogname's release store: the characters of the
  // name read through this pointer are the ones its setter published.
  return __atomic_load_n(&__progname, __ATOMIC_ACQUIRE);
}
