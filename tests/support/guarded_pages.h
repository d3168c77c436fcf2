/* SPDX-License-Identifier: MIT */
/*
 * Accessible pages with inaccessible memory on either side, for C and C++
 * tests: a read before the first accessible byte or past the last faults.
 *
 * A search that wrongly assumes pages larger than the machine's own passes
 * wherever the guard happens to sit at a multiple of the page size it
 * assumed, so a test places the pages at every position within the largest
 * page any target uses: guarded_pages_positions() positions, the end of the
 * accessible pages at position * page_size modulo GUARDED_PAGES_SPAN.
 */
#ifndef GUARDED_PAGES_H
#define GUARDED_PAGES_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

/* The largest page size of any target (64 KiB: AArch64 and 64-bit PowerPC
 * kernels may use it). */
#define GUARDED_PAGES_SPAN ((size_t)64 * 1024)

struct guarded_pages {
  char *begin; /* the first accessible byte: a page boundary */
  char *end;   /* one past the last: a page boundary */
  size_t page_size;
  char *map;       /* the whole mapping, inaccessible but for [begin, end) */
  size_t map_size;
};

static inline size_t guarded_pages_page_size(void) { return (size_t)sysconf(_SC_PAGESIZE); }

/* The positions a page can take within GUARDED_PAGES_SPAN. */
static inline size_t guarded_pages_positions(void) {
  const size_t page = guarded_pages_page_size();
  return page < GUARDED_PAGES_SPAN ? GUARDED_PAGES_SPAN / page : 1;
}

/* Maps `pages` accessible pages whose end, the start of the guard after
 * them, is at page `position` of a GUARDED_PAGES_SPAN-aligned span (modulo
 * guarded_pages_positions()); exits on failure. */
static inline struct guarded_pages guarded_pages_map_at(size_t pages, size_t position) {
  struct guarded_pages g;
  g.page_size = guarded_pages_page_size();
  const size_t span = g.page_size < GUARDED_PAGES_SPAN ? GUARDED_PAGES_SPAN : g.page_size;
  g.map_size = (pages + 2) * g.page_size + span;
  g.map = (char *)mmap(NULL, g.map_size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (g.map == (char *)MAP_FAILED) {
    perror("guarded_pages_map_at: mmap");
    exit(2);
  }
  /* The first address past a leading guard page that sits at the wanted
   * position of a span. */
  const uintptr_t earliest = (uintptr_t)g.map + (pages + 1) * g.page_size;
  const uintptr_t offset = (position % (span / g.page_size)) * g.page_size;
  uintptr_t end = (earliest - offset + span - 1) / span * span + offset;
  g.end = (char *)end;
  g.begin = g.end - pages * g.page_size;
  if (mprotect(g.begin, pages * g.page_size, PROT_READ | PROT_WRITE) != 0) {
    perror("guarded_pages_map_at: mprotect");
    exit(2);
  }
  return g;
}

/* The same at the first position. */
static inline struct guarded_pages guarded_pages_map(size_t pages) {
  return guarded_pages_map_at(pages, 0);
}

static inline void guarded_pages_unmap(struct guarded_pages *g) {
  munmap(g->map, g->map_size);
  g->map = g->begin = g->end = NULL;
}

/* Makes the accessible pages read-only, or writable again; exits on
 * failure. */
static inline void guarded_pages_set_read_only(const struct guarded_pages *g, int read_only) {
  if (mprotect(g->begin, (size_t)(g->end - g->begin),
               read_only ? PROT_READ : PROT_READ | PROT_WRITE) != 0) {
    perror("guarded_pages_set_read_only");
    exit(2);
  }
}

/* Copies size bytes so that the last one is the last accessible byte. */
static inline char *guarded_pages_place_at_end(const struct guarded_pages *g, const void *bytes,
                                               size_t size) {
  char *at = g->end - size;
  memcpy(at, bytes, size);
  return at;
}

/* Copies size bytes to offset bytes after the first accessible byte. */
static inline char *guarded_pages_place_at_start(const struct guarded_pages *g,
                                                 const void *bytes, size_t size, size_t offset) {
  char *at = g->begin + offset;
  memcpy(at, bytes, size);
  return at;
}

#ifdef __cplusplus
/* One accessible page between guards, unmapped with its owner. */
class GuardedBuffer {
 public:
  explicit GuardedBuffer(size_t position = 0) : pages_(guarded_pages_map_at(1, position)) {}
  ~GuardedBuffer() { guarded_pages_unmap(&pages_); }
  GuardedBuffer(const GuardedBuffer &) = delete;
  GuardedBuffer &operator=(const GuardedBuffer &) = delete;

  size_t page_size() const { return pages_.page_size; }
  char *place_at_end(const void *bytes, size_t size) {
    return guarded_pages_place_at_end(&pages_, bytes, size);
  }
  char *place_at_start(const void *bytes, size_t size, size_t offset) {
    return guarded_pages_place_at_start(&pages_, bytes, size, offset);
  }
  void set_read_only(bool read_only) { guarded_pages_set_read_only(&pages_, read_only); }

 private:
  struct guarded_pages pages_;
};
#endif

#endif
