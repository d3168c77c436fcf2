// SPDX-License-Identifier: MIT
#include <altivec.h>

#include "libc_symbols.h"
#include "string/word_at_a_time.h"

// For the 64-bit little-endian PowerPC ABI (ELFv2), which starts at POWER8,
// so cmpb (POWER6 on) and AltiVec are always there. (The family's
// big-endian ABIs promise neither and build the default search.) cmpb compares the eight bytes of two
// words at once and sets each equal byte to 0xFF, the exact marks the
// portable tricks take four instructions for; names are searched with it a
// word at a time. Past its first eight words a string is long, and the
// vector unit looks at 32 bytes a turn. Every load is an aligned word or
// 16-byte vector, so none crosses into a page the string does not reach.
namespace {

using libc::word_at_a_time::AliasedWord;
using libc::word_at_a_time::Word;

static_assert(libc::word_at_a_time::kLittleEndian && sizeof(Word) == 8,
              "the 64-bit little-endian ABI's search");

constexpr uintptr_t kBlock = 32;
constexpr size_t kBlockWords = kBlock / sizeof(Word);
// Words looked at one by one after the first, before a string is taken to
// be long: 64 bytes or more in all.
constexpr size_t kNameWords = 7;

// 0xFF in each byte where a and b agree, 0 elsewhere. (The two compilers
// name the instruction's builtin differently.)
LIBC_ALWAYS_INLINE Word equal_bytes(Word a, Word b) {
#if defined(__clang__)
  return __builtin_ppc_cmpb(a, b);
#else
  return __builtin_cmpb(a, b);
#endif
}

// The address of the last marked byte of word (marks != 0): little-endian,
// so the most significant mark, whose leading zero bits count the bytes
// after it eight to a byte.
LIBC_ALWAYS_INLINE char *last_marked(const AliasedWord *word, Word marks) {
  return const_cast<char *>(reinterpret_cast<const char *>(word)) +
         ((63 - __builtin_clzll(marks)) >> 3);
}

LIBC_ALWAYS_INLINE __vector unsigned char load_vector(const char *p) {
  return vec_ld(0, reinterpret_cast<const unsigned char *>(p));
}

}  // namespace

// Reads whole aligned words and vectors: one may extend past the terminator,
// but never into a page the string does not reach. That is sound on every
// target, yet the bytes past the terminator may be outside the object, which
// an address sanitizer would report; those reads are exempt.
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
  // The last word with a match and its marks, kept as the search goes;
  // word by word for the first kNameWords after the first, which nearly
  // every name ends within (unrolled: a loop's count would cost more to set
  // up than the words take).
  const AliasedWord *last = nullptr;
  Word last_matches = 0;
  if (zeros == 0) {
#pragma GCC unroll 8
    for (size_t i = 0; i < kNameWords; ++i) {
      if (matches != 0) last = p, last_matches = matches;
      x = *++p;
      zeros = equal_bytes(x, 0);
      matches = equal_bytes(x, pattern);
      if (zeros != 0) goto terminator;
    }
    goto long_string;
  }
terminator:
  // The matches up to the first zero: z ^ (z - 1) keeps every bit through
  // z's lowest, so c == 0 finds the terminator itself.
  matches &= zeros ^ (zeros - 1);
  if (matches != 0) return last_marked(p, matches);
  return last != nullptr ? last_marked(last, last_matches) : nullptr;

long_string: {
    // Whole blocks from the one holding p (its words before p hold no
    // zero, and p's own matches are not noted yet): vminub brings a zero of
    // either vector into one, and the last block with a match is all the
    // loop keeps.
    const __vector unsigned char vector_pattern = vec_splats(static_cast<unsigned char>(c));
    const __vector unsigned char vector_zero = vec_splats(static_cast<unsigned char>(0));
    const char *block = reinterpret_cast<const char *>(reinterpret_cast<uintptr_t>(p) & ~(kBlock - 1));
    const char *match_block = nullptr;
    for (;; block += kBlock) {
      const __vector unsigned char low = load_vector(block), high = load_vector(block + 16);
      if (vec_any_eq(vec_min(low, high), vector_zero)) break;
      if (vec_any_eq(low, vector_pattern) || vec_any_eq(high, vector_pattern)) match_block = block;
    }
    // The terminator's block, word by word; a match in it before the
    // terminator is the answer.
    p = reinterpret_cast<const AliasedWord *>(block);
    const AliasedWord *found = nullptr;
    Word found_matches = 0;
    for (;; ++p) {
      x = *p;
      zeros = equal_bytes(x, 0);
      matches = equal_bytes(x, pattern);
      if (zeros != 0) break;
      if (matches != 0) found = p, found_matches = matches;
    }
    matches &= zeros ^ (zeros - 1);
    if (matches != 0) return last_marked(p, matches);
    if (found != nullptr) return last_marked(found, found_matches);
    // Else the last block with a match, looked at from its end.
    if (match_block != nullptr) {
      p = reinterpret_cast<const AliasedWord *>(match_block) + kBlockWords;
      while ((matches = equal_bytes(*--p, pattern)) == 0) continue;
      return last_marked(p, matches);
    }
    return last != nullptr ? last_marked(last, last_matches) : nullptr;
  }
}
