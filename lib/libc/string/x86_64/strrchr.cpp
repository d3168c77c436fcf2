// SPDX-License-Identifier: MIT
#include <emmintrin.h>
#include <stdint.h>

#include "libc_symbols.h"

// SSE2 is part of every x86_64 processor, so this needs no run-time choice.
// Loads stay inside the pages the string reaches: the unaligned loads of
// the first 32 bytes are made only when those bytes lie in the string's
// first page, and every later load is an aligned 16-byte one, which never
// crosses a page boundary.
namespace {

constexpr uintptr_t kPageSize = 4096;  // the smallest page x86_64 has
constexpr uintptr_t kChunk = 32;

inline __attribute__((always_inline)) unsigned byte_mask(__m128i a) {
  return static_cast<unsigned>(_mm_movemask_epi8(a));
}

inline __attribute__((always_inline)) __m128i load(const char *p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

inline __attribute__((always_inline)) __m128i load_aligned(const char *p) {
  return _mm_load_si128(reinterpret_cast<const __m128i *>(p));
}

inline __attribute__((always_inline)) unsigned zero_mask(__m128i v) {
  return byte_mask(_mm_cmpeq_epi8(v, _mm_setzero_si128()));
}

// The address of the last byte marked in matches (!= 0).
inline __attribute__((always_inline)) char *last_match(const char *base, unsigned matches) {
  return const_cast<char *>(base) + (31 - __builtin_clz(matches));
}

// The last match at or before the first zero (zeros != 0), or null.
// z ^ (z - 1) keeps every bit up to the lowest zero's, so c == 0 finds the
// terminator itself.
inline __attribute__((always_inline)) char *last_match_through_zero(const char *base,
                                                                    unsigned zeros,
                                                                    unsigned matches) {
  matches &= zeros ^ (zeros - 1);
  return matches != 0 ? last_match(base, matches) : nullptr;
}

}  // namespace

// Loads may extend past the terminator within its page, past the end of the
// object; an address sanitizer would report those bytes, so it is told not
// to instrument this function.
LIBC_INTERNAL __attribute__((__no_sanitize__("address", "thread"))) char *_libc_strrchr(
    const char *s, int c) {
  const __m128i pattern = _mm_set1_epi8(static_cast<char>(c));
  const uintptr_t start = reinterpret_cast<uintptr_t>(s);
  const char *first = s;
  unsigned zeros, matches;
  if ((start & (kPageSize - 1)) <= kPageSize - kChunk) {
    // Most names end in their first 16 bytes. Where none of the 16 is a
    // match, the bytes after the terminator included (a bare name, and
    // what follows it, seldom has a slash), the answer needs no more.
    const __m128i low = load(s);
    zeros = zero_mask(low);
    matches = byte_mask(_mm_cmpeq_epi8(low, pattern));
    if (__builtin_expect(zeros != 0, 1)) {
      if (matches == 0) return nullptr;
      return last_match_through_zero(s, zeros, matches);
    }
    // Most of the rest end in the next 16, whose masks are looked at on
    // their own first.
    const __m128i high = load(s + 16);
    zeros = zero_mask(high);
    const unsigned high_matches = byte_mask(_mm_cmpeq_epi8(high, pattern));
    if (zeros != 0) {
      if (char *found = last_match_through_zero(s + 16, zeros, high_matches)) return found;
      return matches != 0 ? last_match(s, matches) : nullptr;
    }
    matches |= high_matches << 16;
  } else {
    // Near the page's end: the aligned 32 bytes holding s, less the bytes
    // before s.
    const unsigned skipped = start & (kChunk - 1);
    first = s - skipped;
    const __m128i low = load_aligned(first);
    const __m128i high = load_aligned(first + 16);
    zeros = (zero_mask(low) | zero_mask(high) << 16) >> skipped << skipped;
    matches = (byte_mask(_mm_cmpeq_epi8(low, pattern)) |
               byte_mask(_mm_cmpeq_epi8(high, pattern)) << 16) >> skipped << skipped;
    if (zeros != 0) return last_match_through_zero(first, zeros, matches);
  }

  // The last 32 bytes holding a match are all the loop keeps; their mask is
  // made again at the end. Aligned chunks may overlap the first 32 bytes,
  // which hold no zero and read the same again.
  const char *last = matches != 0 ? first : nullptr;
  const char *p = reinterpret_cast<const char *>((start & ~(kChunk - 1)) + kChunk);
  __m128i low, high;
  for (;; p += kChunk) {
    low = load_aligned(p);
    high = load_aligned(p + 16);
    if (zero_mask(_mm_min_epu8(low, high)) != 0) break;
    if (byte_mask(_mm_or_si128(_mm_cmpeq_epi8(low, pattern), _mm_cmpeq_epi8(high, pattern))) != 0)
      last = p;
  }
  zeros = zero_mask(low) | zero_mask(high) << 16;
  matches = byte_mask(_mm_cmpeq_epi8(low, pattern)) | byte_mask(_mm_cmpeq_epi8(high, pattern)) << 16;
  if (char *found = last_match_through_zero(p, zeros, matches)) return found;
  if (last == nullptr) return nullptr;
  return last_match(last, byte_mask(_mm_cmpeq_epi8(load(last), pattern)) |
                              byte_mask(_mm_cmpeq_epi8(load(last + 16), pattern)) << 16);
}
