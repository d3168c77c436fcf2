// SPDX-License-Identifier: MIT
// One writer sets the name over and over while reader threads load it. Each
// argument is written into a fresh slot just before it is published, so a
// reader that sees a pointer without the characters behind it (a missing
// release/acquire pairing), an interim pointer such as the slash itself, or
// an older name after a newer one, fails here and is a data race to TSan.
#include <progname.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "read_progname.h"

namespace {

constexpr int kReaders = 4;
// Sized for qemu and TSan: a few seconds at most there, well under one here.
constexpr std::size_t kCalls = 20000;
constexpr std::size_t kSlotSize = 32;

// The argument shapes cycled through, with where the name starts in each:
// "%05zu" stands for the call number, so every name is different.
struct Shape {
  const char *prefix;
  const char *suffix;
};
constexpr Shape kShapes[] = {
    {"/usr/bin/n", ""},
    {"n", ""},
    {".//x//n", ""},
    {"d/n", "/"},  // trailing slash: the name is empty
};
constexpr std::size_t kShapeCount = sizeof kShapes / sizeof kShapes[0];

void format_number(char *out, std::size_t n) {
  for (int i = 4; i >= 0; --i, n /= 10) out[i] = static_cast<char>('0' + n % 10);
}

// The argument for call `call`, into out (kSlotSize bytes); returns the
// offset of its name.
std::size_t write_argument(char *out, std::size_t call) {
  const Shape &shape = kShapes[call % kShapeCount];
  const std::size_t prefix = std::strlen(shape.prefix);
  std::memcpy(out, shape.prefix, prefix);
  format_number(out + prefix, call);
  std::strcpy(out + prefix + 5, shape.suffix);
  return std::strrchr(out, '/') != nullptr ? std::strrchr(out, '/') - out + 1 : 0;
}

struct ReaderResult {
  std::size_t reads = 0;
  std::size_t changes_seen = 0;
  std::string failure;
};

class Published {
 public:
  Published() : arena_(kCalls * kSlotSize) {}

  char *slot(std::size_t call) { return arena_.data() + call * kSlotSize; }

  // Checks one value read: it must be the name of a call already made, in
  // full, and no older than the last one this reader saw.
  bool check(const char *name, std::size_t &last_call, std::string &failure) {
    if (name < arena_.data() || name >= arena_.data() + arena_.size()) {
      failure = name == nullptr ? "read a null name" : "read a name outside the arguments";
      return false;
    }
    const std::size_t call = static_cast<std::size_t>(name - arena_.data()) / kSlotSize;
    char expected[kSlotSize];
    const std::size_t offset = write_argument(expected, call);
    if (name != slot(call) + offset) {
      failure = "call " + std::to_string(call) + ": pointer at offset " +
                std::to_string(name - slot(call)) + ", name is at " + std::to_string(offset);
      return false;
    }
    if (std::strcmp(name, expected + offset) != 0) {
      failure = "call " + std::to_string(call) + ": read \"" + std::string(name) +
                "\", published \"" + std::string(expected + offset) + "\"";
      return false;
    }
    if (call < last_call) {
      failure = "name of call " + std::to_string(call) + " read after call " +
                std::to_string(last_call);
      return false;
    }
    last_call = call;
    return true;
  }

 private:
  std::vector<char> arena_;
};

TEST(ConcurrentReaders, SeeOnlyWholeNamesInTheOrderTheyWereSet) {
  Published published;
  write_argument(published.slot(0), 0);
  setprogname(published.slot(0));

  std::atomic<int> readers_ready{0};
  std::atomic<bool> writer_done{false};
  std::vector<ReaderResult> results(kReaders);
  std::vector<std::thread> readers;
  for (int r = 0; r < kReaders; ++r) {
    readers.emplace_back([&, r] {
      ReaderResult &result = results[r];
      std::size_t last_call = 0;
      const char *previous = nullptr;
      readers_ready.fetch_add(1);
      for (;;) {
        // The flag is read before the name: a reader that saw the writer
        // finish then reads the last name at least once.
        const bool done = writer_done.load(std::memory_order_acquire);
        const char *name = read_progname();
        ++result.reads;
        if (name != previous) ++result.changes_seen;
        previous = name;
        if (!published.check(name, last_call, result.failure)) return;
        if (done) {
          if (last_call != kCalls - 1) result.failure = "last name read is not the last set";
          return;
        }
      }
    });
  }

  while (readers_ready.load() < kReaders) std::this_thread::yield();
  for (std::size_t call = 1; call < kCalls; ++call) {
    write_argument(published.slot(call), call);
    setprogname(published.slot(call));
  }
  writer_done.store(true, std::memory_order_release);
  for (std::thread &reader : readers) reader.join();

  std::size_t reads = 0, changes = 0;
  for (int r = 0; r < kReaders; ++r) {
    EXPECT_EQ(results[r].failure, "") << "reader " << r;
    reads += results[r].reads;
    changes += results[r].changes_seen;
  }
  std::printf("%d readers, 1 writer: %zu setprogname calls, %zu reads, %zu changes seen\n",
              kReaders, kCalls, reads, changes);
  // Readers that never saw the name change ran after the writer, not beside it.
  EXPECT_GT(changes, static_cast<std::size_t>(kReaders) * 2);
}

}  // namespace
