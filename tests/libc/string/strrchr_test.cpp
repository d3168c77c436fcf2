// SPDX-License-Identifier: MIT
#include <array>
#include <cstddef>
#include <cstring>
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

TEST(LibcStrrchr, MatchesModelAtEveryAlignmentLengthAndPosition) {
  Subject subject;
  for (int c : kSearched) {
    const char searched = static_cast<char>(c);
    for (unsigned char filler : kFillers) {
      if (filler == static_cast<unsigned char>(searched)) continue;
      for (std::size_t align = 0; align < kMaxAlign; ++align) {
        for (std::size_t length = 0; length <= kMaxLength; ++length) {
          // position == length: no match inside the string.
          for (std::size_t position = 0; position <= length; ++position) {
            char *s = subject.fill(align, length, filler, searched);
            if (position < length) s[position] = searched;
            ASSERT_EQ(search(s, c), model_strrchr(s, c))
                << "c=" << c << " filler=" << int(filler) << " align=" << align
                << " length=" << length << " position=" << position;
          }
        }
      }
    }
  }
}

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

// At every position of the page within the largest page size, so a search
// that assumes larger pages than the machine's loads across.
TEST(LibcStrrchr, NeverReadsPastTheTerminatorsPage) {
  std::vector<char> bytes;
  for (std::size_t page = 0; page < guarded_pages_positions(); ++page) {
    GuardedBuffer buffer(page);
    for (std::size_t length = 0; length <= kMaxLength; ++length) {
      for (std::size_t position = 0; position <= length; ++position) {
        bytes.assign(length, 'p');
        if (position < length) bytes[position] = '/';
        bytes.push_back('\0');
        const char *s = buffer.place_at_end(bytes.data(), bytes.size());
        ASSERT_EQ(search(s, '/'), model_strrchr(s, '/'))
            << "length=" << length << " page position=" << page;
        ASSERT_EQ(search(s, '\0'), s + length);
        ASSERT_EQ(search(s, 'q'), nullptr);
      }
    }
  }
}

// Matches every `spacing` bytes, then a tail without: the search switches
// between looking for both bytes and looking for the terminator alone, and
// each switch point, terminator position and byte around it is exercised.
TEST(LibcStrrchr, MatchesSpacedOverManyWordsThenATail) {
  std::vector<char> storage(kMaxAlign + 700);
  for (unsigned char filler : {static_cast<unsigned char>('n'), static_cast<unsigned char>(0xAF),
                               static_cast<unsigned char>(0x80)}) {
    for (std::size_t spacing = 1; spacing <= 72; ++spacing) {
      for (std::size_t align = 0; align < kMaxAlign; align += 3) {
        for (std::size_t length : {std::size_t{150}, std::size_t{397}, std::size_t{650}}) {
          char *s = storage.data() + align;
          std::memset(s, filler, length);
          for (std::size_t at = spacing % 7; at < length * 2 / 3; at += spacing) s[at] = '/';
          s[length] = '\0';
          ASSERT_EQ(search(s, '/'), model_strrchr(s, '/'))
              << "filler=" << int(filler) << " spacing=" << spacing << " align=" << align
              << " length=" << length;
        }
      }
    }
  }
}

// The terminator at every position of the unrolled loops' words, with no
// match at all and with a single match at the very start.
TEST(LibcStrrchr, TerminatorAtEveryPositionOverManyWords) {
  std::vector<char> storage(kMaxAlign + 260);
  for (std::size_t align = 0; align < kMaxAlign; ++align) {
    for (std::size_t length = 0; length <= 240; ++length) {
      for (bool match_at_start : {false, true}) {
        char *s = storage.data() + align;
        std::memset(s, 'w', length);
        if (match_at_start && length > 0) s[0] = '/';
        s[length] = '\0';
        s[length + 1] = '/';  // past the terminator: must not count
        ASSERT_EQ(search(s, '/'), model_strrchr(s, '/'))
            << "align=" << align << " length=" << length << " match_at_start=" << match_at_start;
        ASSERT_EQ(search(s, '\0'), s + length);
      }
    }
  }
}

// Once a string has run long without a match the search changes filters,
// for each c to the one that serves it: here the terminator and a match sit
// at every position of the last words before and after that point (on any
// word size), among fillers that set the filters off without being zero or
// c (0x1F and 0xA0 for '/', 0x3F for 0x7F, 0x81 for 0x80), with or without
// a match far before them.
TEST(LibcStrrchr, MatchesModelWhereTheLoopFilterChanges) {
  constexpr std::array<unsigned char, 8> kLongFillers = {'n', 0x01, 0x1F, 0x3F,
                                                         0x7F, 0x81, 0xA0, 0xAF};
  // Past the point where the filters change (at most 392 bytes in, with
  // 8-byte words) by a whole turn of the loop after it (128 bytes).
  constexpr std::size_t kMaxLength = 560;
  constexpr std::size_t kNearEnd = 72;
  std::vector<char> storage(kMaxAlign + kMaxLength + 2);
  for (int c : {int{'/'}, 0x01, 0x7F, 0x80, 0xAF, 0}) {
    const char searched = static_cast<char>(c);
    for (unsigned char filler : kLongFillers) {
      if (filler == static_cast<unsigned char>(searched)) continue;
      for (std::size_t align = 0; align < kMaxAlign; align += 5) {
        for (std::size_t length = 56; length <= kMaxLength; ++length) {
          // position == length: no match near the end; an odd length
          // has one at its start too (c other than zero), the answer then.
          for (std::size_t position = length - kNearEnd; position <= length; ++position) {
            char *s = storage.data() + align;
            std::memset(s, filler, length);
            if (c != 0 && length % 2 != 0) s[0] = searched;
            if (position < length) s[position] = searched;
            s[length] = '\0';
            s[length + 1] = searched;  // past the terminator: must not count
            ASSERT_EQ(search_in_turn(s, c, position), model_strrchr(s, c))
                << "c=" << static_cast<unsigned char>(c) + strrchr_encodings[position % kStrrchrEncodings]
                << " filler=" << int(filler) << " align=" << align << " length=" << length
                << " position=" << position;
          }
        }
      }
    }
  }
}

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
