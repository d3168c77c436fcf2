/* SPDX-License-Identifier: MIT */
/*
 * _libc_strrchr on strings that end just before an inaccessible page or
 * start just after one, at every length up to a page and a bit: a load of
 * a word or vector the string does not reach, after it or before it,
 * faults. The content takes the shapes that send a search down its
 * different paths, and the bytes after the terminator are slashes, so a
 * match past the end is there to be wrongly found. Every answer comes from
 * one byte loop over the bytes as laid out.
 *
 * The pages sit at every position a page can take within the largest page
 * size: there the strings up to a few vectors long, which are the ones
 * whose loads a wrongly assumed page size sends across; at the first
 * position every length. c is passed in each of its encodings (c, c - 256,
 * c + 256), all of them for every c, and in turn by length for the slash
 * of the long shapes.
 */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "guarded_pages.h"
#include "libc_internal.h"
#include "strrchr_model.h"

/* Distances from the guard page: every offset within the widest load a
 * search may make, 64 bytes where the ABI's baseline has a vector unit,
 * else two words. */
#if defined(__SSE2__) || defined(__ARM_NEON) || defined(__ALTIVEC__)
enum { kGaps = 64 };
#else
enum { kGaps = 16 };
#endif
enum { kMaxTail = 64 };
/* Lengths at which every c is searched for: a few words and vectors. */
enum { kSubsetLength = 72 };
/* Lengths searched at every position of the pages. */
enum { kShortLength = 2 * kGaps + 64 };

/* The values of an int c that stand for the same byte: the search converts
 * c to unsigned char. */
static const int kEncodings[] = {0, -256, 256};
enum { kEncodingCount = sizeof kEncodings / sizeof kEncodings[0] };

struct shape {
  const char *name;
  unsigned slash_every; /* a slash at every k-th byte from the anchored end, 0: none */
  int slash_first;      /* the string's first byte is a slash */
  int slash_last;       /* its last byte is */
  enum { kPathText, kHighBytes, kRandomBytes } bytes;
};

static const struct shape kShapes[] = {
    {"no slash", 0, 0, 0, kPathText},
    {"slash first", 0, 1, 0, kPathText},
    {"slash last", 0, 0, 1, kPathText},
    {"slash every byte", 1, 0, 0, kPathText},
    {"slash every 2", 2, 0, 0, kPathText},
    {"slash every 5", 5, 0, 0, kPathText},
    {"slash every 8", 8, 0, 0, kPathText},
    {"slash every 13", 13, 0, 0, kPathText},
    {"slash every 128 (a block of words)", 128, 0, 0, kPathText},
    {"bytes 0x80-0xFF", 0, 0, 0, kHighBytes},
    {"bytes 0x80-0xFF, slash every 9", 9, 0, 0, kHighBytes},
    {"random bytes", 0, 0, 0, kRandomBytes},
};

static const char kPathCharacters[] = "usr-bin.x86_64_gnu+libprogname0123456789";

static uint32_t random_state = 0x9E3779B9u;

static unsigned char random_byte(void) {
  /* xorshift32, seeded above: the same bytes on every run */
  random_state ^= random_state << 13;
  random_state ^= random_state >> 17;
  random_state ^= random_state << 5;
  return (unsigned char)(random_state >> 24);
}

/* The byte at index i from the anchored end (never zero). */
static char shape_byte(const struct shape *shape, size_t i) {
  if (shape->slash_every != 0 && i % shape->slash_every == shape->slash_every - 1) return '/';
  switch (shape->bytes) {
    case kHighBytes:
      return (char)(0x80 + (i * 7) % 128); /* all of 0x80-0xFF, 0xAF and 0xFF among them */
    case kRandomBytes: {
      unsigned char b;
      while ((b = random_byte()) == 0) continue;
      return (char)b;
    }
    default:
      return kPathCharacters[i % (sizeof kPathCharacters - 1)];
  }
}

static size_t failures, checks;

/* Offsets are from the string's start, -1 for null. */
static ptrdiff_t offset(const char *p, const char *s) { return p == NULL ? -1 : p - s; }

static size_t position; /* of the pages, see guarded_pages.h */

/* c (0-255) passed as encoded by kEncodings[encoding]. */
static void check_encoded(const char *s, int c, size_t encoding, const char *expected,
                          const char *where, const struct shape *shape, size_t length,
                          size_t gap) {
  const int passed = c + kEncodings[encoding];
  const char *got = _libc_strrchr(s, passed);
  ++checks;
  if (got == expected) return;
  if (++failures <= 20)
    fprintf(stderr, "%s %zu, %s, length %zu, c=%d, pages at position %zu: found %td, expected %td\n",
            where, gap, shape->name, length, passed, position, offset(got, s), offset(expected, s));
}

