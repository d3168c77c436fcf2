// SPDX-License-Identifier: MIT
// Counts, in a qemu "-singlestep -d exec,nochain" log read from stdin, the
// guest instructions executed in each region between the marker functions.
//
//   insn_counter BEGIN_ADDRESS BEGIN_SIZE END_ADDRESS [SYMBOLS [FUNCTIONS]] < LOG
//
// With one instruction per translation block and no chaining, qemu logs one
// "Trace" line per executed instruction (an annulled delay slot is not
// executed and not logged). A region opens at the first instruction outside
// the begin marker after the marker was entered, that is on return to its
// caller, and closes when the end marker is entered; the count is every
// instruction in between, the end marker's call and delay slot included.
// One count per region is printed, in the order the regions ran. SYMBOLS,
// if given, gets a line per region naming the functions it ran (qemu's
// symbol of each instruction, each name once), which shows which of the C
// library's versions of a function ran. Where qemu names none (it cannot
// read 64-bit PowerPC ELFv1's descriptors), the name comes from FUNCTIONS,
// lines of "ADDRESS SIZE NAME" (hex) sorted by address.
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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

// The symbol qemu names at the end of a trace line, or "" if none.
std::string_view trace_symbol(const char *line) {
  const char *field = std::strchr(line, ']');
  if (field == nullptr || field[1] != ' ') return {};
  std::string_view symbol(field + 2);
  while (!symbol.empty() && (symbol.back() == '\n' || symbol.back() == ' '))
    symbol.remove_suffix(1);
  return symbol;
}

struct Function {
  std::uint64_t start, size;
  std::string name;
};

std::vector<Function> read_functions(const char *file) {
  std::FILE *in = std::fopen(file, "r");
  if (in == nullptr) {
    std::perror(file);
    std::exit(2);
  }
  std::vector<Function> functions;
  char address[64], size[64], name[1024];
  while (std::fscanf(in, "%63s %63s %1023s", address, size, name) == 3) {
    const std::uint64_t start = parse_address(address);
    if (!functions.empty() && start < functions.back().start) {
      std::fprintf(stderr, "insn_counter: %s is not sorted by address\n", file);
      std::exit(2);
    }
    functions.push_back({start, parse_address(size), name});
  }
  std::fclose(in);
  return functions;
}

std::string_view function_at(const std::vector<Function> &functions, std::uint64_t pc) {
  std::size_t low = 0, high = functions.size();  // the answer is below high
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (functions[middle].start <= pc) low = middle + 1; else high = middle;
  }
  if (low == 0 || pc - functions[low - 1].start >= functions[low - 1].size) return {};
  return functions[low - 1].name;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 4 || argc > 6) {
    std::fprintf(stderr, "usage: insn_counter BEGIN_ADDRESS BEGIN_SIZE END_ADDRESS"
                         " [SYMBOLS [FUNCTIONS]] < LOG\n");
    return 2;
  }
  const std::vector<Function> functions =
      argc == 6 ? read_functions(argv[5]) : std::vector<Function>();
  std::FILE *symbols_out = nullptr;
  if (argc >= 5 && (symbols_out = std::fopen(argv[4], "w")) == nullptr) {
    std::perror(argv[4]);
    return 2;
  }
  std::vector<std::string> symbols;
  // Runs of one function are the rule: the last name is checked first.
  const auto note_symbol = [&](const char *line, std::uint64_t pc) {
    if (symbols_out == nullptr) return;
    std::string_view symbol = trace_symbol(line);
    if (symbol.empty()) symbol = function_at(functions, pc);
    if (symbol.empty() || (!symbols.empty() && symbols.back() == symbol)) return;
    for (const std::string &seen : symbols)
      if (seen == symbol) return;
    symbols.emplace_back(symbol);
  };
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
          symbols.clear();
          note_symbol(line, pc);
        }
        break;
      case State::counting:
        if (pc == end) {
          std::printf("%" PRIu64 "\n", count);
          if (symbols_out != nullptr) {
            for (std::size_t i = 0; i < symbols.size(); ++i)
              std::fprintf(symbols_out, "%s%s", i ? " " : "", symbols[i].c_str());
            std::fputc('\n', symbols_out);
          }
          ++regions;
          state = State::outside;
        } else {
          ++count;
          note_symbol(line, pc);
        }
        break;
    }
  }
  if (symbols_out != nullptr && std::fclose(symbols_out) != 0) {
    std::perror(argv[4]);
    return 1;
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
