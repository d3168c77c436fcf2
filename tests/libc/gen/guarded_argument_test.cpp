// SPDX-License-Identifier: MIT
// setprogname on arguments placed so that a stray access cannot pass
// unnoticed: the terminator is the last byte before an inaccessible page,
// and the page holding the string is either writable (the bytes are compared
// afterwards) or read-only (any write faults, even one undone later).
#include <progname.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "guarded_pages.h"
#include "progname_cases.h"

namespace {

// Five 64-bit words. The end is fixed at the page boundary, so the lengths
// put the start at every alignment within a word several times over.
constexpr std::size_t kMaxLength = 5 * 8;
// Bytes next to a slash that word-at-a-time code gets wrong: 0x01 and bytes
// >= 0x80 fool the classic zero test, 0xAF is '/' with the high bit set.
constexpr unsigned char kFillers[] = {'a', 0x01, 0x80, 0xAF, 0xFF};
// errno values the call must hand back untouched, 0 included.
constexpr int kErrnoValues[] = {0, EINTR, ERANGE, 4321};

enum class Page { kWritable, kReadOnly };

class GuardedArgument : public ::testing::TestWithParam<Page> {};

TEST_P(GuardedArgument, EveryLengthAndSlashPositionEndingAtTheGuardPage) {
  const bool read_only = GetParam() == Page::kReadOnly;
  GuardedBuffer buffer;
  std::vector<char> bytes;
  std::size_t calls = 0;
  for (std::size_t length = 0; length <= kMaxLength; ++length) {
    for (unsigned char filler : kFillers) {
      // slash == length: the argument has no slash at all.
      for (std::size_t slash = 0; slash <= length; ++slash) {
        bytes.assign(length, static_cast<char>(filler));
        if (slash < length) bytes[slash] = '/';
        bytes.push_back('\0');
        buffer.set_read_only(false);
        const char *argument = buffer.place_at_end(bytes.data(), bytes.size());
        if (read_only) buffer.set_read_only(true);

        const int errno_before = kErrnoValues[calls++ % std::size(kErrnoValues)];
        errno = errno_before;
        setprogname(argument);
        const int errno_after = errno;

        const char *expected = slash < length ? argument + slash + 1 : argument;
        ASSERT_EQ(__progname, expected)
            << "length=" << length << " filler=" << int(filler) << " slash=" << slash;
        ASSERT_EQ(errno_after, errno_before) << "length=" << length;
        if (!read_only) {
          ASSERT_EQ(std::memcmp(argument, bytes.data(), bytes.size()), 0)
              << "argument written: length=" << length << " slash=" << slash;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Page, GuardedArgument,
                         ::testing::Values(Page::kWritable, Page::kReadOnly),
                         [](const ::testing::TestParamInfo<Page> &info) {
                           return info.param == Page::kReadOnly ? "ReadOnly" : "Writable";
                         });

}  // namespace
