/* SPDX-License-Identifier: MIT */
// Word-at-a-time helpers for the string functions: a machine word is
// examined as a vector of bytes with ordinary integer arithmetic.
//
// Written once for any word size and either byte order. Each function
// describes its result in terms of byte addresses ("first", "last",
// "before"), so callers never depend on the byte order; where the two orders
// need different arithmetic, both are here, chosen at compile time.
//
// Marks: an exact per-byte result is a word with bit 7 of every selected
// byte set and every other bit clear.
#ifndef LIBC_STRING_WORD_AT_A_TIME_H
#define LIBC_STRING_WORD_AT_A_TIME_H

#include <stddef.h>
#include <stdint.h>

#include "libc_symbols.h"

namespace libc::word_at_a_time {

using Word = uintptr_t;

// Loads through this type may overlay any bytes (the string is char data).
typedef Word __attribute__((__may_alias__)) AliasedWord;

inline constexpr size_t kBytes = sizeof(Word);
inline constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
static_assert(kLittleEndian || __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__);

// The byte constants, built from the word type so they are right for any
// width: kOnes is 0x01 in every byte, kHighs 0x80 in every byte.
inline constexpr Word kOnes = ~Word(0) / 0xFF;
inline constexpr Word kHighs = kOnes << 7;

// The constants a search keeps in registers.
struct Constants {
  Word ones;
  Word highs;

  static LIBC_ALWAYS_INLINE constexpr Constants make() { return {kOnes, kHighs}; }
};

// Every byte of the word equal to c.
LIBC_ALWAYS_INLINE Word broadcast(unsigned char c, Constants k) { return k.ones * c; }

// Loop filter for "some byte may be zero": it marks every zero byte, since
// a zero byte minus one (less any borrow) always has bit 7 set. As a yes or
// no it fires exactly when some byte is zero or 0x81 and up. Byte by byte,
// the other bytes it marks are some from 0x81 up (a borrow can leave one
// clear: 00 00 81 00 on a little-endian target) and 0x01 bytes a borrow
// runs through, in a run of them from a zero byte towards the more
// significant ones. So it only ever decides whether to look closer.
LIBC_ALWAYS_INLINE Word maybe_zero(Word x, Constants k) { return (x - k.ones) & k.highs; }

// Either x or y may hold a zero byte (the same filter on two words at once).
LIBC_ALWAYS_INLINE Word maybe_zero_either(Word x, Word y, Constants k) {
  return ((x - k.ones) | (y - k.ones)) & k.highs;
}

// A sharper filter for "some byte may be zero or c", for 0 < c < 0x80:
// three operations where maybe_zero_either takes five. With h the
// highest set bit of c, x ^ flip maps a zero byte to c & (h - 1) and a c
// byte to h, both below threshold = h + 1 <= 0x41. The least significant
// byte of x ^ flip that borrows when threshold is subtracted has no borrow
// coming in, so it is a byte below threshold and comes out at 0x100 -
// threshold or more: bit 7 set. A zero or c byte always makes some byte
// borrow, so the filter never misses one. As a yes or no it fires exactly
// when some byte of x ^ flip is below threshold or at 0x80 + threshold and
// up (for '/': some byte of x is zero, 0x01-0x1F, '/' or 0xA0-0xFF other
// than 0xAF, never in a run of '-', '.', '_' and alphanumerics); like the
// others, it only ever decides whether to look closer.
struct ZeroOrByteFilter {
  Word flip;       // c & (h - 1) in every byte
  Word threshold;  // h + 1 in every byte

  // Whether it serves the c of pattern = broadcast(c).
  static LIBC_ALWAYS_INLINE bool applies(Word pattern) { return (pattern & 0xFF) - 1 < 0x7F; }

