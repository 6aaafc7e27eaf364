// Walking from match to match over one subject with a compiled pattern, as the
// failure memo's tests, bench and fuzz target do: each search starts at the
// previous match's end, or a unit past it when the match was empty (leftwards
// for right-to-left patterns).
#pragma once

#include <string>
#include <vector>

#include "engine/compiled_pattern.h"
#include "engine/flags.h"
#include "engine/match_context.h"

namespace engine {

// Where the search after the match with spans `r` starts; below 0 or past
// `length` when the walk has left the subject.
template <typename Spans>
int NextWalkStart(const Spans& r, int start, bool rightToLeft) {
  if (rightToLeft) return r[2] < start ? r[2] : start - 1;
  return r[3] > r[2] ? r[3] : r[3] + 1;
}

inline bool WalkEnded(int start, int length) { return start < 0 || start > length; }

// The spans of the first `most` matches of the walk from `start`, one after
// another, then -2 when the matcher gave up (its stack guard) or -3 when the
// walk took more than stepLimit steps (0: no limit).
inline std::vector<int> CollectSpans(const CompiledPattern& compiled, const std::u16string& subject, int start,
                                     MemoMode mode, int most, uint64_t stepLimit = 0) {
  SearchControl control;
  control.stepLimit = stepLimit;
  MatchContext ctx;
  ctx.memoMode = mode;
  ctx.control = &control;
  const bool rtl = (compiled.flags & RIGHT_TO_LEFT) != 0;
  const int length = static_cast<int>(subject.size());
  std::vector<int> out;
  for (int n = 0; n < most; ++n) {
    const auto& r = compiled.MatchIn(ctx, subject.data(), length, start);
    if (ctx.Halted()) {
      out.push_back(ctx.halt == Halt::kAborted ? -2 : -3);
      break;
    }
    if (r.empty()) break;
    out.insert(out.end(), r.begin(), r.end());
    start = NextWalkStart(r, start, rtl);
    if (WalkEnded(start, length)) break;
  }
  return out;
}

}  // namespace engine
