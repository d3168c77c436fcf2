// SPDX-License-Identifier: MIT
#include <cpuid.h>
#include <emmintrin.h>
#include <immintrin.h>
#include <stdint.h>

#include "libc_symbols.h"

// Two versions: SSE2, which every x86_64 processor has, and AVX2, whose
// 32-byte vectors take names and most paths in one step where SSE2 needs
// several. The choice is made once, at load time: a constructor asks the
// processor (cpuid) and the kernel (xgetbv: the upper halves of the YMM
// registers are saved) and sets a flag only this file sees, which every
// call reads. Not an IFUNC, which musl lacks; not __builtin_cpu_supports,
// which needs libgcc; not a check at the first call, which would write at
// call time. A search made before the constructor has run (another
// object's constructor setting the name) finds the flag clear and takes
// the SSE2 version, which gives the same answer. LIBC_STRRCHR_SSE2_ONLY
// builds the SSE2 version alone, so that the tests run it on any machine.
//
// Names and paths are short, and their lengths change from call to call: a
// search that branches on which of its first vectors holds the terminator
// mispredicts at each change. So the first step takes the first 48 bytes
// (SSE2) or 64 (AVX2) at once and, when the terminator is among them (names
// and most paths), finds the answer with no branch on where. Its width
// trades the work every call does against how many strings go on past it;
// scripts/run-benchmarks.sh measures both over real names in varied order.
// Longer strings go on 64 aligned bytes a turn.
//
// Loads stay inside the pages the string reaches: the unaligned loads of
// the first 64 bytes are made only when those bytes lie in the string's
// first page, and every other load is an aligned 16- or 32-byte one, which
// never crosses a page boundary.
namespace {

constexpr uintptr_t kPageSize = 4096;  // the smallest page x86_64 has
constexpr uintptr_t kBlock = 64;

// One bit per byte of up to 64 bytes, bit i for byte i.
struct Masks {
  uint64_t zeros;
  uint64_t matches;
};

LIBC_ALWAYS_INLINE Masks operator|(Masks a, Masks b) {
  return {a.zeros | b.zeros, a.matches | b.matches};
}

// The address of the last byte marked in matches (!= 0).
LIBC_ALWAYS_INLINE char *last_match(const char *base, uint64_t matches) {
  return const_cast<char *>(base) + (63 ^ static_cast<uint64_t>(__builtin_clzll(matches)));
}

// The last match at or before the first zero (zeros != 0), or null.
// z ^ (z - 1) keeps every bit up to the lowest zero's, so c == 0 finds the
// terminator itself.
LIBC_ALWAYS_INLINE char *last_match_through_zero(const char *base, Masks m) {
  const uint64_t matches = m.matches & (m.zeros ^ (m.zeros - 1));
  return matches != 0 ? last_match(base, matches) : nullptr;
}

LIBC_ALWAYS_INLINE __m128i load(const char *p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

LIBC_ALWAYS_INLINE __m128i load_aligned(const char *p) {
  return _mm_load_si128(reinterpret_cast<const __m128i *>(p));
}

LIBC_ALWAYS_INLINE uint64_t byte_mask(__m128i a) {
  return static_cast<uint32_t>(_mm_movemask_epi8(a));
}

// The masks of the 16 bytes v, as bits `shift` to `shift` + 15.
LIBC_ALWAYS_INLINE Masks masks_of(__m128i v, __m128i pattern, unsigned shift) {
  return {byte_mask(_mm_cmpeq_epi8(v, _mm_setzero_si128())) << shift,
          byte_mask(_mm_cmpeq_epi8(v, pattern)) << shift};
}

// The masks of the 64 bytes a, b, c, d.
LIBC_ALWAYS_INLINE Masks block_masks(__m128i a, __m128i b, __m128i c, __m128i d,
                                     __m128i pattern) {
  return masks_of(a, pattern, 0) | masks_of(b, pattern, 16) | masks_of(c, pattern, 32) |
         masks_of(d, pattern, 48);
}

LIBC_ALWAYS_INLINE LIBC_READS_WHOLE_WORDS char *search_sse2(const char *s, int c) {
  // c converted to unsigned char, in every byte: one multiply, not a chain
  // of unpacks.
  const __m128i pattern =
      _mm_set1_epi32(static_cast<int>(static_cast<unsigned char>(c) * 0x01010101u));
  const uintptr_t start = reinterpret_cast<uintptr_t>(s);
  const char *first = s;
  Masks m;
  if (__builtin_expect((start & (kPageSize - 1)) <= kPageSize - kBlock, 1)) {
    const __m128i v0 = load(s), v1 = load(s + 16), v2 = load(s + 32);
    m.matches = byte_mask(_mm_cmpeq_epi8(v0, pattern)) |
                byte_mask(_mm_cmpeq_epi8(v1, pattern)) << 16 |
                byte_mask(_mm_cmpeq_epi8(v2, pattern)) << 32;
    const __m128i least = _mm_min_epu8(_mm_min_epu8(v0, v1), v2);
    if (__builtin_expect(byte_mask(_mm_cmpeq_epi8(least, _mm_setzero_si128())) != 0, 1)) {
      // With no c among the bytes read the answer is null wherever the
      // zero is; only a match needs the zero's position.
      if (m.matches == 0) return nullptr;
      m.zeros = (masks_of(v0, pattern, 0) | masks_of(v1, pattern, 16) | masks_of(v2, pattern, 32))
                    .zeros;
      return last_match_through_zero(s, m);
    }
    m.zeros = 0;
    m = m | masks_of(load(s + 48), pattern, 48);
    if (m.zeros != 0) return last_match_through_zero(s, m);
  } else {
    // Near the page's end: the aligned 64 bytes holding s, less the bytes
    // before s.
    const unsigned skipped = start & (kBlock - 1);
    first = s - skipped;
    m = block_masks(load_aligned(first), load_aligned(first + 16), load_aligned(first + 32),
                    load_aligned(first + 48), pattern);
    m.zeros = m.zeros >> skipped << skipped;
    m.matches = m.matches >> skipped << skipped;
    if (m.zeros != 0) return last_match_through_zero(first, m);
  }

  // The last block holding a match is all the loop keeps; its mask is made
  // again at the end. Aligned blocks may overlap the first 64 bytes, which
  // hold no zero and read the same again. Where the block kept is the one
  // holding s, any bytes before s it marks lie below its matches after s.
  const char *last = m.matches != 0 ? first : nullptr;
  const char *p = reinterpret_cast<const char *>((start & ~(kBlock - 1)) + kBlock);
  __m128i v0, v1, v2, v3;
  for (;; p += kBlock) {
    v0 = load_aligned(p);
    v1 = load_aligned(p + 16);
    v2 = load_aligned(p + 32);
    v3 = load_aligned(p + 48);
    const __m128i least = _mm_min_epu8(_mm_min_epu8(v0, v1), _mm_min_epu8(v2, v3));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(least, _mm_setzero_si128())) != 0) break;
    const __m128i any = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v0, pattern), _mm_cmpeq_epi8(v1, pattern)),
        _mm_or_si128(_mm_cmpeq_epi8(v2, pattern), _mm_cmpeq_epi8(v3, pattern)));
    if (_mm_movemask_epi8(any) != 0) last = p;
  }
  if (char *found = last_match_through_zero(p, block_masks(v0, v1, v2, v3, pattern))) return found;
  if (last == nullptr) return nullptr;
  return last_match(last, block_masks(load(last), load(last + 16), load(last + 32),
                                      load(last + 48), pattern)
                              .matches);
}

