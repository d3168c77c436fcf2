// SPDX-License-Identifier: MIT
// Wall-clock time per call over the real names, of one setter per process:
// two functions timed in one process disturb each other (the platform's side
// measured twice as slow next to setprogname), so scripts/run-benchmarks.sh
// starts one process per function and alternates them.
//
//   corpus_timer FUNCTION FORM CORPUS
//
// FUNCTION is setprogname or platform (the C library's strrchr with the same
// store), FORM full or bare, CORPUS the file of NUL-ended paths. Prints the
// median over many samples of the nanoseconds per call, each sample a
// number of passes over every string of the corpus in order.
#include <progname.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "corpus.h"
#include "references.h"

extern "C" const char *__progname;

namespace {

constexpr int kSamples = 501;
// Long enough that the clock's own cost is lost in it, short enough that a
// sample is rarely cut by the scheduler.
constexpr auto kSampleTarget = std::chrono::microseconds(200);

using Clock = std::chrono::steady_clock;

double seconds_for(void (*setter)(const char *), const std::vector<const char *> &strings,
                   long passes) {
  const Clock::time_point start = Clock::now();
  for (long pass = 0; pass < passes; ++pass)
    for (const char *s : strings) setter(s);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: corpus_timer setprogname|platform full|bare CORPUS\n");
    return 2;
  }
  void (*setter)(const char *) = nullptr;
  if (std::strcmp(argv[1], "setprogname") == 0) setter = setprogname;
  if (std::strcmp(argv[1], "platform") == 0) setter = glibc_setprogname;
  const bool full = std::strcmp(argv[2], "full") == 0;
  if (setter == nullptr || (!full && std::strcmp(argv[2], "bare") != 0)) {
    std::fprintf(stderr, "corpus_timer: unknown function or form: %s %s\n", argv[1], argv[2]);
    return 2;
  }
  const bench::Block paths = bench::read_corpus(argv[3]);
  const bench::Block block = full ? paths : bench::bare_names(paths);
  std::vector<const char *> strings;
  for (const char *s = block.data; s < block.data + block.size; s += std::strlen(s) + 1)
    strings.push_back(s);

  // The name chosen is checked once; the timed passes only call.
  for (const char *s : strings) {
    setter(s);
    if (__progname != bench::expected_name(s)) {
      std::fprintf(stderr, "corpus_timer: %s chose the wrong name for \"%s\"\n", argv[1], s);
      return 1;
    }
  }
  // Warm-up, which also sizes a sample.
  long passes = 1;
  while (seconds_for(setter, strings, passes) < std::chrono::duration<double>(kSampleTarget).count())
    passes *= 2;
  std::vector<double> samples;
  for (int i = 0; i < kSamples; ++i)
    samples.push_back(seconds_for(setter, strings, passes) * 1e9 /
                      (static_cast<double>(passes) * static_cast<double>(strings.size())));
  std::nth_element(samples.begin(), samples.begin() + kSamples / 2, samples.end());
  std::printf("%.4f\n", samples[kSamples / 2]);
  return 0;
}
