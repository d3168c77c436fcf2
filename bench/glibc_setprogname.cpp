// SPDX-License-Identifier: MIT
#include <string.h>

#include "references.h"

extern "C" __attribute__((visibility("default"))) const char *__progname;

extern "C" __attribute__((noinline)) void glibc_setprogname(const char *progname) {
  const char *slash = strrchr(progname, '/');
  const char *name = slash != nullptr ? slash + 1 : progname;
  __atomic_store_n(&__progname, name, __ATOMIC_RELEASE);
}
