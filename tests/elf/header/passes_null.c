/* SPDX-License-Identifier: MIT */
/* Must not compile with warnings as errors: the parameter is non-null. */
#include <progname.h>

void name_from_nothing(void) { setprogname((const char *)0); }
