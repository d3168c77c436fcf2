// SPDX-License-Identifier: MIT
// setprogname from a signal handler that interrupts the main thread at
// arbitrary points of a loop in which it sets and reads the name itself,
// often inside its own setprogname call. A lock in setprogname would
// deadlock the handler (the test then times out), an allocation could
// corrupt or deadlock malloc, and a store done in steps would let the
// handler see, or build on, the interrupted call's interim value.
#include <progname.h>

#include <signal.h>
#include <sys/time.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>

#include <gtest/gtest.h>

#include "read_progname.h"

namespace {

constexpr int kSignals = 2000;

// One signal at a time, each armed by the main loop once the last was
// handled: signals cannot pile up faster than the loop runs (as they would
// under emulation), and the varying delay lands them at ever different
// points of the loop.
int arm_timer(int signal_number) {
  const itimerval once = {{0, 0}, {0, 20 + signal_number * 7 % 61}};
  return setitimer(ITIMER_REAL, &once, nullptr);
}

// Constant data only: the handler uses nothing that needs setting up.
const char kMainArgument[] = "/usr/sbin/main-loop";
const char *const kMainName = kMainArgument + 10;
const char kHandlerArguments[2][24] = {"/var/run/in-handler-a", "in/handler-b"};
const char *const kHandlerNames[2] = {kHandlerArguments[0] + 9, kHandlerArguments[1] + 3};

std::atomic<int> handled{0};
std::atomic<int> handler_failures{0};

bool is_a_name_set_here(const char *name) {
  return name == kMainName || name == kHandlerNames[0] || name == kHandlerNames[1];
}

void set_name_from_handler(int) {
  const int saved_errno = errno;
  const int n = handled.load(std::memory_order_relaxed);
  // The main thread may be inside its own setprogname call right now.
  const bool found_whole_name = is_a_name_set_here(read_progname());
  setprogname(kHandlerArguments[n % 2]);
  if (!found_whole_name || read_progname() != kHandlerNames[n % 2] || errno != saved_errno)
    handler_failures.fetch_add(1, std::memory_order_relaxed);
  handled.store(n + 1, std::memory_order_relaxed);
}

TEST(SignalHandler, SetsTheNameWhileTheInterruptedThreadSetsAndReadsIt) {
  setprogname(kMainArgument);
  struct sigaction action = {};
  action.sa_handler = set_name_from_handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  struct sigaction previous;
  ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);

  std::size_t loops = 0, foreign = 0;
  int armed_for = -1;
  for (int seen; (seen = handled.load(std::memory_order_relaxed)) < kSignals;) {
    if (seen != armed_for) {
      ASSERT_EQ(arm_timer(seen), 0);
      armed_for = seen;
    }
    setprogname(kMainArgument);
    if (!is_a_name_set_here(read_progname())) ++foreign;
    ++loops;
  }
  ASSERT_EQ(sigaction(SIGALRM, &previous, nullptr), 0);

  std::printf("%d signals handled, %zu setprogname calls and reads in the main loop\n",
              kSignals, loops);
  EXPECT_EQ(handler_failures.load(), 0) << "the handler read a name nobody set";
  EXPECT_EQ(foreign, 0u) << "the main loop read a name nobody set";
}

}  // namespace
