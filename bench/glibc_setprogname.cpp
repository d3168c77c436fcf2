// SPDX-License-Identifier: MIT
#include <string.h>

#include "references.h"

extern "C" __attribute__((visibility("default"))) const char *__progname;

extern "C" __attribute__((noinline)) void glibc_setprogname(const char *progname) {
  const char *slash = strrchr(progname, '/');
  const char *name = slash != nullptr ? slash + 1 : progname;
#if defined(__hppa__)
  // setprogname's store on hppa, where GCC's atomic store is a call to
  // libgcc: the release fence and one aligned word store.
  __atomic_thread_fence(__ATOMIC_RELEASE);
  *static_cast<const char *volatile *>(&__progname) = name;
#else
  __atomic_store_n(&__progname, name, __ATOMIC_RELEASE);
#endif
}
