// SPDX-License-Identifier: MIT
// Host timings of the library's search and setter against the C library's
// strrchr (glibc picks its AVX2 version on this machine) and a byte loop.
// Names are FUNCTION/SHAPE/LENGTH; ratios.awk pairs them up.
#include <progname.h>
#include <string.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "references.h"
#include "string_shapes.h"

extern "C" char *_libc_strrchr(const char *s, int c);

namespace {

constexpr std::size_t kLengths[] = {16, 64, 256, 4096};
constexpr bench::Shape kHostShapes[] = {bench::Shape::path_like, bench::Shape::no_slash};

alignas(64) char buffers[std::size(kHostShapes)][std::size(kLengths)][4096 + 64];

template <auto Search>
void search(benchmark::State &state, const char *s) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(Search(s, '/'));
  }
}

template <auto Setter>
void set_name(benchmark::State &state, const char *s) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(s);
    Setter(s);
    benchmark::ClobberMemory();
  }
}

struct Subject {
  const char *name;
  void (*run)(benchmark::State &, const char *);
};

const Subject kSubjects[] = {
    {"libc_strrchr", search<_libc_strrchr>},
    {"glibc_strrchr", search<static_cast<const char *(*)(const char *, int)>(strrchr)>},
    {"byte_loop", search<byte_loop_strrchr>},
    {"setprogname", set_name<setprogname>},
    {"glibc_setprogname", set_name<glibc_setprogname>},
};

}  // namespace

int main(int argc, char **argv) {
  for (std::size_t i = 0; i < std::size(kHostShapes); ++i) {
    for (std::size_t j = 0; j < std::size(kLengths); ++j) {
      char *s = buffers[i][j];
      // What follows the NUL is path text, as in a real argument vector.
      bench::write_components(s, sizeof buffers[i][j], '/', true);
      bench::write_shape(s, kHostShapes[i], kLengths[j]);
      for (const Subject &subject : kSubjects) {
        const std::string name = std::string(subject.name) + "/" +
                                 bench::shape_name(kHostShapes[i]) + "/" +
                                 std::to_string(kLengths[j]);
        // On a shared machine the fastest repetition is the one least
        // disturbed by others; ratios.awk reads it.
        benchmark::RegisterBenchmark(name.c_str(), subject.run, s)
            ->Unit(benchmark::kNanosecond)
            ->ComputeStatistics("min", [](const std::vector<double> &times) {
              return *std::min_element(times.begin(), times.end());
            });
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
