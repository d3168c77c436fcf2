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
// Short enough that the main loop is interrupted at many different points.
constexpr suseconds_t kTimerMicroseconds = 50;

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
  const itimerval every = {{0, kTimerMicroseconds}, {0, kTimerMicroseconds}};
  ASSERT_EQ(setitimer(ITIMER_REAL, &every, nullptr), 0);

  std::size_t loops = 0, foreign = 0;
  while (handled.load(std::memory_order_relaxed) < kSignals) {
    setprogname(kMainArgument);
    if (!is_a_name_set_here(read_progname())) ++foreign;
    ++loops;
  }
  const itimerval stop = {};
  ASSERT_EQ(setitimer(ITIMER_REAL, &stop, nullptr), 0);
  ASSERT_EQ(sigaction(SIGALRM, &previous, nullptr), 0);

  std::printf("%d signals handled, %zu setprogname calls and reads in the main loop\n",
              kSignals, loops);
  EXPECT_EQ(handler_failures.load(), 0) << "the handler read a name nobody set";
  EXPECT_EQ(foreign, 0u) << "the main loop read a name nobody set";
}

}  // namespace
