# SPDX-License-Identifier: MIT
"""A model of lib/libc/string/word_at_a_time.h and of the search built on it.

Each helper is written as the C++ code is, over one of two kinds of word:
plain Python integers wrapped in IntWord (which the conformance table is
computed with, and which needs nothing but Python) or z3 bit-vectors (which
the proofs reason about). The operators both kinds share (+ - * & | ^ ~ <<,
unary -) are modular, as C++'s unsigned ones are. The ones Python and z3 give
a signed meaning (>>, /, %, <, <= ...) are never used on words: lshr, udiv,
urem, ult and ugt are, and IntWord refuses the others, so a slip into them
fails the table's generation.
"""

from dataclasses import dataclass


@dataclass(frozen=True)
class Combination:
    """One of the targets the header is written for."""
    bits: int
    little_endian: bool
    native_bit_scan: bool

    @property
    def nbytes(self):
        return self.bits // 8

    def __str__(self):
        order = "little-endian" if self.little_endian else "big-endian"
        scan = "bit-scan" if self.native_bit_scan else "counting"
        return f"{self.bits}-bit {order} {scan}"


COMBINATIONS = [Combination(bits, little, scan)
                for bits in (32, 64) for little in (True, False) for scan in (True, False)]


class IntWord:
    """An unsigned word of a given width, with C++'s modular arithmetic."""
    __slots__ = ("v", "bits")

    def __init__(self, v, bits):
        self.bits = bits
        self.v = v & ((1 << bits) - 1)

    def _other(self, o):
        return o.v if isinstance(o, IntWord) else o

    def __add__(self, o): return IntWord(self.v + self._other(o), self.bits)
    __radd__ = __add__
    def __sub__(self, o): return IntWord(self.v - self._other(o), self.bits)
    def __rsub__(self, o): return IntWord(self._other(o) - self.v, self.bits)
    def __mul__(self, o): return IntWord(self.v * self._other(o), self.bits)
    __rmul__ = __mul__
    def __and__(self, o): return IntWord(self.v & self._other(o), self.bits)
    __rand__ = __and__
    def __or__(self, o): return IntWord(self.v | self._other(o), self.bits)
    __ror__ = __or__
    def __xor__(self, o): return IntWord(self.v ^ self._other(o), self.bits)
    __rxor__ = __xor__
    def __invert__(self): return IntWord(~self.v, self.bits)
    def __neg__(self): return IntWord(-self.v, self.bits)

    def __lshift__(self, n):
        n = self._other(n)
        assert 0 <= n < self.bits, f"shift by {n} of a {self.bits}-bit word"
        return IntWord(self.v << n, self.bits)

    def __eq__(self, o): return self.v == self._other(o)
    def __ne__(self, o): return self.v != self._other(o)
    def __hash__(self): return hash(self.v)
    def __int__(self): return self.v
    def __index__(self): return self.v
    def __repr__(self): return f"0x{self.v:0{self.bits // 4}x}"

    def _signed(self, *_):
        raise TypeError("a signed operator on a word: use lshr, udiv, urem, ult or ugt")
    __rshift__ = __rrshift__ = __lt__ = __le__ = __gt__ = __ge__ = _signed
    __truediv__ = __floordiv__ = __mod__ = __rtruediv__ = __rfloordiv__ = __rmod__ = _signed


def _z3():
    import z3  # only the proofs need it
    return z3


def lshr(x, n):
    if isinstance(x, IntWord):
        n = int(n)
        assert 0 <= n < x.bits, f"shift by {n} of a {x.bits}-bit word"
        return IntWord(x.v >> n, x.bits)
    return _z3().LShR(x, n)


def ult(a, b):
    if isinstance(a, IntWord) or isinstance(b, IntWord):
        return int(a) < int(b)
    return _z3().ULT(a, b)


def ugt(a, b):
    return ult(b, a)


