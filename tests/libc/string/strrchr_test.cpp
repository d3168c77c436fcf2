// SPDX-License-Identifier: MIT
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guarded_pages.h"
#include "libc_internal.h"
#include "strrchr_model.h"

namespace {

// _libc_strrchr(s, c) with c passed in each of its encodings, which must all
// give the same answer: that answer, or else one no string can have, so the
// caller's assertion fails too.
const char *search(const char *s, int c) {
  static const char kEncodingsDisagree = '\0';
  const int byte = static_cast<unsigned char>(c);
  const char *answer = _libc_strrchr(s, byte);
  for (int encoding : strrchr_encodings) {
    const char *got = _libc_strrchr(s, byte + encoding);
    if (got != answer) {
      ADD_FAILURE() << "c=" << byte + encoding << " found " << static_cast<const void *>(got)
                    << ", c=" << byte << " found " << static_cast<const void *>(answer);
      return &kEncodingsDisagree;
    }
  }
  return answer;
}

// _libc_strrchr(s, c) with c in the encoding `turn` picks: for sweeps so
// large that every encoding of every string would dominate the suite under
// an emulator, neighbouring strings take the encodings in turn.
const char *search_in_turn(const char *s, int c, std::size_t turn) {
  return _libc_strrchr(s, static_cast<unsigned char>(c) + strrchr_encodings[turn % kStrrchrEncodings]);
}

// Byte values next to a match that word-at-a-time tricks get wrong: 0x01 and
// bytes >= 0x80 fool the classic zero test above a real zero, 0xAF is '/'
// with the high bit set, 0x7F and 0xFF sit at the carry boundaries.
constexpr std::array<unsigned char, 8> kFillers = {'a', 0x01, 0x7F, 0x80,
                                                   0xAF, 0xFF, '.', '\\'};
// 0x01 is the byte the classic zero test confuses with a zero, so finding it
// next to the terminator needs exact marks. (search() passes each in every
// encoding.)
constexpr std::array<int, 4> kSearched = {'/', '\0', 0xAF, 0x01};
// Covers two whole words on every ABI, plus the positions around them.
constexpr std::size_t kMaxAlign = 16;
constexpr std::size_t kMaxLength = 40;

// Builds filler^length, NUL, then a tail that holds the searched byte, so a
// match past the terminator is there to be (wrongly) found.
struct Subject {
  std::vector<char> storage = std::vector<char>(kMaxAlign + kMaxLength + 24);

