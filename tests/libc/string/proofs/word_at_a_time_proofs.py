# SPDX-License-Identifier: MIT
"""Proves what the comments of lib/libc/string/word_at_a_time.h say of each
helper, and what the search built on them relies on, for every word: in each
combination of word size, byte order and bit scan, z3 looks for a word that
breaks the claim. A claim broken names the helper, the combination and such a
word; a precondition a comment states is shown to be needed by a word that
breaks the claim without it.

  word_at_a_time_proofs.py [--only SUBSTRING] [--combination SUBSTRING]
"""

import argparse
import sys
import time

import z3

from word_at_a_time_model import COMBINATIONS, z3_model

THEOREMS = []


def theorem(helper, claim, needs=None):
    """A claim of `helper`. The function builds (variables, preconditions,
    conclusion) for a model and byte views; a precondition tagged ("needed",
    p) is shown to be needed in the combinations `needs` names ("all",
    "big-endian", "counting"), by a word that breaks the claim without it."""
    def register(build):
        THEOREMS.append((helper, claim, needs, build))
        return build
    return register


class Bytes:
    """Byte-level views of words, in address order, for one combination."""

    def __init__(self, combination):
        self.c = combination
        self.n = combination.nbytes
        self.bits = combination.bits

    def shift_of(self, i):
        return 8 * i if self.c.little_endian else 8 * (self.n - 1 - i)

    def byte(self, x, i):
        s = self.shift_of(i)
        return z3.Extract(s + 7, s, x)

    def mark(self, i):
        return z3.BitVecVal(0x80 << self.shift_of(i), self.bits)

    def marks_where(self, predicate):
        result = z3.BitVecVal(0, self.bits)
        for i in range(self.n):
            result = result | z3.If(predicate(i), self.mark(i), z3.BitVecVal(0, self.bits))
        return result

    def zero_marks(self, x):
        return self.marks_where(lambda i: self.byte(x, i) == 0)

    def is_marks(self, m):
        highs = z3.BitVecVal(int("80" * self.n, 16), self.bits)
        return m & ~highs == 0

    def marked(self, m, i):
        return z3.Extract(self.shift_of(i) + 7, self.shift_of(i) + 7, m) == 1

    def first_mark_at(self, z, i):
        """z marks address i and nothing before it."""
        return z3.And(self.marked(z, i), *[z3.Not(self.marked(z, j)) for j in range(i)])

    def at_or_before_first(self, m, z):
        """The marks of m at or before the first mark of z."""
        def kept(i):
            return z3.And(self.marked(m, i),
                          z3.Not(z3.Or(False, *[self.marked(z, j) for j in range(i)])))
        return self.marks_where(kept)

    def last_marked(self, m):
        """The address of the last byte of m that is not zero."""
        result = z3.BitVecVal(0, self.bits)
        for i in range(self.n):
            result = z3.If(self.byte(m, i) != 0, z3.BitVecVal(i, self.bits), result)
        return result


def word(cb, name):
    return z3.BitVec(name, cb.bits)


def byte_value(name):
    return z3.BitVec(name, 8)


def widen(cb, b):
    return z3.ZeroExt(cb.bits - 8, b)


def highest_bit(c):
    """The highest set bit of an 8-bit c (0 for 0)."""
    h = z3.BitVecVal(0, 8)
    for i in range(8):
        h = z3.If(z3.Extract(i, i, c) == 1, z3.BitVecVal(1 << i, 8), h)
    return h


def broadcast_bytes(cb, b):
    return z3.Concat(*[b] * cb.nbytes)


def last_match(B, byte_at, count, s, c, found, address):
    """The claim that a search's answer (found, address) is right for the
    bytes byte_at(0..count-1), the string starting at s: found exactly when a
    byte equal to c lies at s or after and at or before the first zero from
    s, and then address is the last such byte."""
    bits = B.bits
    def valid(a):
        no_zero_before = z3.And(True, *[z3.Or(z3.ULT(z3.BitVecVal(b, bits), s),
                                               byte_at(b) != 0) for b in range(a)])
        return z3.And(z3.ULE(s, z3.BitVecVal(a, bits)), byte_at(a) == c, no_zero_before)
    valids = [valid(a) for a in range(count)]
    any_valid = z3.Or(False, *valids)
    is_last = [z3.And(valids[a], *[z3.Not(v) for v in valids[a + 1:]]) for a in range(count)]
    at_last = z3.Or(False, *[z3.And(address == a, is_last[a]) for a in range(count)])
    return z3.And(found == any_valid, z3.Implies(found, at_last))