def udiv(a, b):
    if isinstance(a, IntWord):
        return IntWord(a.v // int(b), a.bits)
    return _z3().UDiv(a, b)


def urem(a, b):
    if isinstance(a, IntWord):
        return IntWord(a.v % int(b), a.bits)
    return _z3().URem(a, b)


def ite(condition, then, otherwise):
    if isinstance(condition, bool):
        return then if condition else otherwise
    return _z3().If(condition, then, otherwise)


class WordAtATime:
    """The helpers of word_at_a_time.h for one combination.

    `word` makes a constant of the kind the model computes with, from an int.
    """

    def __init__(self, combination, word):
        self.c = combination
        self.word = word
        self.kBytes = combination.nbytes
        self.kLittleEndian = combination.little_endian
        self.kNativeBitScan = combination.native_bit_scan
        self.kOnes = self.word(((1 << combination.bits) - 1) // 0xFF)
        self.kHighs = self.kOnes << 7

    # struct Constants: {ones, highs}; make() gives kOnes and kHighs.
    def constants(self):
        return (self.kOnes, self.kHighs)

    def broadcast(self, c, k):
        ones, _ = k
        return ones * c

    def maybe_zero(self, x, k):
        ones, highs = k
        return (x - ones) & highs

    def maybe_zero_either(self, x, y, k):
        ones, highs = k
        return ((x - ones) | (y - ones)) & highs

    # struct ZeroOrByteFilter
    def filter_applies(self, pattern):
        return ult((pattern & 0xFF) - 1, 0x7F)

    def filter_make(self, pattern, k):
        ones, _ = k
        below = lshr(pattern & 0xFF, 1)
        shift = 1
        while shift < 8:
            below = below | lshr(below, shift)
            shift *= 2
        shift = 8
        while shift < 8 * self.kBytes:
            below = below | (below << shift)
            shift *= 2
        return (pattern & below, below + (ones << 1))

    def filter_apply(self, f, x, k):
        flip, threshold = f
        _, highs = k
        return ((x ^ flip) - threshold) & highs

    def zero_marks_within(self, x, keep, k):
        ones, highs = k
        return keep & ~(((x | highs) - ones) | x)

    def zero_marks(self, x, k):
        return self.zero_marks_within(x, k[1], k)

    def zero_marks_after_filter(self, x, f):
        return f & ~(x | (x << 7))

    def marks_from_shift(self, offset):
        # unsigned(8 * offset) % (8 * kBytes): the product wraps in the word,
        # the conversion keeps the low 32 bits.
        return urem((offset * 8) & 0xFFFFFFFF, 8 * self.kBytes)

    def marks_from(self, offset, k):
        _, highs = k
        skipped_bits = self.marks_from_shift(offset)
        return highs << skipped_bits if self.kLittleEndian else lshr(highs, skipped_bits)

    def marks_through_first(self, m, z):
        if self.kLittleEndian:
            return m & (z ^ (z - 1))
        smeared = z
        shift = 8
        while shift < 8 * self.kBytes:
            smeared = smeared | lshr(smeared, shift)
            shift *= 2
        return ite(ugt(m & -m, z), m,
                   ite(ult(m, z), self.word(0), m & ~lshr(smeared, 8)))

    def none_through_first(self, m, z):
        if self.kLittleEndian:
            return (m & (z ^ (z - 1))) == 0
        return ult(m, z)

    def leading_zero_bits(self, m):
        return count_leading_zeros(m, self.c.bits, self.word)

    def trailing_zero_bits(self, m):
        return count_trailing_zeros(m, self.c.bits, self.word)

    def last_mark_offset_by_counting(self, m, k):
        ones, _ = k
        if self.kLittleEndian:
            shift = 8
            while shift < 8 * self.kBytes:
                m = m | lshr(m, shift)
                shift *= 2
            counted = lshr(m, 7) & ones
        else:
            counted = (m - 1) & ones
        shift = 8 * self.kBytes // 2
        while shift >= 8:
            counted = counted + lshr(counted, shift)
            shift //= 2
        n = counted & 0xFF
        return n - 1 if self.kLittleEndian else self.kBytes - n

    def last_mark_offset(self, m, k):
        if not self.kNativeBitScan:
            return self.last_mark_offset_by_counting(m, k)
        if self.kLittleEndian:
            return self.kBytes - 1 - udiv(self.leading_zero_bits(m), 8)
        return self.kBytes - 1 - udiv(self.trailing_zero_bits(m), 8)

    # --- The search built on them (lib/libc/string/strrchr.cpp) ----------

    def matches_before_terminator(self, x, z, pattern, k):
        y = x ^ pattern
        f = self.maybe_zero(y, k)
        return ite(self.none_through_first(f, z), self.word(0),
                   self.marks_through_first(self.zero_marks_after_filter(y, f), z))

    def walk_back(self, block, pattern, k):
        """The last match in the words block[0..], looking back: (index,
        marks), marks zero if none."""
        index, marks = self.word(0), self.word(0)
        for i, w in enumerate(block):  # later words override earlier ones
            y = w ^ pattern
            f = self.maybe_zero(y, k)
            here = ite(f != 0, self.zero_marks_after_filter(y, f), self.word(0))
            index = ite(here != 0, self.word(i), index)
            marks = ite(here != 0, here, marks)
        return index, marks

    def last_match_in_block(self, block, pattern, k):
        ones, highs = k
        last = len(block) - 1
        marks_last = self.zero_marks(block[last] ^ pattern, k)
        any_ = self.word(0)
        for w in block[:last]:
            any_ = any_ | ((w ^ pattern) - ones)
        back_index, back_marks = self.walk_back(block[:last], pattern, k)
        index = ite(marks_last != 0, self.word(last),
                    ite((any_ & highs) == 0, self.word(0), back_index))
        marks = ite(marks_last != 0, marks_last,
                    ite((any_ & highs) == 0, self.word(0), back_marks))
        return index, marks


    def search(self, start, words, c, k, block_words, plain_words=1 + 6 * 8):
        """The whole search over the memory words[0..], the string starting
        in the first: (found, word index, offset in that word). The string
        must end within the words. Dense blocks are block_words long (the
        search's own kDenseBlockWords, or fewer so that short strings reach
        every path); the sparse loop looks at plain_words words (1 +
        kStridesBeforeSharperFilter * kSparseStride) with the plain filter
        before it takes the sharper one where that serves c. The unrolling
        of both loops leaves the words they look at, and so the answer, as
        they are."""
        pattern = self.broadcast(c, k)
        n = len(words)
        word = self.word
        unreachable = (False, word(0), word(0))
        sharper_filter = self.filter_make(pattern, k)

        def answer(found, found_marks):
            return (found_marks != 0, found, self.last_mark_offset(found_marks, k))

        def sparse(p, found, found_marks, plain_left=plain_words):
            if p >= n:
                return unreachable
            if plain_left == 0:
                # A long string: the sharper filter where it serves c, the
                # plain one on and on where it does not.
                return choose(self.filter_applies(pattern), sharper(p, found, found_marks),
                              sparse(p, found, found_marks, None))
            x = words[p]
            return choose(self.maybe_zero_either(x, x ^ pattern, k) == 0,
                          sparse(p + 1, found, found_marks,
                                 None if plain_left is None else plain_left - 1),
                          sparse_hit(p, x, found, found_marks))

        def sharper(p, found, found_marks):
            # Where the sharper filter fires, the plain one decides.
            if p >= n:
                return unreachable
            x = words[p]
            hit = z3_and(self.filter_apply(sharper_filter, x, k) != 0,
                         self.maybe_zero_either(x, x ^ pattern, k) != 0)
            return choose(hit, sparse_hit(p, x, found, found_marks),
                          sharper(p + 1, found, found_marks))

        def sparse_hit(p, x, found, found_marks):
            z = self.zero_marks(x, k)
            m = self.matches_before_terminator(x, z, pattern, k)
            ended = choose(m != 0, (True, word(p), self.last_mark_offset(m, k)),
                           answer(found, found_marks))
            m = self.zero_marks(x ^ pattern, k)
            go_on = choose(m == 0, sparse(p + 1, found, found_marks), dense(p + 1, word(p), m))
            return choose(z != 0, ended, go_on)

        def terminator_marks(x):
            f = self.maybe_zero(x, k)
            return ite(f != 0, self.zero_marks_after_filter(x, f), word(0))

        def dense(block, found, found_marks):
            if block >= n:
                return unreachable
            x = words[block]
            z = terminator_marks(x)
            m = self.matches_before_terminator(x, z, pattern, k)
            at_start = choose(m != 0, (True, word(block), self.last_mark_offset(m, k)),
                              answer(found, found_marks))
            return choose(z != 0, at_start, dense_from(block, 1, found, found_marks))

        def dense_from(block, i, found, found_marks):
            if i == block_words:
                if block + block_words > n:
                    return unreachable
                index, marks = self.last_match_in_block(words[block:block + block_words],
                                                        pattern, k)
                return choose(marks != 0, dense(block + block_words, index + block, marks),
                              sparse(block + block_words, found, found_marks))
            p = block + i
            if p >= n:
                return unreachable
            x = words[p]
            z = terminator_marks(x)
            return choose(z != 0, terminator(block, p, x, z, found, found_marks),
                          dense_from(block, i + 1, found, found_marks))

        def terminator(block, p, x, z, found, found_marks):
            m = self.matches_before_terminator(x, z, pattern, k)
            previous = self.zero_marks(words[p - 1] ^ pattern, k)
            index, marks = self.walk_back(words[block:p - 1], pattern, k)
            return choose(m != 0, (True, word(p), self.last_mark_offset(m, k)),
                          choose(previous != 0, (True, word(p - 1),
                                                 self.last_mark_offset(previous, k)),
                                 choose(marks != 0, (True, index + block,
                                                     self.last_mark_offset(marks, k)),
                                        (True, found, self.last_mark_offset(found_marks, k)))))

        x = words[0]
        string_bytes = self.marks_from(start, k)
        z = self.zero_marks_within(x, string_bytes, k)
        m = self.zero_marks_within(x ^ pattern, string_bytes, k)
        through = self.marks_through_first(m, z)
        first = choose(m == 0, (False, word(0), word(0)),
                       (through != 0, word(0), self.last_mark_offset(through, k)))
        rest = choose(m != 0, dense(1, word(0), m), sparse(1, word(0), m))
        return choose(z != 0, first, rest)


def either(a, b):
    if isinstance(a, bool) and isinstance(b, bool):
        return a or b
    return _z3().Or(a, b)


def z3_and(a, b):
    if isinstance(a, bool) and isinstance(b, bool):
        return a and b
    return _z3().And(a, b)


def choose(condition, then, otherwise):
    """ite over tuples of results."""
    return tuple(ite(condition, a, b) for a, b in zip(then, otherwise))


def select(words, index):
    """words[index] for an index that is a word."""
    chosen = words[0]
    for i in range(1, len(words)):
        chosen = ite(index == i, words[i], chosen)
    return chosen


def count_leading_zeros(m, bits, word):
    if isinstance(m, IntWord):
        assert m.v != 0, "leading zero bits of zero"
        return word(bits - m.v.bit_length())
    z3 = _z3()
    result = word(bits)
    for i in range(bits):  # the highest set bit decides
        result = z3.If(z3.Extract(i, i, m) == 1, word(bits - 1 - i), result)
    return result


def count_trailing_zeros(m, bits, word):
    if isinstance(m, IntWord):
        assert m.v != 0, "trailing zero bits of zero"
        return word((m.v & -m.v).bit_length() - 1)
    z3 = _z3()
    result = word(bits)
    for i in reversed(range(bits)):  # the lowest set bit decides
        result = z3.If(z3.Extract(i, i, m) == 1, word(i), result)
    return result


def int_model(combination):
    return WordAtATime(combination, lambda v: IntWord(v, combination.bits))


def z3_model(combination):
    z3 = _z3()
    return WordAtATime(combination, lambda v: z3.BitVecVal(v, combination.bits))
