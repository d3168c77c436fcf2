// SPDX-License-Identifier: MIT
// Wall-clock time per call over the real names, of one setter per process:
// two functions timed in one process disturb each other (the platform's side
// measured twice as slow next to setprogname), so scripts/run-benchmarks.sh
// starts one process per function and alternates them.
//
//   corpus_timer FUNCTION FORM ORDER CORPUS
//
// FUNCTION is setprogname or platform (the C library's strrchr with the same
// store), FORM full or bare, ORDER in-order or varied, CORPUS the file of
// NUL-ended paths. Prints the median over many samples of the nanoseconds
// per call, each sample a number of passes over every string of the corpus.
// In order, every pass is the same sequence, which a branch predictor
// learns; varied, each pass takes the strings in another of a fixed set of
// shuffles, the same for every function and run, as a real caller's
// strings come in an order no predictor has seen.
#include <progname.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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

// Enough shuffles that a sample's sequence of calls is far longer than any
// branch history, few enough that they stay in the second-level cache.
constexpr std::size_t kShuffles = 64;

using Clock = std::chrono::steady_clock;

// kShuffles passes over strings, each a Fisher-Yates shuffle drawn from a
// fixed-seed generator of its own (splitmix64), so that every build and
// run makes the same ones.
std::vector<const char *> shuffled_passes(const std::vector<const char *> &strings) {
  std::vector<const char *> passes;
  std::uint64_t state = 0x5eed;
  auto next = [&state] {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  };
  for (std::size_t k = 0; k < kShuffles; ++k) {
    std::vector<const char *> pass = strings;
    for (std::size_t i = pass.size() - 1; i > 0; --i) std::swap(pass[i], pass[next() % (i + 1)]);
    passes.insert(passes.end(), pass.begin(), pass.end());
  }
  return passes;
}

// The calls of `passes` passes, taken in turn from sequence (a whole number
// of passes), where the previous sample left off.
double seconds_for(void (*setter)(const char *), const std::vector<const char *> &sequence,
                   std::size_t pass_length, long passes, std::size_t &next_pass) {
  const std::size_t pass_count = sequence.size() / pass_length;
  const Clock::time_point start = Clock::now();
  for (long pass = 0; pass < passes; ++pass) {
    const char *const *s = sequence.data() + next_pass * pass_length;
    for (std::size_t i = 0; i < pass_length; ++i) setter(s[i]);
    next_pass = next_pass + 1 == pass_count ? 0 : next_pass + 1;
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: corpus_timer setprogname|platform full|bare in-order|varied CORPUS\n");
    return 2;
  }
  void (*setter)(const char *) = nullptr;
  if (std::strcmp(argv[1], "setprogname") == 0) setter = setprogname;
  if (std::strcmp(argv[1], "platform") == 0) setter = glibc_setprogname;
  const bool full = std::strcmp(argv[2], "full") == 0;
  const bool varied = std::strcmp(argv[3], "varied") == 0;
  if (setter == nullptr || (!full && std::strcmp(argv[2], "bare") != 0) ||
      (!varied && std::strcmp(argv[3], "in-order") != 0)) {
    std::fprintf(stderr, "corpus_timer: unknown function, form or order: %s %s %s\n", argv[1],
                 argv[2], argv[3]);
    return 2;
  }
  const bench::Block paths = bench::read_corpus(argv[4]);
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
  const std::vector<const char *> sequence = varied ? shuffled_passes(strings) : strings;
  std::size_t next_pass = 0;
  // Warm-up, which also sizes a sample.
  long passes = 1;
  while (seconds_for(setter, sequence, strings.size(), passes, next_pass) <
         std::chrono::duration<double>(kSampleTarget).count())
    passes *= 2;
  std::vector<double> samples;
  for (int i = 0; i < kSamples; ++i)
    samples.push_back(seconds_for(setter, sequence, strings.size(), passes, next_pass) * 1e9 /
                      (static_cast<double>(passes) * static_cast<double>(strings.size())));
  std::nth_element(samples.begin(), samples.begin() + kSamples / 2, samples.end());
  std::printf("%.4f\n", samples[kSamples / 2]);
  return 0;
}
