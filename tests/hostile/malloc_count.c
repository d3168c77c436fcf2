/* SPDX-License-Identifier: MIT */
/*
 * setprogname allocates nothing. This program replaces malloc, calloc,
 * realloc and free for the whole process with counting wrappers around the C
 * library's own, and no count may move across a setprogname call. It is its
 * own program, not a GoogleTest one, so that nothing else allocates between
 * two readings of the counts.
 */
#include <progname.h>

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "progname_cases.h"

/* glibc's allocator under its own names, for the wrappers to call. */
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *old, size_t size);
void __libc_free(void *block);

enum { MALLOC, CALLOC, REALLOC, FREE, FUNCTIONS };
static const char *const function_names[FUNCTIONS] = {"malloc", "calloc", "realloc",
                                                      "free"};
static unsigned long calls[FUNCTIONS];

static void record(int function) { __atomic_add_fetch(&calls[function], 1, __ATOMIC_RELAXED); }

void *malloc(size_t size) {
  record(MALLOC);
  return __libc_malloc(size);
}

void *calloc(size_t count, size_t size) {
  record(CALLOC);
  return __libc_calloc(count, size);
}

void *realloc(void *old, size_t size) {
  record(REALLOC);
  return __libc_realloc(old, size);
}

void free(void *block) {
  record(FREE);
  __libc_free(block);
}

struct counts {
  unsigned long of[FUNCTIONS];
};

static struct counts read_counts(void) {
  struct counts now;
  for (int f = 0; f < FUNCTIONS; ++f) now.of[f] = __atomic_load_n(&calls[f], __ATOMIC_RELAXED);
  return now;
}

/* Reports each function whose count moved by other than expected[f]. */
static int moved_as_expected(const struct counts *before, const unsigned long expected[],
                             const char *during) {
  const struct counts after = read_counts();
  int ok = 1;
  for (int f = 0; f < FUNCTIONS; ++f) {
    const unsigned long moved = after.of[f] - before->of[f];
    if (moved != expected[f]) {
      fprintf(stderr, "%s: %s called %lu times, expected %lu\n", during, function_names[f],
              moved, expected[f]);
      ok = 0;
    }
  }
  return ok;
}

/*
 * The wrappers must be the ones every module calls, the C library included,
 * or a zero count below would prove nothing.
 */
static int wrappers_are_in_force(void) {
  static const unsigned long expected[FUNCTIONS] = {1, 1, 1, 2};
  char *(*volatile duplicate)(const char *) = strdup; /* malloc from inside libc */
  const struct counts before = read_counts();
  char *volatile block = duplicate("counted");
  block = realloc(block, 64);
  free(block);
  block = calloc(4, 4);
  free(block);
  return moved_as_expected(&before, expected, "self-check");
}

int main(void) {
  static const unsigned long none[FUNCTIONS] = {0, 0, 0, 0};
  if (!wrappers_are_in_force()) return 1;

  /* The first round includes each first call, where lazy binding resolves
     setprogname. */
  size_t setprogname_calls = 0;
  int failed = 0;
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < PROGNAME_CASE_COUNT; ++i) {
      const struct progname_case *c = &progname_cases[i];
      char during[64];
      snprintf(during, sizeof during, "setprogname, case %zu", i);
      const struct counts before = read_counts();
      setprogname(c->argument);
      const char *name = __progname;
      if (!moved_as_expected(&before, none, during)) failed = 1;
      if (name != c->argument + c->name_offset) {
        fprintf(stderr, "%s: name at offset %td, expected %zu\n", during, name - c->argument,
                c->name_offset);
        failed = 1;
      }
      ++setprogname_calls;
    }
  }
  printf("%zu setprogname calls, %s\n", setprogname_calls,
         failed ? "FAILED" : "no allocation or release");
  return failed;
}
