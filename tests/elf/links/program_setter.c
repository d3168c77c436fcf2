/* SPDX-License-Identifier: MIT */
/*
 * The program's own setprogname: a strong definition, which takes
 * precedence over the library's weak one wherever both are linked.
 */
#include <progname.h>

int program_setter_calls;

void setprogname(const char *path) {
  (void)path;
  ++program_setter_calls;
}
