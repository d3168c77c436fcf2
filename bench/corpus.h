/* SPDX-License-Identifier: MIT */
// The real names the benchmarks measure: a file of paths, each ended by a
// NUL (scripts/run-benchmarks.sh collects it), read into one block and used
// as packed there, one string after another with their NULs, as the kernel
// lays out a new program's argument strings.
#ifndef BENCH_CORPUS_H
#define BENCH_CORPUS_H

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "string_shapes.h"

namespace bench {

// The file's bytes, each path already ended by its NUL.
inline std::vector<char> read_corpus(const char *file) {
  std::FILE *in = std::fopen(file, "rb");
  if (in == nullptr) {
    std::perror(file);
    std::exit(1);
  }
  std::vector<char> paths;
  for (int c; (c = std::getc(in)) != EOF;) paths.push_back(static_cast<char>(c));
  std::fclose(in);
  if (paths.empty() || paths.back() != '\0') {
    std::fprintf(stderr, "%s: not a list of NUL-ended paths\n", file);
    std::exit(1);
  }
  return paths;
}

// The final components of the paths, packed the same way.
inline std::vector<char> bare_names(const std::vector<char> &paths) {
  std::vector<char> names;
  for (const char *s = paths.data(); s < paths.data() + paths.size(); s += std::strlen(s) + 1) {
    const char *name = expected_name(s);
    names.insert(names.end(), name, name + std::strlen(name) + 1);
  }
  return names;
}

}  // namespace bench

#endif