/* c in every encoding. */
static void check(const char *s, int c, const char *expected, const char *where,
                  const struct shape *shape, size_t length, size_t gap) {
  for (size_t encoding = 0; encoding < kEncodingCount; ++encoding)
    check_encoded(s, c, encoding, expected, where, shape, length, gap);
}

static void search_shapes(const struct guarded_pages pages, size_t max_length);
static void search_every_c(const struct guarded_pages pages);

int main(void) {
  const size_t positions = guarded_pages_positions();
  for (position = 0; position < positions; ++position) {
    struct guarded_pages pages = guarded_pages_map_at(2, position);
    const size_t max_length = position == 0 ? pages.page_size + 128 : kShortLength;
    if (max_length + 1 + kGaps > (size_t)(pages.end - pages.begin)) return 2;
    search_shapes(pages, max_length);
    if (position == 0) search_every_c(pages);
    guarded_pages_unmap(&pages);
  }
  printf("%zu passed, %zu failed, pages at %zu positions\n", checks - failures, failures,
         positions);
  return failures == 0 ? 0 : 1;
}

static void search_shapes(const struct guarded_pages pages, size_t max_length) {
  for (size_t n = 0; n < sizeof kShapes / sizeof kShapes[0]; ++n) {
    const struct shape *shape = &kShapes[n];

    /* The terminator gap bytes before the guard page, slashes after it;
     * the string starts wherever its length puts it. */
    for (size_t gap = 0; gap < kGaps; ++gap) {
      char *terminator = pages.end - 1 - gap;
      memset(terminator + 1, '/', gap);
      *terminator = '\0';
      for (size_t i = 0; i < max_length; ++i) terminator[-1 - (ptrdiff_t)i] = shape_byte(shape, i);
      if (shape->slash_last) terminator[-1] = '/';
      /* The last slash before the terminator, for every start at once. */
      const char *last_slash = NULL;
      for (const char *p = terminator - max_length; p < terminator; ++p)
        if (*p == '/') last_slash = p;
      for (size_t length = 0; length <= max_length; ++length) {
        char *s = terminator - length;
        const char saved = *s;
        if (shape->slash_first && length > 0) *s = '/';
        const char *expected = last_slash != NULL && last_slash >= s ? last_slash : NULL;
        if (shape->slash_first && length > 0 && expected == NULL) expected = s;
        check_encoded(s, '/', length % kEncodingCount, expected, "ending before the guard by",
                      shape, length, gap);
        *s = saved;
      }
    }

    /* The string starts gap bytes after the guard page and ends where
     * its length puts it. */
    for (size_t gap = 0; gap < kGaps; ++gap) {
      char *s = pages.begin + gap;
      const size_t room = (size_t)(pages.end - s);
      for (size_t i = 0; i < room; ++i) s[i] = shape_byte(shape, i);
      if (shape->slash_first) s[0] = '/';
      const char *last_slash = NULL; /* the last slash of s[0, length) as laid out */
      for (size_t length = 0; length <= max_length; ++length) {
        if (length > 0 && s[length - 1] == '/') last_slash = s + length - 1;
        const size_t tail = room - length - 1 < kMaxTail ? room - length - 1 : kMaxTail;
        char saved[1 + kMaxTail + 1];
        memcpy(saved, s + length - (length > 0), 1 + tail + (length > 0));
        const char *expected = last_slash;
        if (shape->slash_last && length > 0) {
          s[length - 1] = '/';
          expected = s + length - 1;
        }
        s[length] = '\0';
        memset(s + length + 1, '/', tail);
        check_encoded(s, '/', length % kEncodingCount, expected, "starting after the guard by",
                      shape, length, gap);
        memcpy(s + length - (length > 0), saved, 1 + tail + (length > 0));
      }
    }
  }
}

static void search_every_c(const struct guarded_pages pages) {
  /* Every c, the terminator's zero included, on random bytes (which hold
   * each value now and then) at the short lengths, against guard pages on
   * both sides; the bytes after the terminator are c. */
  const struct shape *random_shape = &kShapes[sizeof kShapes / sizeof kShapes[0] - 1];
  for (size_t gap = 0; gap < kGaps; ++gap) {
    for (size_t length = 0; length <= kSubsetLength; ++length) {
      for (int start_after_guard = 0; start_after_guard <= 1; ++start_after_guard) {
        char *s = start_after_guard ? pages.begin + gap : pages.end - 1 - gap - length;
        for (size_t i = 0; i < length; ++i) s[i] = shape_byte(random_shape, i);
        for (int c = 0; c < 256; ++c) {
          s[length] = '\0';
          memset(s + length + 1, c, start_after_guard ? kMaxTail : gap);
          check(s, c, model_strrchr(s, c),
                start_after_guard ? "every c, starting after the guard by"
                                  : "every c, ending before the guard by",
                random_shape, length, gap);
        }
      }
    }
  }
}