def ends_within(B, byte_at, count, s):
    """Some zero byte lies at s or after."""
    return z3.Or(*[z3.And(z3.ULE(s, z3.BitVecVal(a, B.bits)), byte_at(a) == 0)
                   for a in range(count)])


# --- The helpers ------------------------------------------------------------

@theorem("broadcast", "every byte equals c")
def _(M, B):
    c = byte_value("c")
    w = M.broadcast(widen(B.c, c), M.constants())
    return {"c": c}, [], z3.And(*[B.byte(w, i) == c for i in range(B.n)])


@theorem("maybe_zero", "marks every zero byte, only bit 7s")
def _(M, B):
    x = word(B.c, "x")
    f = M.maybe_zero(x, M.constants())
    return {"x": x}, [], z3.And(f & B.zero_marks(x) == B.zero_marks(x), B.is_marks(f))


@theorem("maybe_zero", "fires exactly when some byte is zero or >= 0x81")
def _(M, B):
    x = word(B.c, "x")
    f = M.maybe_zero(x, M.constants())
    fires = z3.Or(*[z3.Or(B.byte(x, i) == 0, z3.UGE(B.byte(x, i), 0x81)) for i in range(B.n)])
    return {"x": x}, [], (f != 0) == fires


@theorem("maybe_zero", "a marked byte is zero, >= 0x81, or a 0x01 in a run of them from a "
                       "less significant zero byte")
def _(M, B):
    x = word(B.c, "x")
    f = M.maybe_zero(x, M.constants())
    def sig(j):  # the byte j places from the least significant
        return z3.Extract(8 * j + 7, 8 * j, x)
    claims = []
    for j in range(B.n):
        marked = z3.Extract(8 * j + 7, 8 * j + 7, f) == 1
        borrowed = z3.Or(False, *[z3.And(sig(i) == 0, *[sig(l) == 1 for l in range(i + 1, j)])
                                  for i in range(j)])
        claims.append(z3.Implies(marked, z3.Or(sig(j) == 0, z3.UGE(sig(j), 0x81),
                                               z3.And(sig(j) == 1, borrowed))))
    return {"x": x}, [], z3.And(*claims)


@theorem("maybe_zero_either", "the filter of either word; never misses a zero or c byte of x "
                              "when y = x ^ broadcast(c)")
def _(M, B):
    x, y, c = word(B.c, "x"), word(B.c, "y"), byte_value("c")
    k = M.constants()
    e = M.maybe_zero_either(x, y, k)
    ex = M.maybe_zero_either(x, x ^ M.broadcast(widen(B.c, c), k), k)
    some = z3.Or(*[z3.Or(B.byte(x, i) == 0, B.byte(x, i) == c) for i in range(B.n)])
    return ({"x": x, "y": y, "c": c}, [],
            z3.And(e == M.maybe_zero(x, k) | M.maybe_zero(y, k), z3.Implies(some, ex != 0)))


@theorem("ZeroOrByteFilter::applies", "exactly for 0 < c < 0x80")
def _(M, B):
    c = byte_value("c")
    a = M.filter_applies(M.broadcast(widen(B.c, c), M.constants()))
    return {"c": c}, [], a == z3.And(z3.UGT(c, 0), z3.ULT(c, 0x80))


@theorem("ZeroOrByteFilter::make", "flip is c & (h - 1), threshold h + 1, in every byte")
def _(M, B):
    c = byte_value("c")
    k = M.constants()
    flip, threshold = M.filter_make(M.broadcast(widen(B.c, c), k), k)
    h = highest_bit(c)
    return ({"c": c}, [z3.UGT(c, 0), z3.ULT(c, 0x80)],
            z3.And(flip == broadcast_bytes(B.c, c & (h - 1)),
                   threshold == broadcast_bytes(B.c, h + 1)))


