/* SPDX-License-Identifier: MIT */
// How the concurrency tests read the name: through the library's getter,
// whose acquire load pairs with setprogname's release store.
#ifndef READ_PROGNAME_H
#define READ_PROGNAME_H

#include <progname.h>

inline const char *read_progname() { return getprogname(); }

#endif
