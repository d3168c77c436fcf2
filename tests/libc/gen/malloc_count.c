/* SPDX-License-Identifier: MIT */
/*
 * setprogname allocates nothing. This program replaces the allocator of the
 * whole process (malloc, calloc, realloc, free and the aligned forms) with
 * counting functions of its own, and no count may move across a setprogname
 * call. It is its own program, not a GoogleTest one, so that nothing else
 * allocates between two readings of the counts.
 *
 * The functions serve blocks from a fixed arena and never reuse them rather
 * than call the C library's allocator: C libraries give theirs no common
 * second name (musl none at all), and a replacement that depends on nothing
 * works with each of them. The program allocates little, so the arena lasts.
 */
#include <progname.h>

#include <errno.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "progname_cases.h"

enum { MALLOC, CALLOC, REALLOC, FREE, ALIGNED_ALLOC, POSIX_MEMALIGN, MEMALIGN, FUNCTIONS };
static const char *const function_names[FUNCTIONS] = {
    "malloc", "calloc", "realloc", "free", "aligned_alloc", "posix_memalign", "memalign"};
static unsigned long calls[FUNCTIONS];

static void record(int function) { __atomic_add_fetch(&calls[function], 1, __ATOMIC_RELAXED); }

/* Every block is aligned for any type and has its size in the word before it. */
enum { ARENA_BYTES = 4 << 20, MIN_ALIGNMENT = 16 };
static _Alignas(MIN_ALIGNMENT) unsigned char arena[ARENA_BYTES];
static size_t arena_used;

static void *take(size_t size, size_t alignment) {
  if (alignment < MIN_ALIGNMENT) alignment = MIN_ALIGNMENT;
  if (size > ARENA_BYTES || alignment > ARENA_BYTES || (alignment & (alignment - 1)) != 0) {
    errno = ENOMEM;
    return NULL;
  }
  /* Room for the size word, the padding up to the alignment and the block. */
  const size_t span = (sizeof(size_t) + alignment - 1 + size + MIN_ALIGNMENT - 1) &
                      ~(size_t)(MIN_ALIGNMENT - 1);
  const size_t start = __atomic_fetch_add(&arena_used, span, __ATOMIC_RELAXED);
  if (start > ARENA_BYTES - span) {
    errno = ENOMEM;
    return NULL;
  }
  const uintptr_t first = (uintptr_t)(arena + start) + sizeof(size_t);
  unsigned char *block = arena + start + ((alignment - first % alignment) % alignment) +
                         sizeof(size_t);
  memcpy(block - sizeof(size_t), &size, sizeof size);
  return block;
}

static int in_arena(const void *block) {
  return (uintptr_t)block - (uintptr_t)arena < sizeof arena;
}

/* No block is that large (take refuses more than the arena). */
static const size_t RELEASED = SIZE_MAX;

static size_t size_of(const void *block) {
  size_t size;
  memcpy(&size, (const unsigned char *)block - sizeof(size_t), sizeof size);
  return size;
}

static void die(const char *message) {
  (void)!write(2, message, strlen(message));
  abort();
}

void *malloc(size_t size) {
  record(MALLOC);
  return take(size, MIN_ALIGNMENT);
}

void *calloc(size_t count, size_t size) {
  record(CALLOC);
  if (size != 0 && count > SIZE_MAX / size) {
    errno = ENOMEM;
    return NULL;
  }
  void *block = take(count * size, MIN_ALIGNMENT);
  if (block != NULL) memset(block, 0, count * size);
  return block;
}

void *realloc(void *old, size_t size) {
  record(REALLOC);
  if (old != NULL && !in_arena(old)) die("realloc of a block this allocator did not hand out\n");
  if (old != NULL && size_of(old) == RELEASED) die("realloc of a released block\n");
  void *block = take(size, MIN_ALIGNMENT);
  if (block != NULL && old != NULL) {
    const size_t old_size = size_of(old);
    memcpy(block, old, old_size < size ? old_size : size);
  }
  return block;
}

/* Blocks are never reused: a released block keeps RELEASED as its size, so
   that releasing it again is caught. A block from elsewhere (a loader's own
   early allocation) is left alone. */
void free(void *block) {
  record(FREE);
  if (block == NULL || !in_arena(block)) return;
  if (size_of(block) == RELEASED) die("free of a released block\n");
  memcpy((unsigned char *)block - sizeof(size_t), &RELEASED, sizeof RELEASED);
}

void *aligned_alloc(size_t alignment, size_t size) {
  record(ALIGNED_ALLOC);
  return take(size, alignment);
}

int posix_memalign(void **out, size_t alignment, size_t size) {
  record(POSIX_MEMALIGN);
  if (alignment % sizeof(void *) != 0) return EINVAL;
  const int saved_errno = errno;
  void *block = take(size, alignment);
  errno = saved_errno;
  if (block == NULL) return ENOMEM;
  *out = block;
  return 0;
}

void *memalign(size_t alignment, size_t size) {
  record(MEMALIGN);
  return take(size, alignment);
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
 * The counting functions must be the ones every module calls, the C library
 * included, or a zero count below would prove nothing.
 */
static int counting_is_in_force(void) {
  static const unsigned long expected[FUNCTIONS] = {1, 1, 1, 2, 0, 0, 0};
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
  static const unsigned long none[FUNCTIONS] = {0};
  if (!counting_is_in_force()) return 1;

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