@theorem("ZeroOrByteFilter", "never misses a zero or c byte")
def _(M, B):
    x, c = word(B.c, "x"), byte_value("c")
    k = M.constants()
    f = M.filter_make(M.broadcast(widen(B.c, c), k), k)
    some = z3.Or(*[z3.Or(B.byte(x, i) == 0, B.byte(x, i) == c) for i in range(B.n)])
    return ({"x": x, "c": c}, [z3.UGT(c, 0), z3.ULT(c, 0x80), some],
            M.filter_apply(f, x, k) != 0)


@theorem("ZeroOrByteFilter", "fires exactly when a byte of x ^ flip is below threshold or at "
                             "0x80 + threshold and up")
def _(M, B):
    x, c = word(B.c, "x"), byte_value("c")
    k = M.constants()
    f = M.filter_make(M.broadcast(widen(B.c, c), k), k)
    t = highest_bit(c) + 1
    y = x ^ f[0]
    fires = z3.Or(*[z3.Or(z3.ULT(B.byte(y, i), t), z3.UGE(B.byte(y, i), 0x80 + t))
                    for i in range(B.n)])
    return ({"x": x, "c": c}, [z3.UGT(c, 0), z3.ULT(c, 0x80)],
            (M.filter_apply(f, x, k) != 0) == fires)


@theorem("ZeroOrByteFilter", "quiet for '/' on a run of '-', '.', '_' and alphanumerics")
def _(M, B):
    x = word(B.c, "x")
    k = M.constants()
    f = M.filter_make(M.broadcast(ord("/"), k), k)
    def name_byte(b):
        return z3.Or(b == ord("-"), b == ord("."), b == ord("_"),
                     z3.And(z3.UGE(b, ord("0")), z3.ULE(b, ord("9"))),
                     z3.And(z3.UGE(b, ord("A")), z3.ULE(b, ord("Z"))),
                     z3.And(z3.UGE(b, ord("a")), z3.ULE(b, ord("z"))))
    return ({"x": x}, [name_byte(B.byte(x, i)) for i in range(B.n)],
            M.filter_apply(f, x, k) == 0)


@theorem("ZeroOrByteFilter", "for '/', fires exactly when some byte is 0x00-0x1F, '/', or "
                             "0xA0-0xFF but 0xAF")
def _(M, B):
    x = word(B.c, "x")
    k = M.constants()
    f = M.filter_make(M.broadcast(ord("/"), k), k)
    def sets_off(b):
        return z3.Or(z3.ULE(b, 0x1F), b == ord("/"), z3.And(z3.UGE(b, 0xA0), b != 0xAF))
    return ({"x": x}, [],
            (M.filter_apply(f, x, k) != 0) == z3.Or(*[sets_off(B.byte(x, i)) for i in range(B.n)]))


@theorem("zero_marks_within", "the exact zero marks among those of keep, a marks word",
         needs="all")
def _(M, B):
    x, keep = word(B.c, "x"), word(B.c, "keep")
    r = M.zero_marks_within(x, keep, M.constants())
    return {"x": x, "keep": keep}, [("needed", B.is_marks(keep))], r == keep & B.zero_marks(x)


@theorem("zero_marks", "the exact marks of the zero bytes")
def _(M, B):
    x = word(B.c, "x")
    return {"x": x}, [], M.zero_marks(x, M.constants()) == B.zero_marks(x)


@theorem("zero_marks_after_filter", "with f = maybe_zero(x), the exact zero marks")
def _(M, B):
    x = word(B.c, "x")
    f = M.maybe_zero(x, M.constants())
    return {"x": x}, [], M.zero_marks_after_filter(x, f) == B.zero_marks(x)


@theorem("marks_from", "marks the bytes at offset % kBytes and after, for any offset; the "
                       "shift count is below the width")
def _(M, B):
    offset = word(B.c, "offset")
    r = M.marks_from(offset, M.constants())
    s = z3.URem(offset, B.n)
    expected = B.marks_where(lambda i: z3.ULE(s, i))
    return {"offset": offset}, [], z3.And(r == expected,
                                          z3.ULT(M.marks_from_shift(offset), B.bits))


