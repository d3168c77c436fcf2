/*
 * The edge table from C, through the public header only, linked against the
 * static archive and against the shared library as a user program would be.
 */
#include <progname.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "progname_cases.h"

int main(void) {
  size_t passed = 0, failed = 0;

  for (size_t i = 0; i < PROGNAME_CASE_COUNT; ++i) {
    const struct progname_case *c = &progname_cases[i];
    size_t size = strlen(c->argument) + 1;
    char *argument = malloc(size);
    if (argument == NULL) return 2;
    memcpy(argument, c->argument, size);

    setprogname(argument);
    if (__progname == argument + c->name_offset) {
      ++passed;
    } else {
      ++failed;
      fprintf(stderr, "case %zu (\"%s\"): name at offset %td, expected %zu\n", i,
              c->argument, __progname - argument, c->name_offset);
    }
    /* Each argument stays allocated: the name points into it. */
  }
  printf("%zu passed, %zu failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
