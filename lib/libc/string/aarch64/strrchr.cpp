// SPDX-License-Identifier: MIT
#include <arm_neon.h>
#include <stdint.h>

#include "libc_symbols.h"

// AdvSIMD is part of every AArch64 processor. Loads stay inside the pages
// the string reaches: the unaligned load of the first 16 bytes is made only
// when those bytes lie in the string's first page, and every later load is
// an aligned 16-byte one, which never crosses a page boundary.
namespace {

constexpr uintptr_t kPageSize = 4096;  // the smallest page AArch64 has
constexpr uintptr_t kChunk = 16;

// A comparison result as a 64-bit mask of four bits per byte, in address
// order: narrowing each 16-bit lane by four keeps a nibble of each byte,
// and AdvSIMD has no instruction that gathers one bit per byte.
LIBC_ALWAYS_INLINE uint64_t nibble_mask(uint8x16_t eq) {
  return vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(eq), 4)), 0);
}

LIBC_ALWAYS_INLINE uint8x16_t load(const char *p) {
  return vld1q_u8(reinterpret_cast<const uint8_t *>(p));
}

// The address of the last byte marked in matches (!= 0). Its highest set
// bit lies in that byte's nibble, so the leading zero bits, four to a byte,
// count the bytes after it.
LIBC_ALWAYS_INLINE char *last_match(const char *chunk, uint64_t matches) {
  return const_cast<char *>(chunk) + 15 - (__builtin_clzll(matches) >> 2);
}

// The address of the last match at or before the chunk's first zero
// (zeros != 0), or null. z ^ (z - 1) keeps every bit up to the lowest
// zero's, so c == 0 finds the terminator itself.
LIBC_ALWAYS_INLINE char *last_match_through_zero(const char *chunk,
                                                                    uint64_t zeros,
                                                                    uint64_t matches) {
  matches &= zeros ^ (zeros - 1);
  if (matches == 0) return nullptr;
  return last_match(chunk, matches);
}

}  // namespace

// Loads may extend past the terminator within its page, past the end of the
// object; an address sanitizer would report those bytes, so it is told not
// to instrument this function.
LIBC_INTERNAL LIBC_READS_WHOLE_WORDS char *_libc_strrchr(const char *s, int c) {
  const uint8x16_t pattern = vdupq_n_u8(static_cast<uint8_t>(c));
  const uintptr_t start = reinterpret_cast<uintptr_t>(s);
  const char *chunk = s;
  uint8x16_t v;
  uint64_t zeros, matches;
  if ((start & (kPageSize - 1)) <= kPageSize - kChunk) {
    v = load(s);
    zeros = nibble_mask(vceqzq_u8(v));
    matches = nibble_mask(vceqq_u8(v, pattern));
  } else {
    // Near the page's end: the aligned chunk holding s, less the bytes
    // before s.
    const unsigned skipped_bits = 4 * (start & (kChunk - 1));
    chunk = s - (start & (kChunk - 1));
    v = load(chunk);
    zeros = nibble_mask(vceqzq_u8(v)) >> skipped_bits << skipped_bits;
    matches = nibble_mask(vceqq_u8(v, pattern)) >> skipped_bits << skipped_bits;
  }
  if (zeros != 0) return last_match_through_zero(chunk, zeros, matches);

  // The last chunk holding a match is all the loop keeps; its mask is made
  // again at the end. Aligned chunks may overlap the first one, whose bytes
  // hold no zero and read the same again.
  const char *last = matches != 0 ? chunk : nullptr;
  const char *p = reinterpret_cast<const char *>((start & ~(kChunk - 1)) + kChunk);
  for (;; p += kChunk) {
    v = load(p);
    zeros = nibble_mask(vceqzq_u8(v));
    if (zeros != 0) break;
    if (nibble_mask(vceqq_u8(v, pattern)) != 0) last = p;
  }
  if (char *found = last_match_through_zero(p, zeros, nibble_mask(vceqq_u8(v, pattern))))
    return found;
  if (last == nullptr) return nullptr;
  return last_match(last, nibble_mask(vceqq_u8(load(last), pattern)));
}
