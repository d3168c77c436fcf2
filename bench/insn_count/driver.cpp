// SPDX-License-Identifier: MIT
// The program measured under qemu -singlestep -d exec,nochain: every
// measured call sits between bench_mark_begin() and bench_mark_end(), and
// insn_counter counts what runs after the first returns and before the
// second is entered. One line on stdout per measured region, in order, says
// what it measured; the counter prints one count per region, in the same
// order. It uses the C library alone, no C++ runtime, so that it builds for
// a C library Debian has none for (musl).
//
//   driver [CORPUS]
//
// CORPUS, if given, is a file of full paths, each ended by a NUL: the real
// names measured after the string shapes.
#include <progname.h>

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "corpus.h"
#include "references.h"
#include "string_shapes.h"

extern "C" const char *__progname;
#ifdef BENCH_KNOWN_WALKS
extern "C" void known_walk_delay(const char *s);
extern "C" void known_walk_annulled(const char *s);
#endif

// The barrier keeps the compiler from moving memory accesses across a mark.
extern "C" __attribute__((noinline, used)) void bench_mark_begin() {
  asm volatile("" ::: "memory");
}
extern "C" __attribute__((noinline, used)) void bench_mark_end() {
  asm volatile("" ::: "memory");
}

namespace {

// The same wrapper for every measured function, so the instructions around
// the call are the same each time and one empty region measures them all;
// noipa keeps GCC from specialising a copy for a known argument (Clang has
// no such attribute, and noinline is the nearest).
#if defined(__clang__)
#define BENCH_NOIPA __attribute__((noinline))
#else
#define BENCH_NOIPA __attribute__((noipa))
#endif
template <auto Function>
BENCH_NOIPA void measure(const char *s) {
  bench_mark_begin();
  Function(s);
  bench_mark_end();
}

BENCH_NOIPA void measure_nothing() {
  bench_mark_begin();
  bench_mark_end();
}

constexpr size_t kLengths[] = {0, 1, 7, 8, 15, 16, 31, 32, 63, 64, 255, 1024, 4096};
constexpr size_t kAlignments[] = {0, 3};
#ifdef BENCH_KNOWN_WALKS
constexpr size_t kWalkLengths[] = {0, 1, 7, 64, 4096};
#endif

alignas(64) char buffer[4096 + 64];

void require_name(const char *s, const char *function) {
  if (__progname != bench::expected_name(s)) {
    fprintf(stderr, "%s chose the wrong name for \"%s\"\n", function, s);
    exit(1);
  }
}

// Every string of a block of strings packed one after another with their
// NULs, as the kernel lays out a new program's argument strings: each
// string's alignment and what follows its NUL are what the packing makes
// them. Fields: what ran, form, length, alignment, the string (bytes that
// would split the field shown as '?').
void measure_packed(const char *form, const bench::Block &block) {
  for (const char *s = block.data; s < block.data + block.size; s += strlen(s) + 1) {
    const size_t length = strlen(s);
    const size_t align = reinterpret_cast<uintptr_t>(s) % 8;
    char *shown = strdup(s);
    if (shown == nullptr) {
      perror("strdup");
      exit(1);
    }
    for (char *c = shown; *c != '\0'; ++c)
      if (*c <= ' ' || *c > '~') *c = '?';
    __progname = nullptr;
    measure<setprogname>(s);
    require_name(s, "setprogname");
    printf("setprogname %s %zu %zu %s\n", form, length, align, shown);
    __progname = nullptr;
    measure<glibc_setprogname>(s);
    require_name(s, "glibc_setprogname");
    printf("baseline %s %zu %zu %s\n", form, length, align, shown);
    free(shown);
  }
}

}  // namespace

int main(int argc, char **argv) {
  // Fields: what ran, shape, length, alignment.
  for (int i = 0; i < 3; ++i) {
    measure_nothing();
    printf("empty - 0 0\n");
  }
#ifdef BENCH_KNOWN_WALKS
  for (size_t length : kWalkLengths) {
    bench::write_shape(buffer, bench::Shape::no_slash, length);
    measure<known_walk_delay>(buffer);
    printf("known_walk_delay - %zu 0\n", length);
    measure<known_walk_annulled>(buffer);
    printf("known_walk_annulled - %zu 0\n", length);
  }
#endif
  for (bench::Shape shape : bench::kShapes) {
    for (size_t length : kLengths) {
      for (size_t align : kAlignments) {
        // What follows the NUL is path text too, as in a real argument vector.
        bench::write_components(buffer, sizeof buffer, '/', true);
        char *s = buffer + align;
        bench::write_shape(s, shape, length);
        const char *name = bench::shape_name(shape);
        __progname = nullptr;
        measure<setprogname>(s);
        require_name(s, "setprogname");
        printf("setprogname %s %zu %zu\n", name, length, align);
        __progname = nullptr;
        measure<glibc_setprogname>(s);
        require_name(s, "glibc_setprogname");
        printf("baseline %s %zu %zu\n", name, length, align);
      }
    }
  }
  if (argc > 1) {
    const bench::Block paths = bench::read_corpus(argv[1]);
    measure_packed("real_full_path", paths);
    measure_packed("real_bare_name", bench::bare_names(paths));
  }
  return 0;
}