  char *fill(std::size_t align, std::size_t length, unsigned char filler, char searched) {
    std::memset(storage.data(), searched, storage.size());
    char *s = storage.data() + align;
    std::memset(s, filler, length);
    s[length] = '\0';
    return s;
  }
};

TEST(LibcStrrchr, FindsTheLastOfTwoMatches) {
  Subject subject;
  for (char searched : {'/', '\x01'}) {
    for (unsigned char filler : kFillers) {
      if (filler == static_cast<unsigned char>(searched)) continue;
      for (std::size_t align = 0; align < kMaxAlign; ++align) {
        for (std::size_t length = 2; length <= kMaxLength; ++length) {
          for (std::size_t first = 0; first + 1 < length; ++first) {
            for (std::size_t second = first + 1; second < length; second += 3) {
              char *s = subject.fill(align, length, filler, 'x');
              s[first] = searched;
              s[second] = searched;
              ASSERT_EQ(search(s, searched), s + second)
                  << "c=" << int(searched) << " filler=" << int(filler)
                  << " align=" << align << " length=" << length << " first=" << first;
            }
          }
        }
      }
    }
  }
}

TEST(LibcStrrchr, EveryByteValueIsFoundAndNoOtherMatches) {
  // One string holding all 255 non-zero byte values, at every alignment.
  std::array<char, 256 + kMaxAlign> storage{};
  for (std::size_t align = 0; align < kMaxAlign; ++align) {
    char *s = storage.data() + align;
    for (int v = 1; v < 256; ++v) s[v - 1] = static_cast<char>(v);
    s[255] = '\0';
    for (int v = 0; v < 256; ++v) {
      const char *expected = v == 0 ? s + 255 : s + v - 1;
      ASSERT_EQ(search(s, v), expected) << "v=" << v << " align=" << align;
    }
  }
}

// The sweeps: each compares the search with the model over every string of
// a family, one row of kSweeps each. A string is filler^length and its
// terminator, with c where the row places it; the strings are made in the
// order of the row's fields, c outermost, and each is checked before the
// next is made.

// first, first + step, ... up to last.
template <std::size_t First, std::size_t Last, std::size_t Step = 1>
constexpr auto kSteps = [] {
  std::array<std::size_t, (Last - First) / Step + 1> values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = First + i * Step;
  return values;
}();

// What lies past the terminator (and, for kAllSearched, before the string),
// where a search that reads whole words sees it.
enum class Tail {
  kLeftOver,     // what the row's earlier strings left
  kSearched,     // c, just past the terminator
  kAllSearched,  // c, in every byte of the storage outside the string
};

enum class StartMatch {
  kNever,
  kOnOddLengths,    // c at the start of every string of odd length
  kWithoutAndWith,  // each string without c at its start, then with
};

constexpr std::size_t kEveryPosition = SIZE_MAX;
constexpr std::array<std::size_t, 1> kNoSpacing = {0};

struct Sweep {
  const char *name = "";  // the test's, after MatchesModel/
  std::span<const int> cs = {};
  std::span<const unsigned char> fillers = {};  // a filler equal to c is left out
  // Where a string starts: that many bytes past an aligned address or, when
  // at_page_end, where its terminator is the last byte before a guard page,
  // at each page position of guarded_pages.h.
  std::span<const std::size_t> aligns = {};
  bool at_page_end = false;
  std::span<const std::size_t> lengths = {};
  // c at each of the last near_end positions in turn, then at none (the
  // position is the length then).
  std::size_t near_end = 0;
  // c every `spacing` bytes, from spacing % 7, over the first two thirds of
  // the string; 0 for none.
  std::span<const std::size_t> spacings = kNoSpacing;
  StartMatch start = StartMatch::kNever;
  Tail tail = Tail::kLeftOver;
  // Each string searched in every encoding of c (search()), or in the
  // encoding its position picks (search_in_turn()).
  bool in_turn = false;
  // Also: the terminator is found at s + length, and `absent`, a byte no
  // string holds, is not found ('\0': no such byte).
  bool finds_terminator = false;
  char absent = '\0';
};

void PrintTo(const Sweep &sweep, std::ostream *out) { *out << sweep.name; }

constexpr std::array<int, 1> kSlash = {'/'};
constexpr std::array<unsigned char, 1> kPageFiller = {'p'};
constexpr std::array<unsigned char, 3> kSpacedFillers = {'n', 0xAF, 0x80};
constexpr std::array<unsigned char, 1> kWordFiller = {'w'};
constexpr std::array<std::size_t, 3> kSpacedLengths = {150, 397, 650};
// For the filter-change row: the fillers set the filters off without being
// zero or c (0x1F and 0xA0 for '/', 0x3F for 0x7F, 0x81 for 0x80).
constexpr std::array<int, 6> kLongSearched = {'/', 0x01, 0x7F, 0x80, 0xAF, 0};
constexpr std::array<unsigned char, 8> kLongFillers = {'n', 0x01, 0x1F, 0x3F,
                                                       0x7F, 0x81, 0xA0, 0xAF};
// The longest run past the point where the filters change (at most 392
// bytes in, with 8-byte words) by a whole turn of the loop after it (128
// bytes); c sits at each position of the last nine 8-byte words, in every
// length that has them.
constexpr std::size_t kLongMaxLength = 560;
constexpr std::size_t kLongNearEnd = 72;

constexpr Sweep kSweeps[] = {
    {.name = "AtEveryAlignmentLengthAndPosition",
     .cs = kSearched,
     .fillers = kFillers,
     .aligns = kSteps<0, kMaxAlign - 1>,
     .lengths = kSteps<0, kMaxLength>,
     .near_end = kEveryPosition,
     .tail = Tail::kAllSearched},
    // At every position of the page within the largest page size, so a
    // search that assumes larger pages than the machine's loads across.
    {.name = "NeverReadsPastTheTerminatorsPage",
     .cs = kSlash,
     .fillers = kPageFiller,
     .at_page_end = true,
     .lengths = kSteps<0, kMaxLength>,
     .near_end = kEveryPosition,
     .finds_terminator = true,
     .absent = 'q'},
    // Matches every `spacing` bytes, then a tail without: the search
    // switches between looking for both bytes and looking for the terminator
    // alone, and each switch point, terminator position and byte around it
    // is exercised.
    {.name = "SpacedOverManyWordsThenATail",
     .cs = kSlash,
     .fillers = kSpacedFillers,
     .aligns = kSteps<0, kMaxAlign - 1, 3>,
     .lengths = kSpacedLengths,
     .spacings = kSteps<1, 72>},
    // The terminator at every position of the unrolled loops' words, with
    // no match at all and with a single match at the very start.
    {.name = "TerminatorAtEveryPositionOverManyWords",
     .cs = kSlash,
     .fillers = kWordFiller,
     .aligns = kSteps<0, kMaxAlign - 1>,
     .lengths = kSteps<0, 240>,
     .start = StartMatch::kWithoutAndWith,
     .tail = Tail::kSearched,
     .finds_terminator = true},
    // Once a string has run long without a match the search changes
    // filters, for each c to the one that serves it: the terminator and a
    // match sit at every position of the last words before and after that
    // point (on any word size), with or without a match far before them.
    // So many strings take c's encodings in turn.
    {.name = "WhereTheLoopFilterChanges",
     .cs = kLongSearched,
     .fillers = kLongFillers,
     .aligns = kSteps<0, kMaxAlign - 1, 5>,
     .lengths = kSteps<kLongNearEnd, kLongMaxLength>,
     .near_end = kLongNearEnd,
     .start = StartMatch::kOnOddLengths,
     .tail = Tail::kSearched,
     .in_turn = true},
};

// One string of a sweep: it writes itself, and is told only when a check
// of it fails.
struct SweepString {
  const Sweep &sweep;
  int c;
  unsigned char filler;
  std::size_t spacing, place, length;
  bool start;
  std::size_t position;

