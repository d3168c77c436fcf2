// SPDX-License-Identifier: MIT
#include <progname.h>

#include "libc_symbols.h"

LIBC_PUBLIC void setprogname(const char *progname) {
  const char *tmpn = _libc_strrchr(progname, '/');
  const char *name = tmpn != nullptr ? tmpn + 1 : progname;
  // One release store of the final pointer: a thread that loads the name
  // with acquire ordering sees the whole string, never an interim value.
  __atomic_store_n(&__progname, name, __ATOMIC_RELEASE);
}