#if !defined(LIBC_STRRCHR_SSE2_ONLY)

// Set once, before main, by choose_search; read at every call.
bool use_avx2;

// Every processor with AVX2 so far also has BMI1, whose blsmsk is the
// z ^ (z - 1) above in one instruction; both are asked for.
#define LIBC_AVX2 __attribute__((__target__("avx2,bmi")))

LIBC_AVX2 LIBC_ALWAYS_INLINE __m256i load32(const char *p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

LIBC_AVX2 LIBC_ALWAYS_INLINE __m256i load32_aligned(const char *p) {
  return _mm256_load_si256(reinterpret_cast<const __m256i *>(p));
}

LIBC_AVX2 LIBC_ALWAYS_INLINE uint64_t byte_mask(__m256i a) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(a));
}

// The masks of the 32 bytes v, as bits `shift` to `shift` + 31.
LIBC_AVX2 LIBC_ALWAYS_INLINE Masks masks_of(__m256i v, __m256i pattern, unsigned shift) {
  return {byte_mask(_mm256_cmpeq_epi8(v, _mm256_setzero_si256())) << shift,
          byte_mask(_mm256_cmpeq_epi8(v, pattern)) << shift};
}

// The masks of the 64 bytes a, b.
LIBC_AVX2 LIBC_ALWAYS_INLINE Masks block_masks(__m256i a, __m256i b, __m256i pattern) {
  return masks_of(a, pattern, 0) | masks_of(b, pattern, 32);
}

