// SPDX-License-Identifier: MIT
// Counts, in a qemu "-singlestep -d exec,nochain" log read from stdin, the
// guest instructions executed in each region between the marker functions.
//
//   insn_counter BEGIN_ADDRESS BEGIN_SIZE END_ADDRESS < LOG
//
// With one instruction per translation block and no chaining, qemu logs one
// "Trace" line per executed instruction (an annulled delay slot is not
// executed and not logged). A region opens at the first instruction outside
// the begin marker after the marker was entered, that is on return to its
// caller, and closes when the end marker is entered; the count is every
// instruction in between, the end marker's call and delay slot included.
// One count per region is printed, in the order the regions ran.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::uint64_t parse_address(const char *text) {
  char *end = nullptr;
  const std::uint64_t value = std::strtoull(text, &end, 16);
  if (end == text || *end != '\0') {
    std::fprintf(stderr, "insn_counter: not a hex address: %s\n", text);
    std::exit(2);
  }
  return value;
}

// The guest pc of a trace line: "Trace 0: HOST [NEXT_PC/PC/FLAGS/CFLAGS] SYM"
// on SPARC, where the field before the pc is the next pc (the delay slot
// successor). Returns false for lines that are not traces.
bool trace_pc(const char *line, std::uint64_t *pc) {
  if (std::strncmp(line, "Trace ", 6) != 0) return false;
  const char *field = std::strchr(line, '[');
  if (field == nullptr) return false;
  field = std::strchr(field, '/');
  if (field == nullptr) return false;
  char *end = nullptr;
  *pc = std::strtoull(field + 1, &end, 16);
  return end != field + 1 && *end == '/';
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: insn_counter BEGIN_ADDRESS BEGIN_SIZE END_ADDRESS < LOG\n");
    return 2;
  }
  const std::uint64_t begin = parse_address(argv[1]);
  const std::uint64_t begin_size = parse_address(argv[2]);
  const std::uint64_t end = parse_address(argv[3]);

  enum class State { outside, in_begin_marker, counting } state = State::outside;
  std::uint64_t count = 0, regions = 0, traces = 0;
  static char line[4096];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    std::uint64_t pc = 0;
    if (!trace_pc(line, &pc)) continue;
    ++traces;
    if (pc == begin) {
      if (state == State::counting) {
        std::fprintf(stderr, "insn_counter: begin marker entered inside a region\n");
        return 1;
      }
      state = State::in_begin_marker;
      continue;
    }
    switch (state) {
      case State::outside:
        if (pc == end) {
          std::fprintf(stderr, "insn_counter: end marker entered outside a region\n");
          return 1;
        }
        break;
      case State::in_begin_marker:
        if (pc - begin >= begin_size) {
          state = State::counting;
          count = 1;
        }
        break;
      case State::counting:
        if (pc == end) {
          std::printf("%" PRIu64 "\n", count);
          ++regions;
          state = State::outside;
        } else {
          ++count;
        }
        break;
    }
  }
  if (state != State::outside) {
    std::fprintf(stderr, "insn_counter: the log ends inside a region\n");
    return 1;
  }
  if (traces == 0) {
    std::fprintf(stderr, "insn_counter: no trace lines in the log\n");
    return 1;
  }
  std::fprintf(stderr, "insn_counter: %" PRIu64 " regions in %" PRIu64 " traced instructions\n",
               regions, traces);
  return 0;
}
