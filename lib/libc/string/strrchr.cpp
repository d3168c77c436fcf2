// SPDX-License-Identifier: MIT
#include "libc_symbols.h"
#include "string/word_at_a_time.h"

// The search for every ABI without one of its own: any word size, either
// byte order. It reads only aligned words, so no load crosses into a page
// the string does not reach. It is laid out for the hardest of its targets,
// 64-bit SPARC V9: no bit-scan instruction in every processor of the family,
// wide constants that take several instructions to build, and a delay slot
// after every branch.
//
// A name is a run of short components: after a match the next one is near,
// so the search looks for both bytes sparsely until a match, then for the
// terminator alone over a dense block of words, searching the block
// backwards for its last match only when the block is done.
namespace {

using namespace libc::word_at_a_time;

// Clang for 32-bit Arm and for 32-bit x86, which some knobs below are set
// for.
#if defined(__clang__) && defined(__arm__)
constexpr bool kClangForArm = true;
#else
constexpr bool kClangForArm = false;
#endif
#if defined(__clang__) && defined(__i386__)
constexpr bool kClangForX86 = true;
#else
constexpr bool kClangForX86 = false;
#endif

// The knobs below trade instructions on short strings for instructions on
// long ones, and move the compiler's register use and layout of the exits
// short strings take as much as the work they do; each is chosen per
// target and compiler by instructions per call over the real names (full
// paths and bare names) and the string shapes:
//   scripts/run-benchmarks.sh --preset NAME --no-host-times

// Whether kOnes is hidden from the optimizer, so kHighs is one shift of it
// rather than a constant built afresh: it pays where a wide constant takes
// several instructions, and costs where every constant is an instruction
// operand (32-bit x86, which would give two of its seven registers to them).
#if defined(__i386__)
constexpr bool kBuildConstantsOnce = false;
#else
constexpr bool kBuildConstantsOnce = true;
#endif

// Words searched for the terminator alone after a match, before the block
// is searched backwards for its last match: longer blocks cost more for a
// match near the block's start, shorter ones go back to the sparse loop
// more often.
#if defined(__powerpc64__)
constexpr size_t kDenseBlockWords = 22;
#elif defined(__i386__) || defined(__arm__)
constexpr size_t kDenseBlockWords = 24;
#else
constexpr size_t kDenseBlockWords = 16;
#endif

// Words per turn of the sparse loop, which looks for both bytes: more words
// share one loop branch and increment, fewer keep the code of its exits
// small. (On SPARC each exit's pointer update rides in an annulled delay
// slot, so eight cost nothing on the way through.)
#if defined(__i386__) || defined(__arm__) || defined(__hppa__)
constexpr size_t kSparseStride = 2;
#else
constexpr size_t kSparseStride = 8;
#endif

// Whether the start's marks are made in a register of their own: Clang for
// 32-bit Arm would fold the shift that makes them into both masks of the
// first word, as a shifted operand, which leaves each mask's other side to
// be complemented first.
constexpr bool kStartMarksInRegister = kClangForArm;

// Whether the closer look at a word the filter fires on, walking back, is
// kept behind a branch: Clang for 32-bit Arm predicates it, which costs its
// instructions on every word the filter passes.
constexpr bool kBranchToCloserLook = kClangForArm;

// Whether the last match's word is recorded only once there is a match: for
// Clang for 32-bit x86, which otherwise keeps the first word's address for
// it on the stack on every search, bare names included.
constexpr bool kFoundOnceFound = kClangForX86;

// Whether the walk back steps its pointer as written: Clang for 32-bit x86
// would count it with an index of its own instead, whose base it sets aside
// on the stack at the start of every dense block, walk or no walk. (It also
// moves Clang's layout of the exits from the first word.)
constexpr bool kWalkBackByPointer = kClangForX86;

// Turns of the sparse loop before a string is taken to be long and the
// sharper filter pays for its constants, and words per turn of the loop on
// that filter, which only long strings run.
constexpr size_t kStridesBeforeSharperFilter = 6;
constexpr size_t kSharperStride = 16;

LIBC_ALWAYS_INLINE Constants search_constants() {
  if constexpr (!kBuildConstantsOnce) return Constants::make();
  Word ones = kOnes;
  __asm__("" : "+r"(ones));
  return {ones, ones << 7};
}

// w, with its value hidden from the optimizer, so it is made where it stands.
[[maybe_unused]] LIBC_ALWAYS_INLINE Word opaque(Word w) {
  __asm__("" : "+r"(w));
  return w;
}

LIBC_ALWAYS_INLINE char *address_in_word(const AliasedWord *word, size_t offset) {
  return const_cast<char *>(reinterpret_cast<const char *>(word)) + offset;
}

// The first word from p on that the filter may_hold fires on. Rotated and
// unrolled like the sparse loop in _libc_strrchr below.
template <typename Filter>
LIBC_ALWAYS_INLINE const AliasedWord *first_candidate(const AliasedWord *p, Filter may_hold) {
  if (may_hold(*p) != 0) return p;
  for (;;) {
#pragma GCC unroll kSharperStride
    for (size_t i = 1; i < kSharperStride; ++i)
      if (may_hold(p[i]) != 0) return p + i;
    p += kSharperStride;
    if (may_hold(*p) != 0) return p;
  }
}

struct Match {
  const AliasedWord *word;
  Word marks;  // zero: no match
};

// The last match in the words [from, end), which hold no terminator,
// looking back one word at a time.
LIBC_ALWAYS_INLINE Match walk_back(const AliasedWord *from, const AliasedWord *end,
                                   Word pattern, Constants k) {
  while (end != from) {
    if constexpr (kWalkBackByPointer) __asm__("" : "+r"(end));
    const Word y = *--end ^ pattern;
    if (const Word f = maybe_zero(y, k); f != 0) {
      const Word marks = zero_marks_after_filter(kBranchToCloserLook ? opaque(y) : y, f);
      if (marks != 0) return {end, marks};
    }
  }
  return {nullptr, 0};
}

// The same, with the first turn written out ahead of the loop and its test
// expected to end the walk: the caller's range is often empty, and on SPARC
// that exit then gets a free (annulled) delay slot.
LIBC_ALWAYS_INLINE Match walk_back_often_empty(const AliasedWord *from, const AliasedWord *end,
                                                Word pattern, Constants k) {
  if (__builtin_expect(end == from, true)) return {nullptr, 0};
  const Word y = *--end ^ pattern;
  if (const Word f = maybe_zero(y, k); f != 0) {
    const Word marks = zero_marks_after_filter(kBranchToCloserLook ? opaque(y) : y, f);
    if (marks != 0) return {end, marks};
  }
  return walk_back(from, end, pattern, k);
}

// The same for a whole dense block. When its last word holds no match, one
// filter over the rest first tells whether looking back is worth it: it
// never misses a match, and a byte that differs from the one sought in bit 7
// can set it off, which costs only the closer look.
LIBC_ALWAYS_INLINE Match last_match_in_block(const AliasedWord *block, Word pattern,
                                             Constants k) {
  // Read the block again rather than keep all of it in registers while
  // looking for the terminator: with the words held that long, every exit
  // from that loop would pay for moving them.
  __asm__("" : "+r"(block));
  const AliasedWord *last = block + kDenseBlockWords - 1;
  if (const Word marks = zero_marks(*last ^ pattern, k); marks != 0) return {last, marks};
  Word any = 0;
#pragma GCC unroll kDenseBlockWords
  for (size_t i = 0; i < kDenseBlockWords - 1; ++i) any |= (block[i] ^ pattern) - k.ones;
  if ((any & k.highs) == 0) return {nullptr, 0};
  return walk_back(block, last, pattern, k);
}

// Marks of the matches in x, the word holding the first terminator (marks z),
// that lie before that terminator.
LIBC_ALWAYS_INLINE Word matches_before_terminator(Word x, Word z, Word pattern,
                                                  Constants k) {
  const Word y = x ^ pattern;
  // The filter marks every match and more, so when none of its marks comes
  // before the terminator, no match does: the usual answer, and without
  // the exact marks the matches of what follows the terminator (often the
  // next string of an array) cost nothing either.
  const Word f = maybe_zero(y, k);
  if (__builtin_expect(none_through_first(f, z), true)) return 0;
  return marks_through_first(zero_marks_after_filter(y, f), z);
}

}  // namespace

