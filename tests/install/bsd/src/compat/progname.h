/* SPDX-License-Identifier: MIT */
/* Declarations for the program's own copy, where the system has none. */
#if !defined(HAVE_SETPROGNAME) || !defined(HAVE_GETPROGNAME)
const char *getprogname(void);
void setprogname(const char *);
#endif
