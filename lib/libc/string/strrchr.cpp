// SPDX-License-Identifier: MIT
#include "libc_symbols.h"
#include "string/word_at_a_time.h"

// The portable search, for any word size and byte order: one pass over
// aligned words that only notes the last word holding a match, then exact
// marks for that word and the terminator's.
namespace {

using namespace libc::word_at_a_time;

LIBC_ALWAYS_INLINE char *address_in_word(const AliasedWord *word, size_t offset) {
  return const_cast<char *>(reinterpret_cast<const char *>(word)) + offset;
}

}  // namespace

// Reads whole aligned words: a word may extend past the terminator, but never
// into a word (and so never into a page) the string does not reach. That is
// sound on every target, yet the bytes past the terminator may be outside the
// object, which an address sanitizer would report; those reads are exempt.
LIBC_INTERNAL LIBC_READS_WHOLE_WORDS char *_libc_strrchr(const char *s, int c) {
  const Constants k = Constants::make();
  const Word pattern = broadcast(static_cast<unsigned char>(c), k);
  const uintptr_t start = reinterpret_cast<uintptr_t>(s);
  const AliasedWord *p = reinterpret_cast<const AliasedWord *>(start & ~uintptr_t{kBytes - 1});

  // The first word: bytes before the string neither end it nor match.
  const Word string_bytes = marks_from(start, k);
  Word x = *p;
  Word z = zero_marks_within(x, string_bytes, k);
  const Word first_marks = zero_marks_within(x ^ pattern, string_bytes, k);
  if (z != 0) {
    const Word m = marks_through_first(first_marks, z);
    return m != 0 ? address_in_word(p, last_mark_offset(m, k)) : nullptr;
  }
  const AliasedWord *first = p;

  // The last word with a match is all the loop keeps: the exact marks are
  // needed for one word only, the last.
  const AliasedWord *last = nullptr;
  for (;;) {
    x = *++p;
    if (has_zero_byte(x, k) != 0) break;
    if (has_zero_byte(x ^ pattern, k) != 0) last = p;
  }
  z = zero_marks(x, k);
  if (const Word m = marks_through_first(zero_marks(x ^ pattern, k), z); m != 0)
    return address_in_word(p, last_mark_offset(m, k));
  if (last != nullptr) return address_in_word(last, last_mark_offset(zero_marks(*last ^ pattern, k), k));
  return first_marks != 0 ? address_in_word(first, last_mark_offset(first_marks, k)) : nullptr;
}