  // From pattern = broadcast(c), and with no multiply: the bits below h
  // are c >> 1 smeared down, and their byte is copied across the word by
  // doubling shifts.
  static LIBC_ALWAYS_INLINE ZeroOrByteFilter make(Word pattern, Constants k) {
    Word below = (pattern & 0xFF) >> 1;
    for (unsigned shift = 1; shift < 8; shift *= 2) below |= below >> shift;
    for (size_t shift = 8; shift < 8 * kBytes; shift *= 2) below |= below << shift;
    return {pattern & below, below + (k.ones << 1)};
  }

  LIBC_ALWAYS_INLINE Word operator()(Word x, Constants k) const {
    return ((x ^ flip) - threshold) & k.highs;
  }
};

// Exact marks of the zero bytes of x among the bytes `keep` marks (every
// byte: zero_marks below); keep must be a marks word, as any other bit of it
// would pass through. With bit 7 forced on, a byte minus one keeps bit
// 7 exactly when its low seven bits are not all zero, and never borrows from
// the next byte; OR-ing x in adds bytes whose own bit 7 is set. Bit 7 stays
// clear only for a zero byte, and the last step, a mask, picks the bytes.
// (The same two constants as the filter, so no third one is built.)
LIBC_ALWAYS_INLINE Word zero_marks_within(Word x, Word keep, Constants k) {
  Word not_zero = ~(((x | k.highs) - k.ones) | x);
#if defined(__clang__) && defined(__i386__)
  // Clang for 32-bit x86 would mask first and flip the kept bits after,
  // which leaves the flags of neither step to test the marks by.
  __asm__("" : "+r"(not_zero));
#endif
  return keep & not_zero;
}

LIBC_ALWAYS_INLINE Word zero_marks(Word x, Constants k) {
  return zero_marks_within(x, k.highs, k);
}

// The same marks from the filter (f = maybe_zero(x, k); none when it has
// not fired), for less: f marks every zero byte, and otherwise only bytes
// with bit 7 set or 0x01 bytes a borrow from a zero byte runs through. Bytes
// with bit 7 or bit 0 set are not zero, and x << 7 brings each byte's bit 0
// up to its own bit 7 (bits crossing into the next byte land below the
// marks).
LIBC_ALWAYS_INLINE Word zero_marks_after_filter(Word x, Word f) { return f & ~(x | (x << 7)); }

// kHighs in each byte at an address offset of at least offset % kBytes,
// zero in the bytes before. Any number with that remainder will do (an
// address, say): the shift count is taken modulo the word's width, which
// shift instructions do for free, and a remainder of zero keeps every byte.
LIBC_ALWAYS_INLINE Word marks_from(uintptr_t offset, Constants k) {
  const unsigned skipped_bits = unsigned(8 * offset) % (8 * kBytes);
  return kLittleEndian ? k.highs << skipped_bits : k.highs >> skipped_bits;
}

// Of the marks in m, those at or before the first mark of z, for marks
// words m and z != 0. On a big-endian target m and z must mark different
// bytes, as matches and terminators do, or be the same word: when the byte
// sought is zero itself, the matches are the terminators, and m == z gives
// z's first mark (either byte order), which the search relies on.
LIBC_ALWAYS_INLINE Word marks_through_first(Word m, Word z) {
  if constexpr (kLittleEndian) {
    // The first byte is the least significant: z ^ (z - 1) holds every bit
    // up to and including z's lowest mark.
    return m & (z ^ (z - 1));
  } else {
    // The first byte is the most significant, so a mark of m lies before
    // z's first mark exactly when it is numerically above it. Usually m has
    // no mark past z at all: when m's lowest mark already exceeds z, every
    // mark is kept, and m < z means none is (m = 0 included).
    if ((m & -m) > z) return m;
    if (m < z) return 0;
    // Otherwise smear z's first mark over every later byte and drop those
    // bytes but the first.
    for (size_t shift = 8; shift < 8 * kBytes; shift *= 2) z |= z >> shift;
    return m & ~(z >> 8);
  }
}

// marks_through_first(m, z) == 0, for marks words m and z != 0 (so, under
// its conditions, whether no mark of m lies at or before z's first), but one
// comparison on big-endian targets: for a word whose only matches may be
// those of what follows its terminator (often the next string of an array),
// the test to make first. A filter's marks may share z's bytes (32-bit
// big-endian m = 0x80008000, z = 0x80808000: "none", though m marks z's
// first byte), yet for a filter that marks every match it is exact: a match
// before the terminator puts a mark of m above all of z's.
LIBC_ALWAYS_INLINE bool none_through_first(Word m, Word z) {
  if constexpr (kLittleEndian) return (m & (z ^ (z - 1))) == 0;
  else return m < z;
}

// Targets where counting a word's leading and trailing zero bits is one
// instruction (or, for 32-bit Arm's trailing bits, two) in every processor
// of the family, or of the architecture level the build targets where the
// compiler says it has clz (__ARM_FEATURE_CLZ: every armhf processor).
// Elsewhere (SPARC V9 among them) the compiler calls a library routine for
// it, so the count is done with shifts and adds instead.
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__) || defined(__powerpc__) || \
    defined(__ARM_FEATURE_CLZ)
