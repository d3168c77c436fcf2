/*
 * A program of another project: it knows the library only through the
 * installed header and package files.
 */
#include <err.h>
#include <progname.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "progname_cases.h" /* test data only: the edge table */

/* Every case of the edge table, on a copy that stays allocated. */
static int edge_table_holds(void) {
  for (size_t i = 0; i < PROGNAME_CASE_COUNT; ++i) {
    const struct progname_case *c = &progname_cases[i];
    size_t size = strlen(c->argument) + 1;
    char *argument = malloc(size);
    if (argument == NULL) return 0;
    memcpy(argument, c->argument, size);
    setprogname(argument);
    if (__progname != argument + c->name_offset || getprogname() != __progname) {
      fprintf(stderr, "edge case %zu (\"%s\"): name at offset %td, expected %zu\n", i,
              c->argument, __progname - argument, c->name_offset);
      return 0;
    }
  }
  return 1;
}

int main(void) {
  static const char path[] = "/opt/consumer/bin/named-by-consumer";

  printf("%s\n", getprogname());
  setprogname(path);
  if (getprogname() != path + 18) return 1;
  printf("%s\n", getprogname());
  fflush(stdout);
  warnx("linked");
  return edge_table_holds() ? 0 : 3;
}
