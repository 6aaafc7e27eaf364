#include "engine/match_context.h"

#include <algorithm>
#include <atomic>

#include "engine/char_classes.h"
#include "engine/element.h"
#include "engine/flags.h"
#include "engine/start_filter.h"
#include "engine/unit_scan.h"

namespace engine {

void IntStack::Reallocate(int capacity) {
  int* grown = new int[capacity];
  std::copy(data_, data_ + length_, grown);
  delete[] data_;
  data_ = grown;
  capacity_ = capacity;
}

void IntStack::Grow() { Reallocate(std::max(capacity_ * 2, 8)); }

// Reaching length n in one step: double (at least 8), or if that is still
// short, the multiple of 8 that holds n + 4.
void IntStack::GrowFor(int n) {
  int capacity = std::max(capacity_ * 2, 8);
  if (capacity < n) capacity = (n + 4 + 7) / 8 * 8;
  Reallocate(capacity);
}

void IntStack::GrowTo(int n, int fill) {
  if (n > capacity_) GrowFor(n);
  for (int i = length_; i < n; ++i) data_[i] = fill;
  length_ = n;
}

bool MatchContext::Poll(bool lookAtStop) {
  if (aborted) {
    pollCountdown = 0;
    return true;
  }
  if (control) {
    const int counted = kControlPollSteps - pollCountdown;
    if (counted > 0) control->steps.fetch_add(static_cast<uint64_t>(counted), std::memory_order_relaxed);
    if (lookAtStop && control->stop.load(std::memory_order_relaxed)) {
      stopped = aborted = true;
      pollCountdown = 0;
      return true;
    }
  }
  pollCountdown = kControlPollSteps;
  return false;
}

int LatestRecord(const MatchContext& ctx, int n) {
  if (n < 0 || n >= ctx.captureIndex.Length()) return -1;
  int i = ctx.captureIndex[n];
  if (i < 0) return -1;
  const IntStack& records = ctx.captureStack;
  int top = records.Length() - 4;
  if (i > top) i = top;
  while (i >= 0 && records[i] != n) i -= 4;
  return i < 0 ? -1 : i;
}

namespace {

void BuildResult(MatchContext& ctx, int maxGroupNumber) {
  MatchResult& result = ctx.result;
  result.resize(2 * static_cast<size_t>(maxGroupNumber) + 4);
  int* out = result.data();
  out[0] = 1;
  out[1] = maxGroupNumber;
  const int* records = &ctx.captureStack[0];
  for (int n = 0; n <= maxGroupNumber; ++n) {
    const int r = LatestRecord(ctx, n);
    if (r < 0) {
      out[2 + 2 * n] = out[3 + 2 * n] = -1;
      continue;
    }
    const int a = records[r + 1];
    const int b = records[r + 2];
    out[2 + 2 * n] = std::min(a, b);
    out[3 + 2 * n] = std::max(a, b);
  }
}

// Units the start-position scan looks at between two looks at the control,
// so that a long subject without candidates still stops at once.
constexpr int kScanChunk = 1 << 16;

// The scan past *scanEnd, a stretch at a time with a look at the control in
// between; the subject's length when there is no candidate or a stop was seen.
int ScanOn(MatchContext& ctx, const StartFilter& filter, int p, int* scanEnd) {
  const int length = ctx.subjectLength;
  while (p == *scanEnd && p < length) {
    if (ctx.Poll()) return length;
    *scanEnd = length - p > kScanChunk ? p + kScanChunk : length;
    p = ScanCandidates(filter, ctx.subject, p, *scanEnd);
  }
  return p;
}

// Leftmost position from `from` on where a line may begin ("^" holds only
// there) and, when the filter knows its first units, the unit there may
// begin a match; length + 1 when there is none.
inline int NextLineStart(const StartFilter& filter, const char16_t* subject, int from, int length) {
  int q = from;
  while (q <= length) {
    if (q == 0 || subject[q - 1] == u'\n' || subject[q - 1] == u'\r') {
      if (!filter.enabled || (q < length && filter.MayStartWith(subject[q]))) return q;
    }
    q = FindLineBreak(subject, q, length) + 1;
  }
  return length + 1;
}

// Leftmost position from `from` on whose unit before may end the leading
// look-behind and, when the filter knows its first units, whose own unit may
// begin a match; length + 1 when there is none.
inline int NextStartAfterUnitBefore(const StartFilter& filter, const char16_t* subject, int from,
                                    int length) {
  const StartFilter& before = *filter.unitBefore;
  int q = from > 0 ? from - 1 : 0;
  while (q < length) {
    q = ScanCandidates(before, subject, q, length);
    if (q >= length) break;
    const int p = q + 1;
    if (!filter.enabled || (p < length && filter.MayStartWith(subject[p]))) return p;
    ++q;
  }
  return length + 1;
}

inline bool BeginsWith(const char16_t* subject, int length, int p, const std::u16string& prefix) {
  const int n = static_cast<int>(prefix.size());
  return n <= length - p && std::equal(prefix.begin(), prefix.end(), subject + p);
}

// Where the next attempt begins after a failed one at `attempt`.
inline int NextAttempt(const StartFilter* filter, const char16_t* subject, int length,
                       int attempt) {
  if (!filter || !filter->leadingRun) return attempt + 1;
  const BracketElement& set = *filter->leadingRun;
  int q = attempt;
  while (q < length && set.Admits(subject[q])) ++q;
  return q > attempt ? q : attempt + 1;
}

}  // namespace

MatchResult RunMatchAt(const Element* root, uint32_t flags, int maxGroupNumber,
                       const StartFilter* filter, const char16_t* subject, int length,
                       int start, bool* aborted, SearchControl* control, bool* stopped) {
  MatchContext ctx;
  RunMatchIn(ctx, root, flags, maxGroupNumber, filter, subject, length, start, aborted, control, stopped);
  return std::move(ctx.result);
}

const MatchResult& RunMatchIn(MatchContext& ctx, const Element* root, uint32_t flags, int maxGroupNumber,
                       const StartFilter* filter, const char16_t* subject, int length,
                       int start, bool* aborted, SearchControl* control, bool* stopped) {
  if (aborted) *aborted = false;
  if (stopped) *stopped = false;
  // Cleared only when nothing matched: a match overwrites it in place.
  if (!root) {
    ctx.result.clear();
    return ctx.result;
  }

  ctx.subject = subject;
  ctx.subjectLength = length;
  ctx.recursionBudget = kRecursionBudget;
  ctx.filter = filter;
  ctx.control = control;
  ctx.aborted = ctx.stopped = false;
  ctx.pollCountdown = kControlPollSteps;
  ctx.scratchStack.SetLength(0);
  ctx.stackBase = static_cast<const char*>(__builtin_frame_address(0));

  const bool rightToLeft = (flags & RIGHT_TO_LEFT) != 0;
  if (rightToLeft) {
    if (start < 0 || start > length) start = length;
  } else {
    if (start < 0) start = 0;
    if (start > length) start = length + 1;
  }
  ctx.currentPos = ctx.searchStart = start;
  const int stop = rightToLeft ? -1 : length + 1;
  // A scan for a few first units passes lines faster than stopping at each.
  const bool lineStarts = !rightToLeft && filter && filter->lineStartOnly &&
                          !(filter->enabled && filter->fewCount > 0);
  const bool afterUnit = !rightToLeft && filter && filter->unitBefore && !lineStarts;
  const bool filtered = !rightToLeft && filter && filter->enabled && !lineStarts && !afterUnit;
  const GreedyRepeatElement* wholeRun = rightToLeft || !filter ? nullptr : filter->wholeRun;

  int scanEnd = start < length ? start + (length - start > kScanChunk ? kScanChunk : length - start)
                               : length;

  // Filtered attempts are counted in a register and polled by the scan, a
  // stretch at a time.
  int filteredAttempts = 0;
  while (ctx.currentPos != stop) {
    if (!filtered && --ctx.pollCountdown <= 0 && ctx.Poll()) break;
    if (lineStarts) {
      const int p = NextLineStart(*filter, subject, ctx.currentPos, length);
      if (p > length) break;
      ctx.currentPos = p;
    } else if (afterUnit) {
      const int p = NextStartAfterUnitBefore(*filter, subject, ctx.currentPos, length);
      if (p > length) break;
      ctx.currentPos = p;
    } else if (filtered) {
      if (filter->anchoredAtStart) {
        if (ctx.currentPos != 0) break;
      } else {
        int p = ScanCandidates(*filter, subject, ctx.currentPos, scanEnd);
        if (p >= scanEnd) {
          ctx.pollCountdown -= filteredAttempts;
          filteredAttempts = 0;
          p = ScanOn(ctx, *filter, p, &scanEnd);
        }
        // The filter is only enabled when the empty match is impossible, so
        // nothing can begin at the very end.
        if (p >= length) break;
        if (filter->beginsAtWordBoundary && p > 0 && IsWordUnit(subject[p - 1]) && IsWordUnit(subject[p])) {
          while (p < length && IsWordUnit(subject[p])) ++p;
          if (p > scanEnd) scanEnd = p;
          ctx.currentPos = p;
          continue;
        }
        if (!filter->prefix.empty() && !BeginsWith(subject, length, p, filter->prefix)) {
          ctx.currentPos = p + 1;
          continue;
        }
        ctx.currentPos = p;
      }
      ++filteredAttempts;
    }
    const int attempt = ctx.currentPos;
    if (wholeRun) {
      const int n = attempt <= length ? SetRunLength(*wholeRun, subject, length, attempt) : -1;
      if (n >= 0) {
        ctx.pollCountdown -= filteredAttempts;
        ctx.Poll(false);
        ctx.result.resize(4);
        ctx.result[0] = 1;
        ctx.result[1] = 0;
        ctx.result[2] = attempt;
        ctx.result[3] = attempt + n;
        return ctx.result;
      }
      ctx.currentPos = NextAttempt(filter, subject, length, attempt);
      continue;
    }
    ctx.backtrackStack.SetLength(0);
    ctx.captureStack.SetLength(0);
    ctx.captureIndex.SetLength(0);
    ctx.captureIndex.GrowTo(maxGroupNumber + 1, -1);
    ctx.captureIndex[0] = 0;
    ctx.captureStack.Reserve(4);
    ctx.captureStack.PushUnchecked(0);
    ctx.captureStack.PushUnchecked(attempt);
    ctx.captureStack.PushUnchecked(-1);
    ctx.captureStack.PushUnchecked(-1);
    const int matched = root->Match(ctx);
    if (ctx.aborted) break;
    if (matched) {
      ctx.pollCountdown -= filteredAttempts;
      ctx.Poll(false);
      ctx.captureStack[2] = ctx.currentPos;
      BuildResult(ctx, maxGroupNumber);
      return ctx.result;
    }
    ctx.currentPos = rightToLeft ? attempt - 1 : NextAttempt(filter, subject, length, attempt);
  }
  ctx.result.clear();
  ctx.pollCountdown -= filteredAttempts;
  ctx.Poll(false);
  if (ctx.stopped) {
    if (stopped) *stopped = true;
  } else if (ctx.aborted) {
    if (aborted) *aborted = true;
  }
  return ctx.result;
}

}  // namespace engine
