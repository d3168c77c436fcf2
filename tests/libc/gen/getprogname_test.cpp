// SPDX-License-Identifier: MIT
#include <progname.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "progname_cases.h"

namespace {

class GetprognameCase : public ::testing::TestWithParam<progname_case> {};

TEST_P(GetprognameCase, ReturnsExactlyWhatTheSetterStored) {
  const progname_case &c = GetParam();
  // The range runs one past strlen, so the copy keeps its terminator.
  std::vector<char> argument(c.argument, c.argument + std::strlen(c.argument) + 1);

  setprogname(argument.data());
  // Set only after setprogname has returned, so a different value below can come only from the
  // getter.
  errno = 4321;
  const char *name = getprogname();
  EXPECT_EQ(errno, 4321) << "getprogname must not touch errno";

  // Both checks compare addresses, not characters: an equal string stored elsewhere would fail.
  EXPECT_EQ(name, argument.data() + c.name_offset);
  EXPECT_EQ(name, __progname);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeTable, GetprognameCase,
    ::testing::ValuesIn(progname_cases, progname_cases + PROGNAME_CASE_COUNT),
    [](const ::testing::TestParamInfo<progname_case> &info) {
      return "case" + std::to_string(info.index);
    });

// The C library and programs may write __progname themselves; the getter
// must report that, not a value of its own.
TEST(Getprogname, ReadsTheProcessWideNameWhoeverWroteIt) {
  static const char written_directly[] = "set-by-libc";
  const char *saved = __progname;

  // Bypasses the setter, so a getter returning a pointer that setprogname had cached for it would
  // fail the next check.
  __progname = written_directly;
  EXPECT_EQ(getprogname(), written_directly);

  // Restores the process-wide variable for whatever runs next.
  __progname = saved;
  EXPECT_EQ(getprogname(), saved);
}

}  // namespace
