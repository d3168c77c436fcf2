/* SPDX-License-Identifier: MIT */
/*
 * One writer sets the name over and over while reader threads read it. Each
 * argument is written into a fresh slot just before it is published, so a
 * reader that sees a pointer without the characters behind it (a missing
 * release/acquire pairing), an interim pointer such as the slash itself, or
 * an older name after a newer one, fails here and is a data race to TSan.
 *
 * After each burst of calls the writer waits until every reader has read the
 * burst's last name. Every reader so reads names while the writer is still
 * setting them, whatever the scheduler does, and nothing here depends on how
 * often their turns happened to interleave.
 */
#include <progname.h>

#include <pthread.h>
#include <sched.h>
#include <stdatomic.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

enum {
  READERS = 4,
  /* Sized for qemu and TSan: a few seconds at most there. */
  CALLS = 20000,
  BURST = 500,
  SLOT_SIZE = 32,
  NUMBER_DIGITS = 5,
};

/* The argument shapes cycled through; the call number follows the prefix,
   so every name is different. */
static const struct shape {
  const char *prefix;
  const char *suffix;
} shapes[] = {
    {"/usr/bin/n", ""},
    {"n", ""},
    {".//x//n", ""},
    {"d/n", "/"}, /* trailing slash: the name is empty */
};
#define SHAPE_COUNT (sizeof shapes / sizeof shapes[0])

static char arguments[CALLS][SLOT_SIZE];

/* Writes the argument of call `call` into out; returns where its name starts. */
static size_t write_argument(char *out, size_t call) {
  const struct shape *shape = &shapes[call % SHAPE_COUNT];
  const size_t prefix = strlen(shape->prefix);
  memcpy(out, shape->prefix, prefix);
  for (size_t i = NUMBER_DIGITS, n = call; i-- > 0; n /= 10) out[prefix + i] = (char)('0' + n % 10);
  strcpy(out + prefix + NUMBER_DIGITS, shape->suffix);
  const char *slash = strrchr(out, '/');
  return slash != NULL ? (size_t)(slash - out) + 1 : 0;
}

struct reader {
  pthread_t thread;
  /* The newest call this reader has read, -1 before its first read. */
  atomic_long newest_read;
  size_t reads;
  size_t changes_seen;
  char failure[160];
};

static struct reader readers[READERS];
static atomic_bool any_reader_failed;

/* One value read: the whole name of a call already made, at the offset its
   argument puts it, and no older than the last one this reader read. */
static int check_name(struct reader *self, const char *name, long *newest) {
  const uintptr_t at = (uintptr_t)name, start = (uintptr_t)arguments;
  if (name == NULL || at - start >= sizeof arguments) {
    snprintf(self->failure, sizeof self->failure, "read %s",
             name == NULL ? "a null name" : "a name outside the arguments");
    return 0;
  }
  const size_t call = (at - start) / SLOT_SIZE;
  char expected[SLOT_SIZE];
  const size_t offset = write_argument(expected, call);
  if (name != arguments[call] + offset) {
    snprintf(self->failure, sizeof self->failure,
             "call %zu: pointer at offset %zu, the name is at %zu", call,
             (size_t)(name - arguments[call]), offset);
    return 0;
  }
  if (strcmp(name, expected + offset) != 0) {
    snprintf(self->failure, sizeof self->failure, "call %zu: read \"%.*s\", set \"%s\"", call,
             SLOT_SIZE, name, expected + offset);
    return 0;
  }
  if ((long)call < *newest) {
    snprintf(self->failure, sizeof self->failure, "name of call %zu read after call %ld", call,
             *newest);
    return 0;
  }
  *newest = (long)call;
  return 1;
}

static void *read_until_last_name(void *argument) {
  struct reader *self = argument;
  long newest = -1;
  const char *previous = NULL;
  while (newest != CALLS - 1) {
    const char *name = getprogname();
    ++self->reads;
    if (name != previous) ++self->changes_seen;
    previous = name;
    if (!check_name(self, name, &newest)) {
      atomic_store(&any_reader_failed, 1);
      break;
    }
    atomic_store_explicit(&self->newest_read, newest, memory_order_relaxed);
  }
  return NULL;
}

static void wait_until_every_reader_read(long call) {
  for (int r = 0; r < READERS; ++r) {
    while (atomic_load_explicit(&readers[r].newest_read, memory_order_relaxed) < call &&
           !atomic_load(&any_reader_failed))
      sched_yield();
  }
}

int main(void) {
  write_argument(arguments[0], 0);
  setprogname(arguments[0]);
  for (int r = 0; r < READERS; ++r) {
    atomic_init(&readers[r].newest_read, -1);
    if (pthread_create(&readers[r].thread, NULL, read_until_last_name, &readers[r]) != 0) {
      fprintf(stderr, "pthread_create failed\n");
      return 1;
    }
  }

  wait_until_every_reader_read(0);
  for (size_t call = 1; call < CALLS; ++call) {
    write_argument(arguments[call], call);
    setprogname(arguments[call]);
    if (call % BURST == 0) wait_until_every_reader_read((long)call);
  }

  int failed = 0;
  size_t reads = 0, changes = 0;
  for (int r = 0; r < READERS; ++r) {
    pthread_join(readers[r].thread, NULL);
    if (readers[r].failure[0] != '\0') {
      fprintf(stderr, "reader %d: %s\n", r, readers[r].failure);
      failed = 1;
    }
    reads += readers[r].reads;
    changes += readers[r].changes_seen;
  }
  printf("%d readers, 1 writer: %d setprogname calls, %zu reads, %zu changes seen\n", READERS,
         CALLS, reads, changes);
  return failed;
}