// The SSE2 version's steps, in vectors of 32 bytes.
LIBC_AVX2 LIBC_READS_WHOLE_WORDS __attribute__((__noinline__)) char *search_avx2(const char *s,
                                                                               int c) {
  const __m256i pattern = _mm256_set1_epi8(static_cast<char>(c));
  const uintptr_t start = reinterpret_cast<uintptr_t>(s);
  const char *first = s;
  Masks m;
  if (__builtin_expect((start & (kPageSize - 1)) <= kPageSize - kBlock, 1)) {
    const __m256i v0 = load32(s), v1 = load32(s + 32);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c0 = _mm256_cmpeq_epi8(v0, pattern), c1 = _mm256_cmpeq_epi8(v1, pattern);
    // Byte i: byte i or byte i + 32 is zero. Where the first 32 bytes hold
    // no zero, that is byte i + 32's mark alone.
    const __m256i either_zero = _mm256_cmpeq_epi8(_mm256_min_epu8(v0, v1), zero);
    if (__builtin_expect(!_mm256_testz_si256(either_zero, either_zero), 1)) {
      const __m256i any = _mm256_or_si256(c0, c1);
      if (_mm256_testz_si256(any, any)) return nullptr;
      m.zeros = byte_mask(_mm256_cmpeq_epi8(v0, zero)) | byte_mask(either_zero) << 32;
      m.matches = byte_mask(c0) | byte_mask(c1) << 32;
      return last_match_through_zero(s, m);
    }
    m.zeros = 0;
    m.matches = byte_mask(c0) | byte_mask(c1) << 32;
  } else {
    const unsigned skipped = start & (kBlock - 1);
    first = s - skipped;
    m = block_masks(load32_aligned(first), load32_aligned(first + 32), pattern);
    m.zeros = m.zeros >> skipped << skipped;
    m.matches = m.matches >> skipped << skipped;
    if (m.zeros != 0) return last_match_through_zero(first, m);
  }

  const char *last = m.matches != 0 ? first : nullptr;
  const char *p = reinterpret_cast<const char *>((start & ~(kBlock - 1)) + kBlock);
  __m256i v0, v1;
  for (;; p += kBlock) {
    v0 = load32_aligned(p);
    v1 = load32_aligned(p + 32);
    const __m256i least = _mm256_min_epu8(v0, v1);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(least, _mm256_setzero_si256())) != 0) break;
    const __m256i any =
        _mm256_or_si256(_mm256_cmpeq_epi8(v0, pattern), _mm256_cmpeq_epi8(v1, pattern));
    if (_mm256_movemask_epi8(any) != 0) last = p;
  }
  if (char *found = last_match_through_zero(p, block_masks(v0, v1, pattern))) return found;
  if (last == nullptr) return nullptr;
  return last_match(last, block_masks(load32(last), load32(last + 32), pattern).matches);
}

__attribute__((__constructor__)) void choose_search() {
  unsigned eax, ebx, ecx, edx;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || (ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0)
    return;
  // XCR0 bits 1 and 2: the kernel saves the XMM and YMM state.
  unsigned xcr0, xcr0_high;
  __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0_high) : "c"(0));
  if ((xcr0 & 6) != 6) return;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) || (ebx & bit_AVX2) == 0 ||
      (ebx & bit_BMI) == 0)
    return;
  use_avx2 = true;
}

#endif

}  // namespace

// Loads may extend past the terminator within its page, past the end of the
// object, which is sound for the reason above.
LIBC_INTERNAL LIBC_READS_WHOLE_WORDS char *_libc_strrchr(const char *s, int c) {
#if !defined(LIBC_STRRCHR_SSE2_ONLY)
  if (use_avx2) return search_avx2(s, c);
#endif
  return search_sse2(s, c);
}
