/* SPDX-License-Identifier: MIT */
// The real names the benchmarks measure: a file of paths, each ended by a
// NUL (scripts/run-benchmarks.sh collects it), read into one block and used
// as packed there, one string after another with their NULs, as the kernel
// lays out a new program's argument strings. The C library's allocator and
// headers alone, so that the instruction-count driver also builds for a C
// library without a C++ runtime (musl).
#ifndef BENCH_CORPUS_H
#define BENCH_CORPUS_H

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "string_shapes.h"

namespace bench {

// Strings packed with their NULs; a benchmark keeps its blocks to the end.
struct Block {
  char *data;
  size_t size;
};

inline char *allocate_or_exit(char *old, size_t size) {
  char *bytes = static_cast<char *>(realloc(old, size));
  if (bytes == nullptr) {
    perror("realloc");
    exit(1);
  }
  return bytes;
}

// The file's bytes, each path already ended by its NUL.
inline Block read_corpus(const char *file) {
  FILE *in = fopen(file, "rb");
  if (in == nullptr) {
    perror(file);
    exit(1);
  }
  Block paths = {nullptr, 0};
  size_t capacity = 0;
  for (int c; (c = getc(in)) != EOF;) {
    if (paths.size == capacity) {
      capacity = capacity == 0 ? 4096 : 2 * capacity;
      paths.data = allocate_or_exit(paths.data, capacity);
    }
    paths.data[paths.size++] = static_cast<char>(c);
  }
  fclose(in);
  if (paths.size == 0 || paths.data[paths.size - 1] != '\0') {
    fprintf(stderr, "%s: not a list of NUL-ended paths\n", file);
    exit(1);
  }
  return paths;
}

// The final components of the paths, packed the same way.
inline Block bare_names(const Block &paths) {
  Block names = {allocate_or_exit(nullptr, paths.size), 0};
  for (const char *s = paths.data; s < paths.data + paths.size; s += strlen(s) + 1) {
    const char *name = expected_name(s);
    const size_t bytes = strlen(name) + 1;
    memcpy(names.data + names.size, name, bytes);
    names.size += bytes;
  }
  return names;
}

}  // namespace bench

#endif
