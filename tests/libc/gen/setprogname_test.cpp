// SPDX-License-Identifier: MIT
#include <progname.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "progname_cases.h"

namespace {

// Each case runs on a private copy, so the pointer __progname receives can
// be checked for identity with a place inside that copy.
class SetprognameCase : public ::testing::TestWithParam<progname_case> {};

TEST_P(SetprognameCase, PointsAtFinalComponentInsideArgument) {
  const progname_case &c = GetParam();
  std::vector<char> argument(c.argument, c.argument + std::strlen(c.argument) + 1);
  // Snapshot with the terminator included, so the comparison at the end notices a change to any
  // byte of the argument.
  const std::vector<char> before = argument;

  errno = 4321;
  setprogname(argument.data());
  EXPECT_EQ(errno, 4321) << "setprogname must not touch errno";

  EXPECT_EQ(__progname, argument.data() + c.name_offset);
  // Compares with the table's string, not the copy, so altered characters would show even though
  // the pointer is right.
  EXPECT_STREQ(__progname, c.argument + c.name_offset);
  EXPECT_EQ(std::strchr(__progname, '/'), nullptr);
  EXPECT_EQ(argument, before) << "the argument must not be written";
}

INSTANTIATE_TEST_SUITE_P(
    EdgeTable, SetprognameCase,
    ::testing::ValuesIn(progname_cases, progname_cases + PROGNAME_CASE_COUNT),
    [](const ::testing::TestParamInfo<progname_case> &info) {
      return "case" + std::to_string(info.index);
    });

TEST(Setprogname, LastCallWinsAndEarlierStringIsLeftAlone) {
  char first[] = "/bin/first";
  char second[] = "second/name";

  setprogname(first);
  setprogname(second);

  // The slash in "second/name" is at index 6, so the name starts at 7.
  EXPECT_EQ(__progname, second + 7);
  EXPECT_STREQ(first, "/bin/first");
}

TEST(Setprogname, CallerEditsShowThroughTheName) {
  char path[] = "/opt/tool";
  setprogname(path);

  // The name is a pointer into path, starting at index 5, so this edit turns "tool" into "pool"
  // without another setprogname call.
  path[5] = 'p';
  EXPECT_STREQ(__progname, "pool");
  // Index 7 is the name's third character, so ending the string there leaves "po".
  path[7] = '\0';
  EXPECT_STREQ(__progname, "po");
}

TEST(Setprogname, WorksOnStringLiteralsInReadOnlyStorage) {
  static const char path[] = "/sbin/init";
  setprogname(path);
  // The last slash is at index 5. The array is const, so a setter that wrote to its argument, even
  // briefly, would typically fault here.
  EXPECT_EQ(__progname, path + 6);
}

}  // namespace
