// SPDX-License-Identifier: MIT
// libFuzzer target: _libc_strrchr against a byte loop, with the string
// placed at every alignment and ending on the last byte before an
// inaccessible page, so a read past the terminator's word faults.
//
// Input: byte 0 is the character searched for, byte 1 the start alignment,
// the rest the string (cut at its first zero byte).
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
  const size_t misalign = data[1] % 16;
  std::vector<char> bytes(data + 2, data + size);
  bytes.push_back('\0');
  for (size_t i = 0; i < misalign; ++i) bytes.push_back('\x5a');  // after the terminator
  if (bytes.size() > buffer.page_size()) return 0;

  const char *s = buffer.place_at_end(bytes.data(), bytes.size());
  if (_libc_strrchr(s, c) != model_strrchr(s, c)) std::abort();
  // The same string ending exactly at the page end.
  const size_t length = bytes.size() - misalign;
  s = buffer.place_at_end(bytes.data(), length);
  if (_libc_strrchr(s, c) != model_strrchr(s, c)) std::abort();
  return 0;
}
