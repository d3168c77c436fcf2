/* SPDX-License-Identifier: MIT */
/*
 * A program's own declarations of both functions after the library's, as a
 * BSD program's fallback header writes them: in C and C++ they must agree.
 */
#include REDECLARES_AFTER

const char *getprogname(void);
void setprogname(const char *);

int main(void) {
  static const char path[] = "/usr/bin/probe";
  setprogname(path);
  return *getprogname() == 'p' ? 0 : 1;
}
