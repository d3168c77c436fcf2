/* SPDX-License-Identifier: MIT */
/*
 * Prints the name it started with, the name setprogname gives it, and
 * whether the shared library was loaded; warnx then prints the new name.
 */
#define _GNU_SOURCE
#include <err.h>
#include <link.h>
#include <progname.h>
#include <stdio.h>
#include <string.h>

static int is_libprogname(struct dl_phdr_info *info, size_t size, void *data) {
  const char *slash = strrchr(info->dlpi_name, '/');
  (void)size;
  (void)data;
  return slash != NULL && strcmp(slash, "/libprogname.so.1") == 0;
}

int main(void) {
  static const char path[] = "/usr/libexec/autopkgtest/renamed";

  printf("%s\n", getprogname());
  setprogname(path);
  if (getprogname() != strrchr(path, '/') + 1) return 1;
  printf("%s\n", getprogname());
  printf("%s\n", dl_iterate_phdr(is_libprogname, NULL) ? "shared" : "static");
  fflush(stdout);
  warnx("linked");
  return 0;
}
