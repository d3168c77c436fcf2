/* SPDX-License-Identifier: MIT */
/*
 * Accessible pages with an inaccessible page on either side, for plain C
 * tests: a read before the first accessible byte or past the last faults.
 */
#ifndef GUARDED_PAGES_H
#define GUARDED_PAGES_H

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

struct guarded_pages {
  char *begin; /* the first accessible byte: a page boundary */
  char *end;   /* one past the last: a page boundary */
  size_t page_size;
};

/* Maps `pages` accessible pages between two guard pages; exits on failure. */
static struct guarded_pages guarded_pages_map(size_t pages) {
  struct guarded_pages g;
  g.page_size = (size_t)sysconf(_SC_PAGESIZE);
  char *map = mmap(NULL, (pages + 2) * g.page_size, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED || mprotect(map, g.page_size, PROT_NONE) != 0 ||
      mprotect(map + (pages + 1) * g.page_size, g.page_size, PROT_NONE) != 0) {
    perror("guarded_pages_map");
    exit(2);
  }
  g.begin = map + g.page_size;
  g.end = g.begin + pages * g.page_size;
  return g;
}

#endif
