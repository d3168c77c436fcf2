/* SPDX-License-Identifier: MIT */
// A page-sized buffer between two inaccessible pages, so a read past its end
// or before its start faults instead of passing unnoticed.
#ifndef GUARDED_BUFFER_H
#define GUARDED_BUFFER_H

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

class GuardedBuffer {
 public:
  GuardedBuffer() : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
    void *map = mmap(nullptr, 3 * page_, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) std::abort();
    base_ = static_cast<char *>(map) + page_;
    if (mprotect(base_ - page_, page_, PROT_NONE) != 0 ||
        mprotect(base_ + page_, page_, PROT_NONE) != 0)
      std::abort();
  }
  ~GuardedBuffer() { munmap(base_ - page_, 3 * page_); }
  GuardedBuffer(const GuardedBuffer &) = delete;
  GuardedBuffer &operator=(const GuardedBuffer &) = delete;

  std::size_t page_size() const { return page_; }

  // Copies size bytes so that the last one is the final accessible byte.
  char *place_at_end(const void *bytes, std::size_t size) {
    char *at = base_ + page_ - size;
    std::memcpy(at, bytes, size);
    return at;
  }

  // Copies size bytes so that they start offset bytes after the page's start.
  char *place_at_start(const void *bytes, std::size_t size, std::size_t offset) {
    char *at = base_ + offset;
    std::memcpy(at, bytes, size);
    return at;
  }

  // Makes the accessible page read-only (or writable again).
  void set_read_only(bool read_only) {
    if (mprotect(base_, page_, read_only ? PROT_READ : PROT_READ | PROT_WRITE) != 0)
      std::abort();
  }

 private:
  std::size_t page_;
  char *base_;
};

#endif
