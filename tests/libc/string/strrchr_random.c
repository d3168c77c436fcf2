/* SPDX-License-Identifier: MIT */
/*
 * Seeded random strings for _libc_strrchr, against the byte loop: the
 * fuzzer's job on builds that have no libFuzzer (cross targets, musl).
 * Each string, up to 4096 bytes, ends just before an inaccessible page or
 * starts just after one, at a random distance within 64 bytes; its bytes
 * come from an alphabet chosen per string, so slashes are sometimes dense,
 * sometimes rare, and high bytes and c itself turn up; now and then c
 * alone is rare, its matches words apart. The strings take the pages at
 * each position within the largest page size in turn, and c is passed in
 * every encoding.
 *
 *   strrchr_random [SEED [STRINGS]]
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "guarded_pages.h"
#include "libc_internal.h"
#include "strrchr_model.h"

enum { kMaxLength = 4096, kMaxGap = 64 };

static uint64_t state;

static uint32_t next(void) {
  /* splitmix64: any seed, zero included, gives a full-period stream */
  uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return (uint32_t)((z ^ (z >> 31)) >> 32);
}

static size_t below(size_t n) { return next() % n; }

/* A byte that is neither c nor zero. */
static unsigned char other_than(int c) { return c == 'a' ? 'b' : 'a'; }

/* Mostly short lengths, as names are, with the long ones still common. */
static size_t random_length(void) {
  switch (below(4)) {
    case 0: return below(17);
    case 1: return below(80);
    case 2: return below(600);
    default: return below(kMaxLength + 1);
  }
}

int main(int argc, char **argv) {
  const unsigned long long seed = argc > 1 ? strtoull(argv[1], NULL, 0) : 1;
  const unsigned long strings = argc > 2 ? strtoul(argv[2], NULL, 0) : 20000;
  state = seed;
  enum { kMaxPositions = GUARDED_PAGES_SPAN / 4096 };
  struct guarded_pages positions[kMaxPositions];
  const size_t position_count = guarded_pages_positions();
  if (position_count > kMaxPositions) return 2;
  for (size_t i = 0; i < position_count; ++i)
    positions[i] = guarded_pages_map_at(
        (kMaxLength + 1 + kMaxGap) / guarded_pages_page_size() + 2, i);
  unsigned long failures = 0;
  for (unsigned long n = 0; n < strings; ++n) {
    const struct guarded_pages pages = positions[n % position_count];
    const size_t length = random_length();
    const int c = below(4) == 0 ? (int)below(256) : '/';
    /* An alphabet of up to four bytes, c and zero-free ones. */
    unsigned char alphabet[4];
    const size_t letters = 1 + below(4);
    for (size_t i = 0; i < letters; ++i) {
      switch (below(4)) {
        case 0: alphabet[i] = (unsigned char)c; break;
        case 1: alphabet[i] = (unsigned char)(0x80 + below(128)); break;
        default: alphabet[i] = (unsigned char)(1 + below(255)); break;
      }
      if (alphabet[i] == 0) alphabet[i] = 'a';
    }
    const size_t gap = below(kMaxGap);
    char *s = below(2) == 0 ? pages.end - 1 - gap - length : pages.begin + gap;
    /* Now and then c is rare instead, about one byte in 16 to 1024, so that
     * matches lie words apart and a search goes back and forth between
     * looking for both bytes and for the terminator alone. */
    const size_t rarity = c != 0 && below(4) == 0 ? (size_t)16 << below(7) : 0;
    for (size_t i = 0; i < length; ++i) {
      unsigned char b = alphabet[below(letters)];
      if (rarity != 0) b = below(rarity) == 0 ? (unsigned char)c : b == c ? other_than(c) : b;
      s[i] = (char)b;
    }
    s[length] = '\0';
    /* After the terminator: c, up to the page's end or a while. */
    for (char *p = s + length + 1; p < pages.end && p < s + length + 1 + kMaxGap; ++p) *p = (char)c;
    const char *expected = model_strrchr(s, c);
    for (size_t e = 0; e < kStrrchrEncodings; ++e) {
      const int passed = c + strrchr_encodings[e];
      const char *got = _libc_strrchr(s, passed);
      if (got != expected && ++failures <= 10)
        fprintf(stderr, "seed %llu, string %lu: length %zu, c=%d, starts %td after the guard "
                        "(position %zu): found %td, expected %td\n",
                seed, n, length, passed, s - pages.begin, (size_t)(n % position_count),
                got == NULL ? (ptrdiff_t)-1 : got - s,
                expected == NULL ? (ptrdiff_t)-1 : expected - s);
    }
  }
  printf("%lu searches passed, %lu failed\n", kStrrchrEncodings * strings - failures, failures);
  return failures == 0 ? 0 : 1;
}
