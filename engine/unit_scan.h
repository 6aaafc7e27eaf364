// The start-position scans: the leftmost unit a start filter admits, the
// next line break, the next of one unit. Both compare eight or sixteen units a step with SSE2 where
// the processor has it, else go unit by unit; the results are the same.
//
// The 64-bit build always has SSE2. The 32-bit build is compiled for plain
// i686, so its vector scans are compiled for SSE2 alone and chosen once at
// start by asking the processor. VINTREL_UNIT_SCAN=1 in the environment at
// start, or UseVectorScans(false), keeps to the unit scans, so that the tests
// run both on one machine.
#pragma once

#include "engine/start_filter.h"

namespace engine {

// Whether the vector scans are in use (the processor has them and they are
// not turned off).
bool VectorScansInUse();

// Turns the vector scans off, or back on where the processor has them.
void UseVectorScans(bool on);

// The scan past the few units that ScanCandidates looks at itself.
int ScanCandidatesFar(const StartFilter& filter, const char16_t* subject, int from, int to);

// Leftmost position in [from, to) at which the filter lets a match begin, or to.
inline int ScanCandidates(const StartFilter& filter, const char16_t* subject, int from, int to) {
  int p = from;
  // Often a unit or two away (the next word): before any set-up.
  for (const int near = to - p > 4 ? p + 4 : to; p < near; ++p)
    if (filter.MayStartWith(subject[p])) return p;
  return p < to ? ScanCandidatesFar(filter, subject, p, to) : p;
}

// First index in [from, to) that holds a line break, or to.
int FindLineBreak(const char16_t* subject, int from, int to);

// First index in [from, to) that holds unit, or to.
int FindUnit(const char16_t* subject, int from, int to, char16_t unit);

}  // namespace engine
