#include "libc_symbols.h"
#include "string/word_at_a_time.h"

namespace {

using namespace libc::word_at_a_time;

// After a match, this many words are checked for the terminator alone before
// the block is searched backwards for its last match: in a path, separators
// come every few bytes, so looking for them word by word would find one in
// nearly every word and the backward search stops at once. A block with no
// match sends the search back to the loop that looks for both.
constexpr size_t kDenseBlockWords = 16;

char *byte_at(const AliasedWord *word, size_t offset) {
  return const_cast<char *>(reinterpret_cast<const char *>(word)) + offset;
}

// The last word in [from, end) holding a byte of pattern, and its marks.
// These words are known to hold no terminator.
bool last_match_in(const AliasedWord *from, const AliasedWord *end, Word pattern,
                   const Constants &k, const AliasedWord *&found, Word &found_marks) {
  while (end != from) {
    const Word y = *--end ^ pattern;
    if (maybe_zero(y, k) != 0) {
      const Word marks = zero_marks(y, k);
      if (marks != 0) {
        found = end;
        found_marks = marks;
        return true;
      }
    }
  }
  return false;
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
  const Word keep = bytes_from(start % kBytes);
  Word x = *p | (k.ones & ~keep);
  Word z = zero_marks(x, k);
  Word m = zero_marks(x ^ pattern, k) & keep;
  const AliasedWord *found = p;  // the last match so far is in found...
  Word found_marks = m;          // ...at these marks (none yet if zero)
  const AliasedWord *block;      // words from here to p are not yet searched
  if (z != 0) {
    found_marks = marks_through_first(m, z);
    goto resolve;
  }
  ++p;
  if (m != 0) goto dense;

sparse:
  // Both the terminator and the byte sought are rare: one filter for either.
  for (;; p += 2) {
    x = p[0];
    if (maybe_zero_either(x, x ^ pattern, k) != 0) goto sparse_hit;
    x = p[1];
    if (maybe_zero_either(x, x ^ pattern, k) != 0) {
      ++p;
      goto sparse_hit;
    }
  }
sparse_hit:
  z = zero_marks(x, k);
  if (z != 0) {
    block = p;
    goto terminator;
  }
  m = zero_marks(x ^ pattern, k);
  ++p;
  if (m == 0) goto sparse;  // only a byte >= 0x80 set the filter off
  found = p - 1;
  found_marks = m;

dense:
  block = p;
#pragma GCC unroll 16
  for (size_t i = 0; i < kDenseBlockWords; ++i) {
    x = block[i];
    if (maybe_zero(x, k) != 0) {
      z = zero_marks(x, k);
      if (z != 0) {
        p = block + i;
        goto terminator;
      }
    }
  }
  p = block + kDenseBlockWords;
  if (last_match_in(block, p, pattern, k, found, found_marks)) goto dense;
  goto sparse;

terminator:
  // x, at p, holds the first terminator (marks z).
  m = marks_through_first(zero_marks(x ^ pattern, k), z);
  if (m != 0) {
    found = p;
    found_marks = m;
  } else {
    last_match_in(block, p, pattern, k, found, found_marks);
  }

resolve:
  if (found_marks == 0) return nullptr;
  return byte_at(found, last_mark_offset(found_marks, k));
}
