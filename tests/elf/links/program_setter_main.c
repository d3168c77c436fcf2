/* SPDX-License-Identifier: MIT */
/*
 * Calls setprogname from a file of its own, so the linker decides which
 * definition the call reaches: it must be the program's.
 */
#define _GNU_SOURCE
#include <progname.h>

#include <stdio.h>

#ifdef SHARED_LINK
#include <dlfcn.h>
#endif

extern int program_setter_calls;
extern const char *__progname;

int main(void) {
  const char *before = __progname;
  setprogname("/opt/library-setter/tool");
  if (program_setter_calls != 1 || __progname != before) {
    fprintf(stderr, "the program's setter ran %d times; the name is \"%s\"\n",
            program_setter_calls, __progname);
    return 1;
  }
#ifdef SHARED_LINK
  /* Any module's reference binds to the program's definition, while the
     library's own (loaded after the program) is still there. */
  void *bound = dlsym(RTLD_DEFAULT, "setprogname");
  void *library = dlsym(RTLD_NEXT, "setprogname");
  if (bound != (void *)setprogname || library == NULL || library == bound) {
    fprintf(stderr, "setprogname binds to %p, the library's is %p, the program's %p\n",
            bound, library, (void *)setprogname);
    return 1;
  }
#endif
  puts("the program's setprogname ran");
  return 0;
}