@theorem("marks_through_first", "m's marks at or before z's first, for marks words "
                                "z != 0 and, on big-endian, m and z marking different bytes "
                                "or m == z", needs="big-endian")
def _(M, B):
    m, z = word(B.c, "m"), word(B.c, "z")
    pre = [B.is_marks(m), B.is_marks(z), z != 0]
    if not B.c.little_endian:
        pre.append(("needed", z3.Or(m & z == 0, m == z)))
    return {"m": m, "z": z}, pre, M.marks_through_first(m, z) == B.at_or_before_first(m, z)


@theorem("marks_through_first", "with m == z, z's first mark")
def _(M, B):
    z = word(B.c, "z")
    first = B.at_or_before_first(z, z)
    return ({"z": z}, [B.is_marks(z), z != 0],
            z3.And(M.marks_through_first(z, z) == first, first & (first - 1) == 0, first != 0))


@theorem("none_through_first", "as marks_through_first(m, z) == 0, for marks words z != 0")
def _(M, B):
    m, z = word(B.c, "m"), word(B.c, "z")
    return ({"m": m, "z": z}, [B.is_marks(m), B.is_marks(z), z != 0],
            M.none_through_first(m, z) == (M.marks_through_first(m, z) == 0))


@theorem("none_through_first", "no mark of m at or before z's first, for marks words z != 0 "
                               "and, on big-endian, m and z marking different bytes or m == z",
         needs="big-endian")
def _(M, B):
    m, z = word(B.c, "m"), word(B.c, "z")
    pre = [B.is_marks(m), B.is_marks(z), z != 0]
    if not B.c.little_endian:
        pre.append(("needed", z3.Or(m & z == 0, m == z)))
    return {"m": m, "z": z}, pre, M.none_through_first(m, z) == (B.at_or_before_first(m, z) == 0)


@theorem("none_through_first", "with the filter maybe_zero(x ^ broadcast(c)), whose marks may "
                               "share z's bytes: 'none' only when no c byte comes at or "
                               "before the first zero")
def _(M, B):
    x, c = word(B.c, "x"), byte_value("c")
    k = M.constants()
    z = M.zero_marks(x, k)
    f = M.maybe_zero(x ^ M.broadcast(widen(B.c, c), k), k)
    matches = B.at_or_before_first(B.marks_where(lambda i: B.byte(x, i) == c), z)
    return {"x": x, "c": c}, [z != 0], z3.Implies(M.none_through_first(f, z), matches == 0)


@theorem("last_mark_offset_by_counting", "the address offset of the last mark of a marks "
                                         "word m != 0", needs="all")
def _(M, B):
    m = word(B.c, "m")
    return ({"m": m}, [m != 0, ("needed", B.is_marks(m))],
            M.last_mark_offset_by_counting(m, M.constants()) == B.last_marked(m))


@theorem("last_mark_offset", "the address offset of the last marked byte of m != 0, which "
                             "must be a marks word where it counts", needs="counting")
def _(M, B):
    m = word(B.c, "m")
    pre = [m != 0]
    if not B.c.native_bit_scan:
        pre.append(("needed", B.is_marks(m)))
    return {"m": m}, pre, M.last_mark_offset(m, M.constants()) == B.last_marked(m)


# --- The search built on them (lib/libc/string/strrchr.cpp) ------------------

@theorem("search, sparse step", "a word the filter for both bytes passes holds neither; "
                                "one it stops at without a terminator is searched on "
                                "densely exactly when it holds c, with c's exact marks")
def _(M, B):
    x, c = word(B.c, "x"), byte_value("c")
    k = M.constants()
    pattern = M.broadcast(widen(B.c, c), k)
    zero_or_c = z3.Or(*[z3.Or(B.byte(x, i) == 0, B.byte(x, i) == c) for i in range(B.n)])
    passes = M.maybe_zero_either(x, x ^ pattern, k) == 0
    no_terminator = M.zero_marks(x, k) == 0
    marks = M.zero_marks(x ^ pattern, k)
    return ({"x": x, "c": c}, [],
            z3.And(z3.Implies(passes, z3.Not(zero_or_c)),
                   no_terminator == z3.And(*[B.byte(x, i) != 0 for i in range(B.n)]),
                   marks == B.marks_where(lambda i: B.byte(x, i) == c)))


