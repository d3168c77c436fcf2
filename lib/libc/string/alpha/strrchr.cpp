// SPDX-License-Identifier: MIT
#include "libc_symbols.h"
#include "string/word_at_a_time.h"

// Every Alpha has cmpbge, which compares the eight bytes of two words at
// once and gives one bit per byte: cmpbge(0, x) marks x's zero bytes
// exactly, in one instruction where the portable tricks take four. The
// search reads only aligned words, so no load crosses into a page the
// string does not reach.
namespace {

using libc::word_at_a_time::AliasedWord;
using libc::word_at_a_time::Word;

// Bit i set where byte i (in address order, the target being little-endian)
// of x is zero.
LIBC_ALWAYS_INLINE unsigned long zero_bytes(Word x) { return __builtin_alpha_cmpbge(0, x); }

// The index of the highest bit of an 8-bit mask (m != 0), by halving: Alpha
// has no bit-scan instruction in every processor, and each step is a
// compare and a conditional move.
LIBC_ALWAYS_INLINE unsigned highest_of_eight(unsigned long m) {
  unsigned n = 0;
  if (m > 0xF) n = 4, m >>= 4;
  if (m > 0x3) n += 2, m >>= 2;
  return n + (m > 0x1);
}

LIBC_ALWAYS_INLINE char *byte_in_word(const AliasedWord *word, unsigned long marks) {
  return const_cast<char *>(reinterpret_cast<const char *>(word)) + highest_of_eight(marks);
}

}  // namespace

// Reads whole aligned words: a word may extend past the terminator, but never
// into a word (and so never into a page) the string does not reach. That is
// sound on every target, yet the bytes past the terminator may be outside the
// object, which an address sanitizer would report; those reads are exempt.
LIBC_INTERNAL LIBC_READS_WHOLE_WORDS char *_libc_strrchr(const char *s, int c) {
  // c in every byte; the one multiply of the search.
  const Word pattern = static_cast<unsigned char>(c) * (~Word(0) / 0xFF);
  const uintptr_t start = reinterpret_cast<uintptr_t>(s);
  const AliasedWord *p = reinterpret_cast<const AliasedWord *>(start & ~uintptr_t{7});

  // In the first word the bytes before s neither end the string nor match.
  const unsigned long string_bytes = 0xFFul << (start & 7);
  Word x = *p;
  unsigned long zeros = zero_bytes(x) & string_bytes;
  unsigned long matches = zero_bytes(x ^ pattern) & string_bytes;
  // The last word with a match and its marks, kept as the loop goes: two
  // conditional moves a word.
  const AliasedWord *last = nullptr;
  unsigned long last_matches = 0;
  while (zeros == 0) {
    if (matches != 0) last = p, last_matches = matches;
    x = *++p;
    zeros = zero_bytes(x);
    matches = zero_bytes(x ^ pattern);
  }
  // The matches up to the first zero: z ^ (z - 1) keeps every bit through
  // z's lowest, so c == 0 finds the terminator itself.
  matches &= zeros ^ (zeros - 1);
  if (matches != 0) return byte_in_word(p, matches);
  return last != nullptr ? byte_in_word(last, last_matches) : nullptr;
}
