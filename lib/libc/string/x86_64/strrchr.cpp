// SPDX-License-Identifier: MIT
#include <emmintrin.h>
#include <stdint.h>

#include "libc_symbols.h"

// SSE2 is part of every x86_64 processor, so this needs no run-time choice.
// Loads stay inside the pages the string reaches: the two unaligned loads
// of the first 32 bytes are made only when those bytes lie in the string's
// first page, and every later load is an aligned 16-byte one, which never
// crosses a page boundary.
namespace {

constexpr uintptr_t kPageSize = 4096;  // the smallest page x86_64 has
constexpr uintptr_t kChunk = 32;

struct ChunkMasks {
  unsigned zeros;    // bit i: byte i of the chunk is zero
  unsigned matches;  // bit i: byte i of the chunk is c
};

inline __attribute__((always_inline)) unsigned byte_mask(__m128i a) {
  return static_cast<unsigned>(_mm_movemask_epi8(a));
}

inline __attribute__((always_inline)) ChunkMasks masks_of(__m128i low, __m128i high,
                                                          __m128i pattern) {
  const __m128i zero = _mm_setzero_si128();
  return {byte_mask(_mm_cmpeq_epi8(low, zero)) | byte_mask(_mm_cmpeq_epi8(high, zero)) << 16,
          byte_mask(_mm_cmpeq_epi8(low, pattern)) | byte_mask(_mm_cmpeq_epi8(high, pattern)) << 16};
}

// The last match at or before the first zero (zeros != 0), as an offset into
// the chunk, or -1. z ^ (z - 1) keeps every bit up to the lowest zero's, so
// c == 0 finds the terminator itself.
inline __attribute__((always_inline)) int last_match_through_zero(ChunkMasks m) {
  const unsigned matches = m.matches & (m.zeros ^ (m.zeros - 1));
  return matches != 0 ? 31 - __builtin_clz(matches) : -1;
}

inline __attribute__((always_inline)) char *at(const char *base, int offset) {
  return const_cast<char *>(base) + offset;
}

}  // namespace

// Loads may extend past the terminator within its page, past the end of the
// object; an address sanitizer would report those bytes, so it is told not
// to instrument this function.
LIBC_INTERNAL __attribute__((__no_sanitize__("address", "thread"))) char *_libc_strrchr(
    const char *s, int c) {
  const __m128i pattern = _mm_set1_epi8(static_cast<char>(c));
  const uintptr_t start = reinterpret_cast<uintptr_t>(s);
  const char *chunk;
  ChunkMasks m;
  if ((start & (kPageSize - 1)) <= kPageSize - kChunk) {
    chunk = s;
    m = masks_of(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s)),
                 _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 16)), pattern);
  } else {
    // Near the page's end: the aligned chunk holding s, less the bytes
    // before s.
    const unsigned skipped = start & (kChunk - 1);
    chunk = s - skipped;
    const __m128i *aligned = reinterpret_cast<const __m128i *>(chunk);
    m = masks_of(_mm_load_si128(aligned), _mm_load_si128(aligned + 1), pattern);
    m.zeros = (m.zeros >> skipped) << skipped;
    m.matches = (m.matches >> skipped) << skipped;
  }
  if (m.zeros != 0) {
    const int offset = last_match_through_zero(m);
    return offset >= 0 ? at(chunk, offset) : nullptr;
  }

  // The last chunk holding a match is all the loop keeps; its masks are
  // made again at the end. Aligned chunks may overlap the first one, whose
  // bytes hold no zero and read the same again.
  const char *last = m.matches != 0 ? chunk : nullptr;
  const char *p = reinterpret_cast<const char *>((start & ~(kChunk - 1)) + kChunk);
  for (;; p += kChunk) {
    const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i *>(p + 16));
    const __m128i any_zero = _mm_cmpeq_epi8(_mm_min_epu8(low, high), _mm_setzero_si128());
    if (byte_mask(any_zero) != 0) {
      m = masks_of(low, high, pattern);
      break;
    }
    const __m128i any_match =
        _mm_or_si128(_mm_cmpeq_epi8(low, pattern), _mm_cmpeq_epi8(high, pattern));
    if (byte_mask(any_match) != 0) last = p;
  }
  if (const int offset = last_match_through_zero(m); offset >= 0) return at(p, offset);
  if (last == nullptr) return nullptr;
  // The first chunk may be unaligned and is read the same way again.
  m = masks_of(_mm_loadu_si128(reinterpret_cast<const __m128i *>(last)),
               _mm_loadu_si128(reinterpret_cast<const __m128i *>(last + 16)), pattern);
  return at(last, 31 - __builtin_clz(m.matches));
}
