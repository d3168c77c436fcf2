// SPDX-License-Identifier: MIT
// The compiled word-at-a-time helpers against the answers of the model the
// proofs reason about (proofs/word_at_a_time_model.py), from the table
// proofs/word_at_a_time_cases.py writes for this target's word size and byte
// order: a helper that no longer computes what the model does fails here,
// on the target, under its emulator. No C++ runtime, so every build runs it.
//
//   word_at_a_time_conformance TABLE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "string/word_at_a_time.h"

namespace {

using namespace libc::word_at_a_time;

constexpr int kMaxValues = 4;
constexpr int kMaxReports = 20;

// Each helper's answers to the inputs v, into out.
using Answer = void (*)(const Word *v, Word *out);

struct Helper {
  const char *name;
  int inputs;  // the values after them on a line are the answers expected
  int answers;
  bool native_bit_scan_only;
  Answer answer;
  long rows;
};

constexpr Constants k = Constants::make();

unsigned char byte_of(Word v) { return static_cast<unsigned char>(v); }

Helper helpers[] = {
    {"constants", 0, 2, false,
     [](const Word *, Word *out) {
       out[0] = k.ones;
       out[1] = k.highs;
     }, 0},
    {"broadcast", 1, 1, false,
     [](const Word *v, Word *out) { out[0] = broadcast(byte_of(v[0]), k); }, 0},
    {"filter_applies", 1, 1, false,
     [](const Word *v, Word *out) {
       out[0] = ZeroOrByteFilter::applies(broadcast(byte_of(v[0]), k));
     }, 0},
    {"filter_make", 1, 2, false,
     [](const Word *v, Word *out) {
       const ZeroOrByteFilter f = ZeroOrByteFilter::make(broadcast(byte_of(v[0]), k), k);
       out[0] = f.flip;
       out[1] = f.threshold;
     }, 0},
    {"filter", 2, 1, false,
     [](const Word *v, Word *out) {
       out[0] = ZeroOrByteFilter::make(broadcast(byte_of(v[0]), k), k)(v[1], k);
     }, 0},
    {"maybe_zero", 1, 1, false,
     [](const Word *v, Word *out) { out[0] = maybe_zero(v[0], k); }, 0},
    {"maybe_zero_either", 2, 1, false,
     [](const Word *v, Word *out) { out[0] = maybe_zero_either(v[0], v[1], k); }, 0},
    {"zero_marks", 1, 1, false,
     [](const Word *v, Word *out) { out[0] = zero_marks(v[0], k); }, 0},
    {"zero_marks_within", 2, 1, false,
     [](const Word *v, Word *out) { out[0] = zero_marks_within(v[0], v[1], k); }, 0},
    {"zero_marks_after_filter", 2, 1, false,
     [](const Word *v, Word *out) { out[0] = zero_marks_after_filter(v[0], v[1]); }, 0},
    {"marks_from", 1, 1, false,
     [](const Word *v, Word *out) { out[0] = marks_from(v[0], k); }, 0},
    {"marks_through_first", 2, 1, false,
     [](const Word *v, Word *out) { out[0] = marks_through_first(v[0], v[1]); }, 0},
    {"none_through_first", 2, 1, false,
     [](const Word *v, Word *out) { out[0] = none_through_first(v[0], v[1]); }, 0},
    {"leading_zero_bits", 1, 1, false,
     [](const Word *v, Word *out) { out[0] = leading_zero_bits(v[0]); }, 0},
    {"trailing_zero_bits", 1, 1, false,
     [](const Word *v, Word *out) { out[0] = trailing_zero_bits(v[0]); }, 0},
    {"last_mark_offset", 1, 1, false,
     [](const Word *v, Word *out) { out[0] = last_mark_offset(v[0], k); }, 0},
    // Any word that is not zero, which only a bit scan takes.
    {"last_mark_offset_of_any", 1, 1, true,
     [](const Word *v, Word *out) { out[0] = last_mark_offset(v[0], k); }, 0},
    {"last_mark_offset_by_counting", 1, 1, false,
     [](const Word *v, Word *out) { out[0] = last_mark_offset_by_counting(v[0], k); }, 0},
};

Helper *helper_named(const char *name) {
  for (Helper &h : helpers)
    if (!strcmp(h.name, name)) return &h;
  return nullptr;
}

// The table, read whole: a line at a time through stdio costs an emulated
// target far more than the helpers do.
char *read_table(const char *path) {
  FILE *file = fopen(path, "rb");
  if (!file) return nullptr;
  char *text = nullptr;
  size_t size = 0;
  if (fseek(file, 0, SEEK_END) == 0) {
    const long end = ftell(file);
    if (end >= 0 && fseek(file, 0, SEEK_SET) == 0) {
      size = static_cast<size_t>(end);
      text = static_cast<char *>(malloc(size + 1));
    }
  }
  if (text && fread(text, 1, size, file) == size) {
    text[size] = '\0';
  } else {
    free(text);
    text = nullptr;
  }
  fclose(file);
  return text;
}

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

Word hex_value(const char *&p) {
  Word v = 0;
  for (; is_hex_digit(*p); ++p) v = v * 16 + Word(*p <= '9' ? *p - '0' : *p - 'a' + 10);
  return v;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s TABLE\n", argv[0]);
    return 2;
  }
  char *text = read_table(argv[1]);
  if (!text) {
    perror(argv[1]);
    return 2;
  }
  unsigned bits = 0;
  char order[16] = "";
  if (sscanf(text, "combination %u %15s", &bits, order) != 2) {
    fprintf(stderr, "%s: no combination line\n", argv[1]);
    return 2;
  }
  const char *own_order = kLittleEndian ? "little" : "big";
  if (bits != 8 * kBytes || strcmp(order, own_order) != 0) {
    fprintf(stderr, "%s is for %u-bit %s-endian words, this target has %zu-bit %s-endian ones\n",
            argv[1], bits, order, 8 * kBytes, own_order);
    return 2;
  }

