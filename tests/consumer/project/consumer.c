/*
 * A program of another project: it knows the library only through the
 * installed header and package files.
 */
#include <err.h>
#include <progname.h>
#include <stdio.h>

int main(void) {
  static const char path[] = "/opt/consumer/bin/named-by-consumer";

  printf("%s\n", getprogname());
  setprogname(path);
  if (getprogname() != path + 18) return 1;
  printf("%s\n", getprogname());
  fflush(stdout);
  warnx("linked");
  return 0;
}
