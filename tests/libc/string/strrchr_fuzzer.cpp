// SPDX-License-Identifier: MIT
// libFuzzer target: _libc_strrchr against a byte loop, with the string
// ending just before an inaccessible page and starting just after one, so a
// read past the terminator's word or vector, or before the string's first,
// faults.
//
// Input: byte 0 is the character searched for, byte 1 the distance from the
// guard page (0-63), the rest the string (cut at its first zero byte).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "guarded_buffer.h"
#include "libc_internal.h"
#include "strrchr_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static GuardedBuffer buffer;
  if (size < 2) return 0;
  const int c = data[0];
  const size_t misalign = data[1] % 64;
  std::vector<char> bytes(data + 2, data + size);
  bytes.push_back('\0');
  // After the terminator: c itself, to be wrongly found.
  for (size_t i = 0; i < misalign; ++i) bytes.push_back(static_cast<char>(c == 0 ? '/' : c));
  if (bytes.size() + misalign > buffer.page_size()) return 0;

  const char *s = buffer.place_at_end(bytes.data(), bytes.size());
  if (_libc_strrchr(s, c) != model_strrchr(s, c)) std::abort();
  // The same string ending exactly at the page end.
  const size_t length = bytes.size() - misalign;
  s = buffer.place_at_end(bytes.data(), length);
  if (_libc_strrchr(s, c) != model_strrchr(s, c)) std::abort();
  // The same string starting misalign bytes after the page's start.
  s = buffer.place_at_start(bytes.data(), bytes.size(), misalign);
  if (_libc_strrchr(s, c) != model_strrchr(s, c)) std::abort();
  return 0;
}
