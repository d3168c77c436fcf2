// SPDX-License-Identifier: MIT
#include <progname.h>

#include "libc_symbols.h"

namespace {

// One release store of the final pointer: a thread that loads the name with
// acquire ordering sees the whole string, never an interim value.
inline void publish_name(const char **where, const char *name) {
#if defined(__hppa__)
  // GCC makes every atomic store on hppa a call to libgcc's
  // __sync_lock_test_and_set, so that it cannot fall inside the kernel's
  // emulated compare-and-swap of the same word. Nothing compares and swaps
  // the name, so the release fence and one aligned word store (single-copy
  // atomic) are the release store, and the setter calls nothing.
  __atomic_thread_fence(__ATOMIC_RELEASE);
  *static_cast<const char *volatile *>(where) = name;
#else
  __atomic_store_n(where, name, __ATOMIC_RELEASE);
#endif
}

}  // namespace

LIBC_PUBLIC void setprogname(const char *progname) {
  const char *tmpn = _libc_strrchr(progname, '/');
#if defined(__clang__) && defined(__i386__)
  // Clang for 32-bit x86 would keep progname in a saved register across the
  // call, which costs a push, a pop and one more stack adjustment; read back
  // from where it was passed, it takes no register.
  progname = *static_cast<const char *const volatile *>(&progname);
#endif
  publish_name(&__progname, tmpn != nullptr ? tmpn + 1 : progname);
}