  long mismatches = 0, line_number = 1;
  Helper *h = nullptr;
  // memchr within the line, not strchr: a sanitizer's strchr measures the
  // whole rest of the table on every call.
  char *const text_end = text + strlen(text);
  char *line = static_cast<char *>(memchr(text, '\n', text_end - text));
  while (line && *++line) {
    ++line_number;
    char *end = static_cast<char *>(memchr(line, '\n', text_end - line));
    char *name_end = end ? static_cast<char *>(memchr(line, ' ', end - line)) : nullptr;
    if (!name_end || !end || name_end > end) {
      fprintf(stderr, "line %ld: no helper and values\n", line_number);
      return 2;
    }
    *name_end = '\0';
    // The table lists each helper's rows together.
    if (!h || strcmp(h->name, line) != 0) h = helper_named(line);
    if (!h) {
      fprintf(stderr, "line %ld: no helper named '%s'\n", line_number, line);
      return 2;
    }
    Word values[kMaxValues];
    int count = 0;
    for (const char *p = name_end + 1; p < end; ++p) {
      if (count == kMaxValues || !is_hex_digit(*p)) {
        fprintf(stderr, "line %ld: expected at most %d hex values\n", line_number, kMaxValues);
        return 2;
      }
      values[count++] = hex_value(p);
    }
    line = end;
    if (h->native_bit_scan_only && !kNativeBitScan) continue;
    if (h->inputs + h->answers != count) {
      fprintf(stderr, "line %ld: %s takes %d inputs and gives %d answers, the line has %d "
                      "values\n", line_number, h->name, h->inputs, h->answers, count);
      return 2;
    }
    Word got[kMaxValues];
    h->answer(values, got);
    ++h->rows;
    for (int i = 0; i < h->answers; ++i) {
      if (got[i] == values[h->inputs + i]) continue;
      if (++mismatches <= kMaxReports) {
        fprintf(stderr, "%s(", h->name);
        for (int j = 0; j < h->inputs; ++j)
          fprintf(stderr, "%s0x%llx", j ? ", " : "", static_cast<unsigned long long>(values[j]));
        fprintf(stderr, ") answer %d: compiled 0x%llx, model 0x%llx\n", i,
                static_cast<unsigned long long>(got[i]),
                static_cast<unsigned long long>(values[h->inputs + i]));
      }
    }
  }
  free(text);

  // A table that lost a helper's rows checks nothing of it.
  for (const Helper &each : helpers) {
    if (each.rows == 0 && !(each.native_bit_scan_only && !kNativeBitScan)) {
      fprintf(stderr, "the table has no rows for %s\n", each.name);
      ++mismatches;
    }
  }
  printf("%zu-bit %s-endian %s: %ld lines, %ld mismatches\n", 8 * kBytes, own_order,
         kNativeBitScan ? "bit-scan" : "counting", line_number - 1, mismatches);
  return mismatches == 0 ? 0 : 1;
}
