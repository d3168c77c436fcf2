/* SPDX-License-Identifier: MIT */
/*
 * A BSD program's use: <stdlib.h> alone declares both functions once the
 * library's stdlib include directory comes first.
 */
#include <stdlib.h>

int main(int argc, char **argv) {
  (void)argc;
  setprogname(argv[0]);
  return *getprogname() != '\0' ? EXIT_SUCCESS : EXIT_FAILURE;
}