  // At `at` in storage, which the tail may fill around it.
  char *write(std::vector<char> &storage, char *at) const {
    const char searched = static_cast<char>(c);
    if (sweep.tail == Tail::kAllSearched) std::memset(storage.data(), searched, storage.size());
    char *s = at;
    std::memset(s, filler, length);
    if (spacing != 0)
      for (std::size_t i = spacing % 7; i < length * 2 / 3; i += spacing) s[i] = searched;
    if (start) s[0] = searched;
    if (position < length) s[position] = searched;
    s[length] = '\0';
    if (sweep.tail == Tail::kSearched) s[length + 1] = searched;  // must not count
    return s;
  }
};

std::ostream &operator<<(std::ostream &out, const SweepString &string) {
  const Sweep &sweep = string.sweep;
  // search() passes every encoding itself and reports those that disagree.
  const int c = sweep.in_turn ? static_cast<unsigned char>(string.c) +
                                    strrchr_encodings[string.position % kStrrchrEncodings]
                              : string.c;
  out << sweep.name << ": c=" << c << " filler=" << int(string.filler);
  if (string.spacing != 0) out << " spacing=" << string.spacing;
  out << (sweep.at_page_end ? " page position=" : " align=") << string.place
      << " length=" << string.length;
  if (string.start) out << " c at the start";
  if (sweep.near_end != 0) out << " position=" << string.position;
  return out;
}

// Whether the string has c at its start, in the given turn of the row's
// start matches (kWithoutAndWith takes two).
bool starts_with_c(const Sweep &sweep, int c, std::size_t length, std::size_t turn) {
  if (c == 0 || length == 0) return false;  // it would end the string
  switch (sweep.start) {
    case StartMatch::kNever:
      return false;
    case StartMatch::kOnOddLengths:
      return length % 2 != 0;
    case StartMatch::kWithoutAndWith:
      return turn == 1;
  }
  return false;
}

class LibcStrrchrSweep : public testing::TestWithParam<Sweep> {};

TEST_P(LibcStrrchrSweep, MatchesModel) {
  const Sweep &sweep = GetParam();
  std::size_t max_length = 0;
  for (std::size_t length : sweep.lengths) max_length = std::max(max_length, length);
  // Room for the tail, and for the whole words a search reads past it.
  std::vector<char> storage(kMaxAlign + max_length + 32);
  const std::size_t places = sweep.at_page_end ? guarded_pages_positions() : sweep.aligns.size();
  const std::size_t start_turns = sweep.start == StartMatch::kWithoutAndWith ? 2 : 1;
  for (int c : sweep.cs) {
    for (unsigned char filler : sweep.fillers) {
      if (filler == static_cast<unsigned char>(c)) continue;
      for (std::size_t spacing : sweep.spacings) {
        for (std::size_t place = 0; place < places; ++place) {
          std::optional<GuardedBuffer> page;
          if (sweep.at_page_end) page.emplace(place);
          char *const at = storage.data() + (sweep.at_page_end ? 0 : sweep.aligns[place]);
          for (std::size_t length : sweep.lengths) {
            for (std::size_t turn = 0; turn < start_turns; ++turn) {
              const bool start = starts_with_c(sweep, c, length, turn);
              for (std::size_t position = length - std::min(length, sweep.near_end);
                   position <= length; ++position) {
                const SweepString string{sweep, c, filler, spacing, place, length, start, position};
                char *s = string.write(storage, at);
                if (page) s = page->place_at_end(s, length + 1);
                const char *got = sweep.in_turn ? search_in_turn(s, c, position) : search(s, c);
                ASSERT_EQ(got, model_strrchr(s, c)) << string;
                if (sweep.finds_terminator) {
                  ASSERT_EQ(search(s, '\0'), s + length) << string;
                }
                if (sweep.absent != '\0') {
                  ASSERT_EQ(search(s, sweep.absent), nullptr) << string;
                }
              }
            }
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LibcStrrchr, LibcStrrchrSweep, testing::ValuesIn(kSweeps),
                         [](const testing::TestParamInfo<Sweep> &info) {
                           return std::string(info.param.name);
                         });

TEST(LibcStrrchr, LongStringsWithMatchesFarApart) {
  std::vector<char> s(5000, 'n');
  s.back() = '\0';
  EXPECT_EQ(search(s.data(), '/'), nullptr);
  for (std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{2047},
                         std::size_t{4095}, std::size_t{4998}}) {
    s[at] = '/';
    EXPECT_EQ(search(s.data(), '/'), s.data() + at) << "at=" << at;
  }
}

}  // namespace
