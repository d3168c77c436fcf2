# SPDX-License-Identifier: MIT
"""Writes the table word_at_a_time_conformance checks the compiled helpers
against: for one word size and byte order, each helper's answer as the model
computes it, on the inputs the unit tests build (every byte pattern and pair
of marks words of tests/libc/string/word_at_a_time_test.cpp, equal pairs included)
and on seeded random words. Plain Python: no z3.

  word_at_a_time_cases.py BITS BIG_ENDIAN|LITTLE_ENDIAN OUTPUT [SEED]

Each line is a helper's name, its inputs and the answers expected, in hex;
the first line names the combination. last_mark_offset is given for marks
words, where every target agrees; last_mark_offset_of_any for any word that
is not zero, which only targets with a bit scan take.
"""

import random
import sys

from word_at_a_time_model import Combination, IntWord, int_model

# The values the unit tests put beside the byte under test, and the bytes of
# their two-byte table (zero, the bytes a borrow turns into false marks, and
# the others around them).
NEIGHBOURS = [0, 1, 0x7F, 0x80, 0xFF]
TABLE_VALUES = [0, 1, 2, 0x2F, 0x7F, 0x80, 0x81, 0xAF, 0xFE, 0xFF]
FILLERS = [1, 0x80, ord("a")]
# The bytes the filters are tested for: '/', the lowest and highest the
# sharper filter serves and the one with the longest smear, then those only
# the plain filter serves.
SEARCHED = [ord("/"), 0x01, 0x7F, 0x40, 0, 0x80, 0xAF, 0xFF]
NAME_BYTES = (list(b"-._+~@,:= ") + list(range(ord("0"), ord("9") + 1))
              + list(range(ord("A"), ord("Z") + 1)) + list(range(ord("a"), ord("z") + 1)))
RANDOM_WORDS = 3000


def main():
    bits, order, output = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    little = {"LITTLE_ENDIAN": True, "BIG_ENDIAN": False}[order]
    n = bits // 8
    # Counting is what every target without a bit scan runs; where two
    # answers differ by it, the table gives both.
    M = int_model(Combination(bits, little, False))
    scan = int_model(Combination(bits, little, True))
    k = M.constants()
    rng = random.Random(seed)
    W = lambda v: IntWord(v, bits)
    width = n * 2

    def word_of(bs):
        return W(int.from_bytes(bytes(bs), "little" if little else "big"))

    def marks_at(which):
        return word_of([0x80 if (which >> i) & 1 else 0 for i in range(n)])

    def one_byte_words(values, neighbours):
        for v in values:
            for neighbour in neighbours:
                for at in range(n):
                    bs = [neighbour] * n
                    bs[at] = v
                    yield word_of(bs)

    def random_word():
        # Half of them from bytes that matter to the tricks.
        if rng.random() < 0.5:
            return W(rng.getrandbits(bits))
        return word_of([rng.choice(TABLE_VALUES + [ord("/")]) for _ in range(n)])

    words = list(one_byte_words(range(256), NEIGHBOURS))
    for filler in FILLERS:
        for i in range(n):
            for j in range(n):
                for a in TABLE_VALUES:
                    for b in TABLE_VALUES:
                        bs = [filler] * n
                        bs[i], bs[j] = a, b
                        words.append(word_of(bs))
    for offset in range(n):
        for zeros in range(1 << n):
            words.append(word_of([0 if (zeros >> i) & 1 else 1 for i in range(n)]))
    words += [random_word() for _ in range(RANDOM_WORDS)]
    words = list(dict.fromkeys(words))
    marks_words = [marks_at(which) for which in range(1 << n)]

    rows = []
    def row(name, *values):
        rows.append(name + " " + " ".join(f"{int(v):x}" for v in values))

    ones, highs = k
    row("constants", ones, highs)
    for c in range(256):
        pattern = M.broadcast(c, k)
        row("broadcast", c, pattern)
        row("filter_applies", c, int(M.filter_applies(pattern)))
        row("filter_make", c, *M.filter_make(pattern, k))

    for x in words:
        f = M.maybe_zero(x, k)
        row("maybe_zero", x, f)
        row("zero_marks", x, M.zero_marks(x, k))
        row("zero_marks_after_filter", x, f, M.zero_marks_after_filter(x, f))
        if x != 0:
            row("leading_zero_bits", x, M.leading_zero_bits(x))
            row("trailing_zero_bits", x, M.trailing_zero_bits(x))
            row("last_mark_offset_of_any", x, scan.last_mark_offset(x, k))
    for _ in range(RANDOM_WORDS):
        x, f = random_word(), random_word()
        row("zero_marks_after_filter", x, f, M.zero_marks_after_filter(x, f))
        y = random_word()
        row("maybe_zero_either", x, y, M.maybe_zero_either(x, y, k))

    filter_words = list(one_byte_words(range(256), NEIGHBOURS)) + words[-RANDOM_WORDS:]
    for c in SEARCHED:
        pattern = M.broadcast(c, k)
        sharper = M.filter_make(pattern, k) if M.filter_applies(pattern) else None
        for x in filter_words:
            row("maybe_zero_either", x, x ^ pattern, M.maybe_zero_either(x, x ^ pattern, k))
            if sharper:
                row("filter", c, x, M.filter_apply(sharper, x, k))
    slash = M.filter_make(M.broadcast(ord("/"), k), k)
    for x in one_byte_words(NAME_BYTES, NAME_BYTES):
        row("filter", ord("/"), x, M.filter_apply(slash, x, k))

    # zero_marks_within: the unit test's words (zero or 0x01 bytes) below
    # every start offset, and random words below random marks words.
    for offset in range(n):
        keep = M.marks_from(W(offset), k)
        for zeros in range(1 << n):
            x = word_of([0 if (zeros >> i) & 1 else 1 for i in range(n)])
            row("zero_marks_within", x, keep, M.zero_marks_within(x, keep, k))
    for _ in range(RANDOM_WORDS):
        x, keep = random_word(), rng.choice(marks_words)
        row("zero_marks_within", x, keep, M.zero_marks_within(x, keep, k))

    offsets = [base + offset for base in (0, n * 1001, (1 << bits) - n) for offset in range(n)]
    offsets += [rng.getrandbits(bits) for _ in range(200)]
    for offset in offsets:
        row("marks_from", offset, M.marks_from(W(offset), k))

    for m in marks_words:
        if m != 0:
            row("last_mark_offset", m, M.last_mark_offset(m, k))
            row("last_mark_offset_by_counting", m, M.last_mark_offset_by_counting(m, k))
        for z in marks_words[1:]:
            row("marks_through_first", m, z, M.marks_through_first(m, z))
            row("none_through_first", m, z, int(M.none_through_first(m, z)))

    with open(output, "w") as out:
        out.write(f"combination {bits} {'little' if little else 'big'}\n")
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
