/* SPDX-License-Identifier: MIT */
/*
 * The edge table from C, through the public header only, linked against the
 * static archive and against the shared library as a user program would be.
 */
#include <stdio.h>

#include "progname_edge_table.h"

int main(void) {
  size_t failed = progname_edge_table_failures();
  printf("%zu passed, %zu failed\n", PROGNAME_CASE_COUNT - failed, failed);
  return failed == 0 ? 0 : 1;
}
