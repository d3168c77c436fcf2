/* SPDX-License-Identifier: MIT */
/*
 * A program of another project: it knows the library only through the
 * installed header and package files.
 */
#include <err.h>
#include <progname.h>
#include <stdio.h>

#include "progname_edge_table.h" /* test data only: the edge table */

int main(void) {
  static const char path[] = "/opt/consumer/bin/named-by-consumer";

  printf("%s\n", getprogname());
  setprogname(path);
  if (getprogname() != path + 18) return 1;
  printf("%s\n", getprogname());
  fflush(stdout);
  warnx("linked");
  return progname_edge_table_failures() == 0 ? 0 : 3;
}
