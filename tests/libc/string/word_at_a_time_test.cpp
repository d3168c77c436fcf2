// SPDX-License-Identifier: MIT
// The word-at-a-time helpers against byte-by-byte answers, on words built
// from bytes in address order, so the same cases hold for either byte order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "string/word_at_a_time.h"

namespace {

using namespace libc::word_at_a_time;

using Bytes = std::array<unsigned char, kBytes>;

Word word_of(const Bytes &bytes) {
  Word w;
  std::memcpy(&w, bytes.data(), kBytes);
  return w;
}

// Marks (0x80) at the offsets whose bit is set in `which`.
Word marks_at(unsigned which) {
  Bytes bytes{};
  for (std::size_t i = 0; i < kBytes; ++i) bytes[i] = (which >> i) & 1 ? 0x80 : 0;
  return word_of(bytes);
}

TEST(WordAtATime, ZeroMarksAreExactForEveryByteValueAndNeighbour) {
  const Constants k = Constants::make();
  for (unsigned v = 0; v < 256; ++v) {
    for (unsigned neighbour : {0u, 1u, 0x7Fu, 0x80u, 0xFFu}) {
      for (std::size_t at = 0; at < kBytes; ++at) {
        Bytes bytes;
        bytes.fill(static_cast<unsigned char>(neighbour));
        bytes[at] = static_cast<unsigned char>(v);
        const Word marks = zero_marks(word_of(bytes), k);
        unsigned expected = 0;
        for (std::size_t i = 0; i < kBytes; ++i) expected |= (bytes[i] == 0 ? 1u : 0u) << i;
        ASSERT_EQ(marks, marks_at(expected)) << "v=" << v << " neighbour=" << neighbour;
        // The filter never misses a zero byte, and the marks derived from
        // it once it fires are the same exact marks.
        const Word filter = maybe_zero(word_of(bytes), k);
        if (expected != 0) {
          ASSERT_NE(filter, Word{0});
        }
        if (filter != 0) {
          ASSERT_EQ(zero_marks_after_filter(word_of(bytes), filter), marks)
              << "v=" << v << " neighbour=" << neighbour;
        }
      }
    }
  }
}

// Marks of the bytes equal to v.
unsigned offsets_equal_to(const Bytes &bytes, unsigned char v) {
  unsigned which = 0;
  for (std::size_t i = 0; i < kBytes; ++i) which |= (bytes[i] == v ? 1u : 0u) << i;
  return which;
}

// Every byte value beside every neighbour value, at every offset: the loop
// filter used for c never misses a zero or c byte, and whenever it fires the
// exact marks the search takes from the word are right.
template <typename Filter>
void expect_filter_never_misses(unsigned char c, Filter may_hold, Constants k) {
  const Word pattern = broadcast(c, k);
  for (unsigned v = 0; v < 256; ++v) {
    for (unsigned neighbour = 0; neighbour < 256; ++neighbour) {
      for (std::size_t at = 0; at < kBytes; ++at) {
        Bytes bytes;
        bytes.fill(static_cast<unsigned char>(neighbour));
        bytes[at] = static_cast<unsigned char>(v);
        const Word x = word_of(bytes);
        const unsigned zeros = offsets_equal_to(bytes, 0);
        const unsigned matches = offsets_equal_to(bytes, c);
        if (may_hold(x) == 0) {
          ASSERT_EQ(zeros | matches, 0u) << "c=" << int(c) << " v=" << v
                                         << " neighbour=" << neighbour << " at=" << at;
          continue;
        }
        ASSERT_EQ(zero_marks(x, k), marks_at(zeros)) << "c=" << int(c) << " v=" << v;
        ASSERT_EQ(zero_marks(x ^ pattern, k), marks_at(matches)) << "c=" << int(c) << " v=" << v;
      }
    }
  }
}

TEST(WordAtATime, SharperFilterNeverMissesAZeroOrTheByteSought) {
  const Constants k = Constants::make();
  // The one the library searches for, the lowest and highest c served, and
  // the one whose flip takes the longest smear (six bits below h).
  for (unsigned char c : {static_cast<unsigned char>('/'), static_cast<unsigned char>(0x01),
                          static_cast<unsigned char>(0x7F), static_cast<unsigned char>(0x40)}) {
    ASSERT_TRUE(ZeroOrByteFilter::applies(broadcast(c, k))) << "c=" << int(c);
    const ZeroOrByteFilter filter = ZeroOrByteFilter::make(broadcast(c, k), k);
    expect_filter_never_misses(c, [&](Word x) { return filter(x, k); }, k);
  }
}

TEST(WordAtATime, PlainFilterServesZeroAndBytesFrom0x80) {
  const Constants k = Constants::make();
  for (unsigned char c : {static_cast<unsigned char>(0), static_cast<unsigned char>(0x80),
                          static_cast<unsigned char>(0xAF), static_cast<unsigned char>(0xFF)}) {
    ASSERT_FALSE(ZeroOrByteFilter::applies(broadcast(c, k))) << "c=" << int(c);
    const Word pattern = broadcast(c, k);
    expect_filter_never_misses(c, [&](Word x) { return maybe_zero_either(x, x ^ pattern, k); },
                               k);
  }
}

// Like the plain filter, the sharper one stays quiet for '/' on the bytes
// names are made of, so a search through a name does not stop on them.
TEST(WordAtATime, SharperFilterIsQuietOnNameBytesForSlash) {
  const Constants k = Constants::make();
  const ZeroOrByteFilter filter = ZeroOrByteFilter::make(broadcast('/', k), k);
  std::vector<unsigned char> name_bytes = {'-', '.', '_', '+', '~', '@', ',', ':', '=', ' '};
  for (unsigned char b = '0'; b <= '9'; ++b) name_bytes.push_back(b);
  for (unsigned char b = 'A'; b <= 'Z'; ++b) name_bytes.push_back(b);
  for (unsigned char b = 'a'; b <= 'z'; ++b) name_bytes.push_back(b);
  for (unsigned char v : name_bytes) {
    for (unsigned char neighbour : name_bytes) {
      for (std::size_t at = 0; at < kBytes; ++at) {
        Bytes bytes;
        bytes.fill(neighbour);
        bytes[at] = v;
        ASSERT_EQ(filter(word_of(bytes), k), Word{0}) << "v=" << int(v) << " neighbour="
                                                        << int(neighbour);
      }
    }
  }
}

TEST(WordAtATime, LastMarkAndMarksThroughFirstForEveryMarkSet) {
  const Constants k = Constants::make();
  for (unsigned m = 1; m < (1u << kBytes); ++m) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < kBytes; ++i)
      if ((m >> i) & 1) last = i;
    ASSERT_EQ(last_mark_offset(marks_at(m), k), last) << "m=" << m;
    ASSERT_EQ(last_mark_offset_by_counting(marks_at(m), k), last) << "m=" << m;