@theorem("search, terminator word", "the last c at or before the first zero byte, when "
                                    "there is one")
def _(M, B):
    x, c = word(B.c, "x"), byte_value("c")
    k = M.constants()
    z = M.zero_marks(x, k)
    m = M.matches_before_terminator(x, z, M.broadcast(widen(B.c, c), k), k)
    zero = z3.BitVecVal(0, B.bits)
    return ({"x": x, "c": c}, [z != 0],
            last_match(B, lambda a: B.byte(x, a), B.n, zero, c, m != 0,
                       M.last_mark_offset(m, k)))


@theorem("matches_before_terminator", "the exact marks of the c bytes at or before the first "
                                      "zero, any c (the zero itself when c is 0)")
def _(M, B):
    x, c = word(B.c, "x"), byte_value("c")
    k = M.constants()
    z = M.zero_marks(x, k)
    r = M.matches_before_terminator(x, z, M.broadcast(widen(B.c, c), k), k)
    before = B.at_or_before_first(B.marks_where(lambda i: B.byte(x, i) == c), z)
    return {"x": x, "c": c}, [z != 0], r == before


@theorem("search, dense word", "maybe_zero, then zero_marks_after_filter where it "
                                     "fires: the exact zero marks")
def _(M, B):
    x = word(B.c, "x")
    k = M.constants()
    f = M.maybe_zero(x, k)
    z = z3.If(f != 0, M.zero_marks_after_filter(x, f), z3.BitVecVal(0, B.bits))
    return {"x": x}, [], z == B.zero_marks(x)


BLOCK_WORDS = 4


def block_claim(B, words, c, index, marks):
    """(index, marks) name the last of the words holding c, with its exact
    marks; marks is zero when none does."""
    holds = [z3.Or(*[B.byte(w, i) == c for i in range(B.n)]) for w in words]
    claims = [(marks == 0) == z3.Not(z3.Or(*holds))]
    for j, w in enumerate(words):
        last = z3.And(holds[j], *[z3.Not(h) for h in holds[j + 1:]])
        claims.append(z3.Implies(last, z3.And(
            index == j, marks == B.marks_where(lambda i: B.byte(w, i) == c))))
    return z3.And(*claims)


@theorem("walk_back", f"the last match in {BLOCK_WORDS} words without a terminator")
def _(M, B):
    c = byte_value("c")
    words = [word(B.c, f"w{i}") for i in range(BLOCK_WORDS)]
    k = M.constants()
    index, marks = M.walk_back(words, M.broadcast(widen(B.c, c), k), k)
    variables = {"c": c, **{f"w{i}": w for i, w in enumerate(words)}}
    no_zero = [B.byte(w, i) != 0 for w in words for i in range(B.n)]
    return variables, no_zero, block_claim(B, words, c, index, marks)


@theorem("last_match_in_block", f"the last match in a block of {BLOCK_WORDS} words without a "
                                "terminator; the filter over the rest never misses one")
def _(M, B):
    c = byte_value("c")
    words = [word(B.c, f"w{i}") for i in range(BLOCK_WORDS)]
    k = M.constants()
    index, marks = M.last_match_in_block(words, M.broadcast(widen(B.c, c), k), k)
    variables = {"c": c, **{f"w{i}": w for i, w in enumerate(words)}}
    no_zero = [B.byte(w, i) != 0 for w in words for i in range(B.n)]
    return variables, no_zero, block_claim(B, words, c, index, marks)


@theorem("search, first word", "bytes before s neither end the string nor match; the "
                                     "answer when it ends there is right")
def _(M, B):
    start, x, c = word(B.c, "start"), word(B.c, "x"), byte_value("c")
    found, _, offset = M.search(start, [x], widen(B.c, c), M.constants(), 2)
    s = z3.URem(start, B.n)
    def byte_at(a):
        return B.byte(x, a)
    return ({"start": start, "x": x, "c": c}, [ends_within(B, byte_at, B.n, s)],
            last_match(B, byte_at, B.n, s, c, found, offset))


