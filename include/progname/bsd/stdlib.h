/* SPDX-License-Identifier: MIT */
/*
 * stdlib.h - the C library's <stdlib.h>, declaring setprogname and
 * getprogname too, as BSD programs expect. Its directory comes first in the
 * include path of pkg-config's libprogname-stdlib and CMake's
 * progname::stdlib; it has no include guard of its own, so each inclusion
 * reaches the C library's header as a plain one would.
 */
/* #include_next is an extension that -Wpedantic would report to the program. */
#pragma GCC system_header
#include_next <stdlib.h>
#include "../../progname.h"
