/* SPDX-License-Identifier: MIT */
/*
 * Runs the edge table through setprogname from C, each case on an allocated
 * copy of its own (so a read past the argument is caught), and reports each
 * failure on stderr. The name in force before is set again after each case,
 * so no copy is freed while the name still points into it. Returns the
 * number of cases that failed.
 */
#ifndef PROGNAME_EDGE_TABLE_H
#define PROGNAME_EDGE_TABLE_H

#include <progname.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "progname_cases.h"

static size_t progname_edge_table_failures(void) {
  const char *name_before = getprogname();
  size_t failed = 0;
  for (size_t i = 0; i < PROGNAME_CASE_COUNT; ++i) {
    const struct progname_case *c = &progname_cases[i];
    size_t size = strlen(c->argument) + 1;
    char *argument = malloc(size);
    if (argument == NULL) return PROGNAME_CASE_COUNT;
    memcpy(argument, c->argument, size);

    setprogname(argument);
    if (__progname != argument + c->name_offset || getprogname() != __progname) {
      ++failed;
      fprintf(stderr, "case %zu (\"%s\"): name at offset %td, expected %zu\n", i,
              c->argument, __progname - argument, c->name_offset);
    }
    setprogname(name_before);
    free(argument);
  }
  return failed;
}

#endif