SEARCH_WORDS = 4


# Dense blocks, and runs of the plain filter before the sharper one, shorter
# than the search's own, so that strings of a few words reach every path:
# with blocks of 2 words a block runs out and the search goes on after it;
# with blocks of 3 a terminator in the block's third word walks back over the
# words before; after one word of the plain filter the sharper one takes
# over (where it serves c).
def search_theorem(block_words, plain_words):
    plain = "" if plain_words is None else f", the sharper filter after {plain_words} word"
    @theorem("search", f"the whole search, strings within {SEARCH_WORDS} words from any start, "
                       f"dense blocks of {block_words} words{plain}")
    def _(M, B):
        start, c = word(B.c, "start"), byte_value("c")
        words = [word(B.c, f"w{i}") for i in range(SEARCH_WORDS)]
        k = M.constants()
        more = {} if plain_words is None else {"plain_words": plain_words}
        found, index, offset = M.search(start, words, widen(B.c, c), k, block_words, **more)
        count = B.n * len(words)
        def byte_at(a):
            return B.byte(words[a // B.n], a % B.n)
        s = z3.URem(start, B.n)
        variables = {"start": start, "c": c, **{f"w{i}": w for i, w in enumerate(words)}}
        return (variables, [ends_within(B, byte_at, count, s)],
                last_match(B, byte_at, count, s, c, found, index * B.n + offset))


search_theorem(2, None)
search_theorem(3, None)
search_theorem(2, 1)


# --- Running them ------------------------------------------------------------

def describe(B, model, variables):
    parts = []
    for name, v in variables.items():
        value = model.eval(v, model_completion=True).as_long()
        if v.size() == 8:
            parts.append(f"{name}=0x{value:02x}")
        else:
            raw = value.to_bytes(B.n, "little" if B.c.little_endian else "big")
            parts.append(f"{name}=0x{value:0{B.n * 2}x} (bytes {raw.hex(' ')} in address order)")
    return ", ".join(parts)


def check(conclusion, preconditions):
    solver = z3.Solver()
    solver.add(*preconditions)
    solver.add(z3.Not(conclusion))
    result = solver.check()
    return result, solver.model() if result == z3.sat else None


def needs_here(needs, cb):
    return (needs == "all" or (needs == "big-endian" and not cb.little_endian)
            or (needs == "counting" and not cb.native_bit_scan))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--only", default="", help="the theorems whose helper contains this")
    parser.add_argument("--combination", default="", help="the combinations named so")
    parser.add_argument("--times", action="store_true", help="print each theorem's time")
    args = parser.parse_args()

    failures = 0
    started = time.process_time()
    for helper, claim, needs, build in THEOREMS:
        if args.only not in helper:
            continue
        theorem_started = time.process_time()
        for cb in COMBINATIONS:
            if args.combination not in str(cb):
                continue
            B = Bytes(cb)
            variables, pre, conclusion = build(z3_model(cb), B)
            plain = [p[1] if isinstance(p, tuple) else p for p in pre]
            result, model = check(conclusion, plain)
            if result != z3.unsat:
                failures += 1
                detail = describe(B, model, variables) if model else f"z3 says {result}"
                print(f"FAIL {helper} ({cb}): {claim}\n     counterexample: {detail}")
                continue
            needed = [p for p in pre if isinstance(p, tuple)]
            if needed and needs_here(needs, cb):
                weaker = [p for p in pre if not isinstance(p, tuple)]
                result, model = check(conclusion, weaker)
                if result != z3.sat:
                    failures += 1
                    print(f"FAIL {helper} ({cb}): a precondition stated for '{claim}' is not "
                          f"needed (z3 says {result} without it)")
        if args.times:
            print(f"{time.process_time() - theorem_started:6.2f} s  {helper}: {claim}")
    elapsed = time.process_time() - started
    print(f"{len(THEOREMS)} theorems, {len(COMBINATIONS)} combinations: "
          f"{'all hold' if failures == 0 else f'{failures} failed'} "
          f"({elapsed:.1f} s of processor time)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
