/*
 * Finds, in the half-open range from..to of a UTF-16 subject, the first unit that may begin a
 * match, the first '\n' or '\r', or the first copy of one given unit, and returns its position, or
 * `to` when there is none. Each search has a unit-by-unit loop and, when SSE2 can be used, a
 * version that compares eight or sixteen units per step and hands any shorter tail to that loop. A
 * relaxed atomic flag picks the version on each call. It is set at static initialisation from a
 * processor check and the VINTREL_UNIT_SCAN environment variable, and UseVectorScans can change it
 * later.
 */
#include "engine/unit_scan.h"

#include <atomic>
#include <cstdlib>

#if defined(__SSE2__) || (defined(__i386__) && defined(__GNUC__))
#define VINTREL_VECTOR_SCAN 1
#include <emmintrin.h>
#endif

// Without SSE2 in the build (i686), only these functions are compiled for it.
#if defined(__SSE2__) || !defined(VINTREL_VECTOR_SCAN)
#define VECTOR_SCAN_FUNCTION
#else
// On an x86 build without SSE2, this attribute lets these functions alone use SSE2 intrinsics; the
// processor check made at start-up decides whether they are ever called.
#define VECTOR_SCAN_FUNCTION __attribute__((target("sse2")))
#endif

namespace engine {
namespace {

bool ProcessorHasVectorScans() {
#if !defined(VINTREL_VECTOR_SCAN)
  return false;
#elif defined(__SSE2__)
  return true;
#else
  __builtin_cpu_init();
  // GCC requires __builtin_cpu_init before __builtin_cpu_supports in code that may run during
  // static initialisation, as this does.
  return __builtin_cpu_supports("sse2") != 0;
#endif
}

bool TurnedOffByEnvironment() {
  const char* v = std::getenv("VINTREL_UNIT_SCAN");
  // Only the first character counts: "1" or "yes" turns the vector scans off, while an empty value
  // or "0" leaves them on.
  return v && *v && *v != '0';
}

// Kept apart from vectorScans so that UseVectorScans(true) can never select SSE2 code on a
// processor without it.
const bool processorHasVectorScans = ProcessorHasVectorScans();
// Zero (the unit scans) until this file's initialisers have run.
std::atomic<bool> vectorScans{processorHasVectorScans && !TurnedOffByEnvironment()};

// Needs firstUnits filled with one bit per unit, which holds only for an enabled filter.
int ScanUnits(const StartFilter& filter, const char16_t* subject, int p, int to) {
  while (p < to && !filter.MayStartWith(subject[p])) ++p;
  return p;
}

int FindLineBreakUnits(const char16_t* subject, int p, int to) {
  while (p < to && subject[p] != u'\n' && subject[p] != u'\r') ++p;
  return p;
}

int FindUnitUnits(const char16_t* subject, int p, int to, char16_t unit) {
  while (p < to && subject[p] != unit) ++p;
  return p;
}

#if defined(VINTREL_VECTOR_SCAN)
VECTOR_SCAN_FUNCTION int ScanVector(const StartFilter& filter, const char16_t* subject, int p, int to) {
  if (filter.fewCount == 1) {
    // One unit ("<", a quote): two blocks of eight per step.
    const __m128i a = _mm_set1_epi16(static_cast<short>(filter.few[0]));
    for (; p + 16 <= to; p += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(subject + p));
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(subject + p + 8));
      const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, a))) |
                            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(w, a))) << 16;
      // movemask yields two bits per 16-bit lane, and the second block's bits are shifted up by
      // 16, so ctz >> 1 is the unit index. A hit at unit 10 sets bits 20 and 21, giving ctz 20 and
      // offset 10.
      if (mask) return p + (__builtin_ctz(mask) >> 1);
    }
  }
  // The entries of few past fewCount repeat few[0], so four comparisons stay correct for one to
  // four units; for one unit this loop only covers a leftover block of eight.
  if (filter.fewCount > 0) {
    const __m128i a = _mm_set1_epi16(static_cast<short>(filter.few[0]));
    const __m128i b = _mm_set1_epi16(static_cast<short>(filter.few[1]));
    const __m128i c = _mm_set1_epi16(static_cast<short>(filter.few[2]));
    const __m128i d = _mm_set1_epi16(static_cast<short>(filter.few[3]));
    for (; p + 8 <= to; p += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(subject + p));
      const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, a), _mm_cmpeq_epi16(v, b)),
                                       _mm_or_si128(_mm_cmpeq_epi16(v, c), _mm_cmpeq_epi16(v, d)));
      const int mask = _mm_movemask_epi8(hit);
      if (mask) return p + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
    }
  }
  if (filter.rangeCount > 0) {
    // u - low <= span, unsigned: saturating u - low - span is zero.
    __m128i low[StartFilter::kMaxScanRanges], span[StartFilter::kMaxScanRanges];
    const int n = filter.rangeCount;
    for (int i = 0; i < n; ++i) {
      low[i] = _mm_set1_epi16(static_cast<short>(filter.rangeLow[i]));
      span[i] = _mm_set1_epi16(static_cast<short>(filter.rangeSpan[i]));
    }
    const __m128i zero = _mm_setzero_si128();
    for (; p + 8 <= to; p += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(subject + p));
      // Example for the run low 0x30, span 9: u = 0x35 gives 5, and 5 minus 9 saturates to 0, a
      // hit. u = 0x2F wraps to 0xFFFF, which stays nonzero, a miss.
      __m128i hit = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(v, low[0]), span[0]), zero);
      for (int i = 1; i < n; ++i)
        hit = _mm_or_si128(hit, _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(v, low[i]), span[i]), zero));
      const int mask = _mm_movemask_epi8(hit);
      if (mask) return p + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
    }
  }
  // Finishes the tail shorter than one block, and every filter with neither few units nor runs.
  return ScanUnits(filter, subject, p, to);
}

