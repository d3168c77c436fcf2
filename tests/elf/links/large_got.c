/* SPDX-License-Identifier: MIT */
/*
 * A program whose GOT is large: large_got_sum reads every variable of a
 * shared library through it (large_got.sh generates both). The library's
 * objects, linked after that code, get GOT entries far from its start.
 */
#include <stdio.h>
#include <progname.h>

long large_got_sum(void);

int main(void) {
  setprogname("/large/got/program");
  printf("%s %ld\n", getprogname(), large_got_sum());
  return 0;
}
