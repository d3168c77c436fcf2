// SPDX-License-Identifier: MIT
#include "libc_symbols.h"
#include "string/word_at_a_time.h"

// The 64-bit little-endian PowerPC ABI starts at POWER8, so cmpb (POWER6
// on) is always there: it compares the eight bytes of two words at once and
// sets each equal byte to 0xFF, the exact marks the portable tricks take
// four instructions for. The search reads only aligned words, so no load
// crosses into a page the string does not reach.
namespace {

using libc::word_at_a_time::AliasedWord;
using libc::word_at_a_time::Word;

static_assert(libc::word_at_a_time::kLittleEndian && sizeof(Word) == 8);

// 0xFF in each byte where a and b agree, 0 elsewhere.
LIBC_ALWAYS_INLINE Word equal_bytes(Word a, Word b) { return __builtin_cmpb(a, b); }

// The address of the last marked byte of word (marks != 0): little-endian,
// so the most significant mark, whose leading zero bits count the bytes
// after it eight to a byte.
LIBC_ALWAYS_INLINE char *last_marked(const AliasedWord *word, Word marks) {
  return const_cast<char *>(reinterpret_cast<const char *>(word)) +
         ((63 - __builtin_clzll(marks)) >> 3);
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
  const Word string_bytes = ~Word(0) << (8 * (start & 7));
  Word x = *p;
  Word zeros = equal_bytes(x, 0) & string_bytes;
  Word matches = equal_bytes(x, pattern) & string_bytes;
  // The last word with a match and its marks, kept as the loop goes.
  const AliasedWord *last = nullptr;
  Word last_matches = 0;
  while (zeros == 0) {
    if (matches != 0) last = p, last_matches = matches;
    x = *++p;
    zeros = equal_bytes(x, 0);
    matches = equal_bytes(x, pattern);
  }
  // The matches up to the first zero: z ^ (z - 1) keeps every bit through
  // z's lowest, so c == 0 finds the terminator itself.
  matches &= zeros ^ (zeros - 1);
  if (matches != 0) return last_marked(p, matches);
  return last != nullptr ? last_marked(last, last_matches) : nullptr;
}
