// SPDX-License-Identifier: MIT
// libFuzzer target: _libc_strrchr against a byte loop, with the string
// ending just before an inaccessible page and starting just after one, so a
// read past the terminator's word or vector, or before the string's first,
// faults. Each string is searched at every position of the page within the
// largest page size, and c in every encoding.
//
// Input: byte 0 is the character searched for, byte 1 the distance from the
// guard page (0-63), the rest the string (cut at its first zero byte).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "guarded_pages.h"
#include "libc_internal.h"
#include "strrchr_model.h"

namespace {

void check(const char *s, int c) {
  const char *expected = model_strrchr(s, c);
  for (int encoding : strrchr_encodings)
    if (_libc_strrchr(s, c + encoding) != expected) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::vector<std::unique_ptr<GuardedBuffer>> buffers = [] {
    std::vector<std::unique_ptr<GuardedBuffer>> all;
    for (size_t position = 0; position < guarded_pages_positions(); ++position)
      all.push_back(std::make_unique<GuardedBuffer>(position));
    return all;
  }();
  if (size < 2) return 0;
  const int c = data[0];
  const size_t misalign = data[1] % 64;
  std::vector<char> bytes(data + 2, data + size);
  bytes.push_back('\0');
  // After the terminator: c itself, to be wrongly found.
  for (size_t i = 0; i < misalign; ++i) bytes.push_back(static_cast<char>(c == 0 ? '/' : c));
  if (bytes.size() + misalign > buffers[0]->page_size()) return 0;

  for (const auto &buffer : buffers) {
    check(buffer->place_at_end(bytes.data(), bytes.size()), c);
    // The same string ending exactly at the page end.
    check(buffer->place_at_end(bytes.data(), bytes.size() - misalign), c);
    // The same string starting misalign bytes after the page's start.
    check(buffer->place_at_start(bytes.data(), bytes.size(), misalign), c);
  }
  return 0;
}
