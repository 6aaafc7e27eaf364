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

namespace {

bool PastStepLimit(const SearchControl& control) {
  const uint64_t limit = control.stepLimit.load(std::memory_order_relaxed);
  return limit != 0 && control.steps.load(std::memory_order_relaxed) > limit;
}

}  // namespace

bool MatchContext::Poll(bool lookAtStop) {
  if (Halted()) {
    pollCountdown = 0;
    return true;
  }
  if (control) {
    const int counted = kControlPollSteps - pollCountdown;
    if (counted > 0) control->steps.fetch_add(static_cast<uint64_t>(counted), std::memory_order_relaxed);
    if (lookAtStop && (control->stop.load(std::memory_order_relaxed) || PastStepLimit(*control))) {
      halt = Halt::kStopped;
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

// ---- where attempts begin
//
// One strategy per search, chosen by ChooseStarts. Each gives the next
// position to attempt from *p on (false when there is none), says where to
// go on after a failed attempt, and charges its attempts to the poll count:
// at each attempt (PollDue), or, when it scans, in batches with the scan,
// the rest (Uncharged) when the search ends.

// Forward strategies go on past a leading run of a set, if any, after a
// failed attempt.
struct Forward {
  static constexpr bool kRightToLeft = false;
  bool PollDue(MatchContext& ctx) { return --ctx.pollCountdown <= 0 && ctx.Poll(); }
  int After(int attempt) const { return NextAttempt(filter, subject, length, attempt); }
  int Uncharged() const { return 0; }

  const StartFilter* filter;  // may be null for EveryPosition
  const char16_t* subject;
  int length;
};

struct EveryPosition : Forward {
  bool Next(MatchContext&, int*) { return true; }
};

// Right-to-left patterns, which no filter covers.
struct EveryPositionLeftwards {
  static constexpr bool kRightToLeft = true;
  bool PollDue(MatchContext& ctx) { return --ctx.pollCountdown <= 0 && ctx.Poll(); }
  bool Next(MatchContext&, int*) { return true; }
  int After(int attempt) const { return attempt - 1; }
  int Uncharged() const { return 0; }
};

// "^" under LINE_ANCHORS begins every match.
struct LineStarts : Forward {
  bool Next(MatchContext&, int* p) {
    const int q = NextLineStart(*filter, subject, *p, length);
    if (q > length) return false;
    *p = q;
    return true;
  }
};

// A look-behind that must consume a unit begins every match.
struct AfterUnitBefore : Forward {
  bool Next(MatchContext&, int* p) {
    const int q = NextStartAfterUnitBefore(*filter, subject, *p, length);
    if (q > length) return false;
    *p = q;
    return true;
  }
};

// Counts its attempts in a register rather than in the context; the scan
// charges them a stretch at a time.
struct Counted : Forward {
  bool PollDue(MatchContext&) { return false; }
  int Uncharged() const { return attempts; }

  int attempts = 0;
};

// "\A" (or "^" without LINE_ANCHORS) begins every match.
struct OnlyAtStart : Counted {
  bool Next(MatchContext&, int* p) {
    if (*p != 0) return false;
    ++attempts;
    return true;
  }
};

// The first units of a match are known: the scan finds candidates, which
// the word boundary and the literal prefix, when known, thin further.
struct Scanned : Counted {
  bool Next(MatchContext& ctx, int* from) {
    for (;;) {
      int p = ScanCandidates(*filter, subject, *from, scanEnd);
      if (p >= scanEnd) {
        ctx.pollCountdown -= attempts;
        attempts = 0;
        p = ScanOn(ctx, *filter, p, &scanEnd);
      }
      // The filter is only enabled when the empty match is impossible, so
      // nothing can begin at the very end.
      if (p >= length) return false;
      if (filter->beginsAtWordBoundary && p > 0 && IsWordUnit(subject[p - 1]) && IsWordUnit(subject[p])) {
        while (p < length && IsWordUnit(subject[p])) ++p;
        if (p > scanEnd) scanEnd = p;
        *from = p;
        continue;
      }
      if (!filter->prefix.empty() && !BeginsWith(subject, length, p, filter->prefix)) {
        *from = p + 1;
        continue;
      }
      *from = p;
      ++attempts;
      return true;
    }
  }

  int scanEnd;
};

enum class StartStrategy : uint8_t { kEveryPosition, kLineStarts, kAfterUnitBefore, kOnlyAtStart, kScanned };

// For forward searches.
StartStrategy ChooseStarts(const StartFilter* filter) {
  if (!filter) return StartStrategy::kEveryPosition;
  // A scan for a few first units passes lines faster than stopping at each.
  if (filter->lineStartOnly && !(filter->enabled && filter->fewCount > 0)) return StartStrategy::kLineStarts;
  if (filter->unitBefore) return StartStrategy::kAfterUnitBefore;
  if (!filter->enabled) return StartStrategy::kEveryPosition;
  return filter->anchoredAtStart ? StartStrategy::kOnlyAtStart : StartStrategy::kScanned;
}

// Attempts from ctx.currentPos on, at the positions `starts` gives. When the
// whole pattern is one run of a set (wholeRun) an attempt is that run.
template <typename Starts>
const MatchResult& RunAttempts(MatchContext& ctx, const MatchTree& tree, const GreedyRepeatElement* wholeRun,
                               Starts starts) {
  const char16_t* subject = ctx.subject;
  const int length = ctx.subjectLength;
  const int stop = Starts::kRightToLeft ? -1 : length + 1;
  while (ctx.currentPos != stop) {
    if (starts.PollDue(ctx)) break;
    int attempt = ctx.currentPos;
    if (!starts.Next(ctx, &attempt)) break;
    ctx.currentPos = attempt;
    if (wholeRun) {
      const int n = attempt <= length ? SetRunLength(*wholeRun, subject, length, attempt) : -1;
      if (n >= 0) {
        ctx.pollCountdown -= starts.Uncharged();
        ctx.Poll(false);
        ctx.result.resize(4);
        ctx.result[0] = 1;
        ctx.result[1] = 0;
        ctx.result[2] = attempt;
        ctx.result[3] = attempt + n;
        return ctx.result;
      }
      ctx.currentPos = starts.After(attempt);
      continue;
    }
    ctx.backtrackStack.SetLength(0);
    ctx.captureStack.SetLength(0);
    ctx.captureIndex.SetLength(0);
    ctx.captureIndex.GrowTo(tree.maxGroupNumber + 1, -1);
    ctx.captureIndex[0] = 0;
    ctx.captureStack.Reserve(4);
    ctx.captureStack.PushUnchecked(0);
    ctx.captureStack.PushUnchecked(attempt);
    ctx.captureStack.PushUnchecked(-1);
    ctx.captureStack.PushUnchecked(-1);
    const int matched = tree.root->Match(ctx);
    if (ctx.Halted()) break;
    if (matched) {
      ctx.pollCountdown -= starts.Uncharged();
      ctx.Poll(false);
      ctx.captureStack[2] = ctx.currentPos;
      BuildResult(ctx, tree.maxGroupNumber);
      return ctx.result;
    }
    ctx.currentPos = starts.After(attempt);
  }
  ctx.result.clear();
  ctx.pollCountdown -= starts.Uncharged();
  ctx.Poll(false);
  return ctx.result;
}

}  // namespace

MatchResult RunMatchAt(const MatchTree& tree, const char16_t* subject, int length, int start, Halt* halt,
                       SearchControl* control) {
  MatchContext ctx;
  ctx.control = control;
  RunMatchIn(ctx, tree, subject, length, start);
  if (halt) *halt = ctx.halt;
  return std::move(ctx.result);
}

const MatchResult& RunMatchIn(MatchContext& ctx, const MatchTree& tree, const char16_t* subject, int length,
                              int start) {
  ctx.halt = Halt::kNone;
  // Cleared only when nothing matched: a match overwrites it in place.
  if (!tree.root) {
    ctx.result.clear();
    return ctx.result;
  }

  const StartFilter* filter = tree.filter;
  ctx.subject = subject;
  ctx.subjectLength = length;
  ctx.recursionBudget = kRecursionBudget;
  ctx.filter = filter;
  ctx.pollCountdown = kControlPollSteps;
  ctx.scratchStack.SetLength(0);
  ctx.stackBase = static_cast<const char*>(__builtin_frame_address(0));

  if (tree.flags & RIGHT_TO_LEFT) {
    if (start < 0 || start > length) start = length;
    ctx.currentPos = ctx.searchStart = start;
    return RunAttempts(ctx, tree, nullptr, EveryPositionLeftwards{});
  }
  if (start < 0) start = 0;
  if (start > length) start = length + 1;
  ctx.currentPos = ctx.searchStart = start;
  const GreedyRepeatElement* wholeRun = filter ? filter->wholeRun : nullptr;
  const Forward forward{filter, subject, length};
  switch (ChooseStarts(filter)) {
    case StartStrategy::kEveryPosition:
      return RunAttempts(ctx, tree, wholeRun, EveryPosition{forward});
    case StartStrategy::kLineStarts:
      return RunAttempts(ctx, tree, wholeRun, LineStarts{forward});
    case StartStrategy::kAfterUnitBefore:
      return RunAttempts(ctx, tree, wholeRun, AfterUnitBefore{forward});
    case StartStrategy::kOnlyAtStart:
      return RunAttempts(ctx, tree, wholeRun, OnlyAtStart{{forward}});
    case StartStrategy::kScanned: {
      const int scanEnd = start < length ? start + std::min(kScanChunk, length - start) : length;
      return RunAttempts(ctx, tree, wholeRun, Scanned{{forward}, scanEnd});
    }
  }
  __builtin_unreachable();
}

}  // namespace engine