// Reads whole aligned words: a word may extend past the terminator, but never
// into a word (and so never into a page) the string does not reach. That is
// sound on every target, yet the bytes past the terminator may be outside the
// object, which an address sanitizer would report; those reads are exempt.
LIBC_INTERNAL LIBC_READS_WHOLE_WORDS char *_libc_strrchr(const char *s, int c) {
  const Constants k = search_constants();
  const Word pattern = broadcast(static_cast<unsigned char>(c), k);
  const uintptr_t start = reinterpret_cast<uintptr_t>(s);
  const AliasedWord *p = reinterpret_cast<const AliasedWord *>(start & ~uintptr_t{kBytes - 1});

  // The first word: bytes before the string neither end it nor match, so
  // its marks leave them out. (An aligned start, the common case, has none,
  // and the same instructions serve both.)
  const Word string_bytes =
      kStartMarksInRegister ? opaque(marks_from(start, k)) : marks_from(start, k);
  Word x = *p;
  Word z = zero_marks_within(x, string_bytes, k);
  Word m = zero_marks_within(x ^ pattern, string_bytes, k);
  if (z != 0) {
    if (m == 0) return nullptr;  // a short string without a match: settled at once
    m = marks_through_first(m, z);
    return m != 0 ? address_in_word(p, last_mark_offset(m, k)) : nullptr;
  }
  // The last match so far: its word, and its marks there (none yet if zero).
  const AliasedWord *found = kFoundOnceFound ? nullptr : p;
  Word found_marks = m;
  const AliasedWord *block;  // first word not yet searched for matches
  Word previous;             // the word before x, when both are in the block
  if constexpr (kFoundOnceFound) {
    if (m != 0) {
      found = p++;
      goto dense;
    }
  }
  ++p;
  if (m != 0) goto dense;

sparse:
  // Both the terminator and the byte sought are rare: one filter for either.
  // The loop is rotated and unrolled so that its own branch and increment
  // come once per kSparseStride words, and no exit costs anything on the way
  // through (on SPARC, each exit's pointer update rides in an annulled delay
  // slot).
  x = *p;
  if (maybe_zero_either(x, x ^ pattern, k) == 0) {
    for (;;) {
#pragma GCC unroll kStridesBeforeSharperFilter
      for (size_t stride = 0; stride < kStridesBeforeSharperFilter; ++stride) {
#pragma GCC unroll kSparseStride
        for (size_t i = 1; i < kSparseStride; ++i) {
          x = p[i];
          if (maybe_zero_either(x, x ^ pattern, k) != 0) {
            p += i;
            goto sparse_hit;
          }
        }
        p += kSparseStride;
        x = *p;
        if (maybe_zero_either(x, x ^ pattern, k) != 0) goto sparse_hit;
      }
      // A long string: on to the sharper filter, when it serves c. Its
      // constants are made here, where they pay. Both the question and the
      // constants start from the pattern as the barrier hands it over, or a
      // compiler would hoist them to where every sparse search starts (GCC
      // the question, Clang the constants: they are cheap to compute
      // speculatively, but not on every short string).
      Word searched_pattern = pattern;
      __asm__ volatile("" : "+r"(searched_pattern));
      if (ZeroOrByteFilter::applies(searched_pattern)) {
        const ZeroOrByteFilter filter = ZeroOrByteFilter::make(searched_pattern, k);
        // Where the sharper filter fires, the plain one decides; a byte
        // only the sharper one fires on sends the search on at once.
        for (++p;; ++p) {
          p = first_candidate(p, [=](Word w) { return filter(w, k); });
          x = *p;
          if (maybe_zero_either(x, x ^ pattern, k) != 0) goto sparse_hit;
        }
      }
    }
  }
sparse_hit:
  z = zero_marks(x, k);
  if (z != 0) {
    // Every word since the last match has been looked at.
    m = matches_before_terminator(x, z, pattern, k);
    if (m != 0) return address_in_word(p, last_mark_offset(m, k));
    // Usually no match at all (a bare name): a branch, not a select that
    // computes the offset first, which Clang would make of it without the
    // barrier.
    if (found_marks == 0) return nullptr;
    __asm__ volatile("" : "+r"(found_marks));
    return address_in_word(found, last_mark_offset(found_marks, k));
  }
  m = zero_marks(x ^ pattern, k);
  ++p;
  if (m == 0) goto sparse;  // only a byte >= 0x80 set the filter off
  found = p - 1;
  found_marks = m;

dense:
  block = p;
  x = block[0];
  if (const Word f = maybe_zero(x, k); f != 0) {
    z = zero_marks_after_filter(x, f);
    if (z != 0) goto terminator_at_block_start;
  }
#pragma GCC unroll kDenseBlockWords
  for (size_t i = 1; i < kDenseBlockWords; ++i) {
    previous = x;
    x = block[i];
    if (const Word f = maybe_zero(x, k); f != 0) {
      z = zero_marks_after_filter(x, f);
      if (z != 0) {
        p = block + i;
        goto terminator;
      }
    }
  }
  p = block + kDenseBlockWords;
  if (const Match match = last_match_in_block(block, pattern, k); match.marks != 0) {
    found = match.word;
    found_marks = match.marks;
    goto dense;
  }
  goto sparse;

terminator:
  // x, at p, holds the first terminator (marks z); the words from block on
  // have not been searched for matches, and the last of them is still at
  // hand. A dense block always follows a match, so one is found.
  // The word before x is made ready for its search first: nothing below
  // needs it as it was, so on SPARC this step fills the next branch's delay
  // slot for the path that uses it.
  previous ^= pattern;
  m = matches_before_terminator(x, z, pattern, k);
  if (m != 0) return address_in_word(p, last_mark_offset(m, k));
  if (const Word marks = zero_marks(previous, k); marks != 0)
    return address_in_word(p - 1, last_mark_offset(marks, k));
  // Nothing is left when the terminator is in the block's second word.
  if (const Match match = walk_back_often_empty(block, p - 1, pattern, k); match.marks != 0)
    return address_in_word(match.word, last_mark_offset(match.marks, k));
  return address_in_word(found, last_mark_offset(found_marks, k));

terminator_at_block_start:
  m = matches_before_terminator(x, z, pattern, k);
  if (m != 0) return address_in_word(block, last_mark_offset(m, k));
  return address_in_word(found, last_mark_offset(found_marks, k));
}