VECTOR_SCAN_FUNCTION int FindLineBreakVector(const char16_t* subject, int p, int to) {
  const __m128i lf = _mm_set1_epi16(u'\n');
  const __m128i cr = _mm_set1_epi16(u'\r');
  for (; p + 8 <= to; p += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(subject + p));
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, cr)));
    if (mask) return p + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
  }
  return FindLineBreakUnits(subject, p, to);
}

VECTOR_SCAN_FUNCTION int FindUnitVector(const char16_t* subject, int p, int to, char16_t unit) {
  const __m128i a = _mm_set1_epi16(static_cast<short>(unit));
  for (; p + 16 <= to; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(subject + p));
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(subject + p + 8));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, a))) |
                          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(w, a))) << 16;
    if (mask) return p + (__builtin_ctz(mask) >> 1);
  }
  return FindUnitUnits(subject, p, to, unit);
}
#endif

}  // namespace

bool VectorScansInUse() { return vectorScans.load(std::memory_order_relaxed); }

// Has no effect when the processor lacks SSE2; turning the scans on then leaves the unit loops in
// use.
void UseVectorScans(bool on) { vectorScans.store(on && processorHasVectorScans, std::memory_order_relaxed); }

int ScanCandidatesFar(const StartFilter& filter, const char16_t* subject, int from, int to) {
#if defined(VINTREL_VECTOR_SCAN)
  // A relaxed load is enough, since both versions return the same position.
  if (vectorScans.load(std::memory_order_relaxed)) return ScanVector(filter, subject, from, to);
#endif
  return ScanUnits(filter, subject, from, to);
}

int FindLineBreak(const char16_t* subject, int from, int to) {
#if defined(VINTREL_VECTOR_SCAN)
  if (vectorScans.load(std::memory_order_relaxed)) return FindLineBreakVector(subject, from, to);
#endif
  return FindLineBreakUnits(subject, from, to);
}

int FindUnit(const char16_t* subject, int from, int to, char16_t unit) {
#if defined(VINTREL_VECTOR_SCAN)
  if (vectorScans.load(std::memory_order_relaxed)) return FindUnitVector(subject, from, to, unit);
#endif
  return FindUnitUnits(subject, from, to, unit);
}

}  // namespace engine