inline constexpr bool kNativeBitScan = true;
#else
inline constexpr bool kNativeBitScan = false;
#endif

LIBC_ALWAYS_INLINE unsigned leading_zero_bits(Word m) {
  if constexpr (sizeof(Word) == sizeof(unsigned long long)) return __builtin_clzll(m);
  else return __builtin_clz(m);
}

LIBC_ALWAYS_INLINE unsigned trailing_zero_bits(Word m) {
  if constexpr (sizeof(Word) == sizeof(unsigned long long)) return __builtin_ctzll(m);
  else return __builtin_ctz(m);
}

// Address offset of the last marked byte of a marks word m != 0 (any other
// bit would be counted too), by counting the marked-or-later bytes with
// shifts and adds: no multiply, no divide, no library call.
LIBC_ALWAYS_INLINE size_t last_mark_offset_by_counting(Word m, Constants k) {
  Word counted;  // 0x01 in each byte to be counted
  if constexpr (kLittleEndian) {
    // The last byte is the most significant mark: smear it over every
    // earlier (less significant) byte, then count offsets 0..last.
    for (size_t shift = 8; shift < 8 * kBytes; shift *= 2) m |= m >> shift;
    counted = (m >> 7) & k.ones;
  } else {
    // The last byte is the least significant mark: m - 1 sets every bit
    // below it, which covers bit 0 of the bytes after it and of its own, and
    // leaves the other marks alone, which sit in bit 7 and so drop out of
    // the mask; count those bytes, the mark's own included.
    counted = (m - 1) & k.ones;
  }
  // Horizontal sum of the bytes; at most kBytes, so it never carries.
  for (size_t shift = 8 * kBytes / 2; shift >= 8; shift /= 2) counted += counted >> shift;
  const size_t n = counted & 0xFF;
  return kLittleEndian ? n - 1 : kBytes - n;
}

// Address offset of the last marked byte of a marks word m != 0. (With a
// bit scan any word m != 0 will do: the offset of its last byte that is not
// zero.)
LIBC_ALWAYS_INLINE size_t last_mark_offset(Word m, Constants k) {
  if constexpr (!kNativeBitScan) return last_mark_offset_by_counting(m, k);
#if defined(__clang__) && defined(__i386__)
  // Clang for 32-bit x86 makes the count from bsr's bit index and then
  // undoes it in two more steps; the index, in bytes, is the offset.
  unsigned last_bit;
  __asm__("bsr %1, %0" : "=r"(last_bit) : "r"(m) : "cc");
  return last_bit / 8;
#endif
  // The last byte is the most significant mark on a little-endian target,
  // the least significant on a big-endian one.
  return kLittleEndian ? kBytes - 1 - leading_zero_bits(m) / 8
                       : kBytes - 1 - trailing_zero_bits(m) / 8;
}

}  // namespace libc::word_at_a_time

#endif
