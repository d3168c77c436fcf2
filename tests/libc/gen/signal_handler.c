/* SPDX-License-Identifier: MIT */
/*
 * setprogname from a signal handler that interrupts the main thread at
 * arbitrary points of a loop in which it sets and reads the name itself,
 * often inside its own setprogname call. A lock in setprogname would
 * deadlock the handler (the test then times out), an allocation could
 * corrupt or deadlock malloc, and a store done in steps would let the
 * handler see, or build on, the interrupted call's interim value.
 */
#include <progname.h>

#include <errno.h>
#include <signal.h>
#include <stdatomic.h>
#include <stddef.h>
#include <stdio.h>
#include <sys/time.h>

enum { SIGNALS = 2000 };

/* One signal at a time, each armed by the main loop once the last was
   handled: signals cannot pile up faster than the loop runs (as they would
   under emulation), and the varying delay lands them at ever different
   points of the loop. */
static int arm_timer(int signal_number) {
  const struct itimerval once = {{0, 0}, {0, 20 + signal_number * 7 % 61}};
  return setitimer(ITIMER_REAL, &once, NULL);
}

/* Constant data only: the handler uses nothing that needs setting up. */
static const char main_argument[] = "/usr/sbin/main-loop";
static const char *const main_name = main_argument + 10;
static const char handler_arguments[2][24] = {"/var/run/in-handler-a", "in/handler-b"};
static const char *const handler_names[2] = {handler_arguments[0] + 9,
                                             handler_arguments[1] + 3};

/* Lock-free, so safe to use from the handler. */
static atomic_int handled;
static atomic_int handler_failures;

static int is_a_name_set_here(const char *name) {
  return name == main_name || name == handler_names[0] || name == handler_names[1];
}

static void set_name_from_handler(int signal_number) {
  (void)signal_number;
  const int saved_errno = errno;
  const int n = atomic_load_explicit(&handled, memory_order_relaxed);
  /* The main thread may be inside its own setprogname call right now. */
  const int found_whole_name = is_a_name_set_here(getprogname());
  setprogname(handler_arguments[n % 2]);
  if (!found_whole_name || getprogname() != handler_names[n % 2] || errno != saved_errno)
    atomic_fetch_add_explicit(&handler_failures, 1, memory_order_relaxed);
  atomic_store_explicit(&handled, n + 1, memory_order_relaxed);
}

int main(void) {
  _Static_assert(ATOMIC_INT_LOCK_FREE == 2, "the handler's counters must be lock-free");
  setprogname(main_argument);
  struct sigaction action = {0};
  action.sa_handler = set_name_from_handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  struct sigaction previous;
  if (sigaction(SIGALRM, &action, &previous) != 0) {
    perror("sigaction");
    return 1;
  }

  size_t loops = 0, foreign = 0;
  int armed_for = -1;
  for (int seen; (seen = atomic_load_explicit(&handled, memory_order_relaxed)) < SIGNALS;) {
    if (seen != armed_for) {
      if (arm_timer(seen) != 0) {
        perror("setitimer");
        return 1;
      }
      armed_for = seen;
    }
    setprogname(main_argument);
    if (!is_a_name_set_here(getprogname())) ++foreign;
    ++loops;
  }
  if (sigaction(SIGALRM, &previous, NULL) != 0) {
    perror("sigaction");
    return 1;
  }

  printf("%d signals handled, %zu setprogname calls and reads in the main loop\n", SIGNALS,
         loops);
  int failed = 0;
  if (atomic_load(&handler_failures) != 0) {
    fprintf(stderr, "the handler read a name nobody set, or lost errno, %d times\n",
            atomic_load(&handler_failures));
    failed = 1;
  }
  if (foreign != 0) {
    fprintf(stderr, "the main loop read a name nobody set %zu times\n", foreign);
    failed = 1;
  }
  return failed;
}