    for (unsigned z = 1; z < (1u << kBytes); ++z) {
      if ((m & z) != 0) continue;  // a byte is a match or a terminator
      const unsigned first_zero = z & -z;
      const unsigned through = m & (first_zero | (first_zero - 1));
      ASSERT_EQ(marks_through_first(marks_at(m), marks_at(z)), marks_at(through))
          << "m=" << m << " z=" << z;
      ASSERT_EQ(none_through_first(marks_at(m), marks_at(z)), through == 0)
          << "m=" << m << " z=" << z;
    }
  }
}

TEST(WordAtATime, MarksFromCoverTheBytesAtAndAfterTheOffsetOnly) {
  const Constants k = Constants::make();
  // Any number with the offset as its remainder gives the same word, an
  // address in the upper half included.
  for (std::uintptr_t base : {std::uintptr_t{0}, std::uintptr_t{kBytes * 1001},
                              ~std::uintptr_t{0} - (kBytes - 1)}) {
    for (std::size_t offset = 0; offset < kBytes; ++offset) {
      Bytes expected{};
      for (std::size_t i = offset; i < kBytes; ++i) expected[i] = 0x80;
      EXPECT_EQ(marks_from(base + offset, k), word_of(expected))
          << "base=" << base << " offset=" << offset;
    }
  }
}

TEST(WordAtATime, ZeroMarksWithinLeaveTheOtherBytesOut) {
  const Constants k = Constants::make();
  // Zero bytes everywhere but where a zero in the bytes left out must not
  // disturb the others: next to 0x01, which a borrow would turn into a mark.
  for (std::size_t offset = 0; offset < kBytes; ++offset) {
    for (unsigned zeros = 0; zeros < (1u << kBytes); ++zeros) {
      Bytes bytes;
      for (std::size_t i = 0; i < kBytes; ++i) bytes[i] = (zeros >> i) & 1 ? 0 : 0x01;
      const unsigned kept = zeros & ~((1u << offset) - 1);
      ASSERT_EQ(zero_marks_within(word_of(bytes), marks_from(offset, k), k), marks_at(kept))
          << "offset=" << offset << " zeros=" << zeros;
    }
  }
}

}  // namespace
