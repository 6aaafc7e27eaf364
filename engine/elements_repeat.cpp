// Repetitions: fixed count, greedy, lazy and possessive.
//
// Optional iterations that consume nothing are not counted and end the loop.
// The greedy frame remembers the ends it has reported (triedEnds) and does not
// report one again after re-extending.
#include <algorithm>
#include <typeinfo>

#include "engine/element.h"
#include "engine/match_context.h"
#include "engine/start_filter.h"

namespace engine {

namespace {

// What a counted run of iterations does for the failure memo: `row` (unless
// -1) holds "iterations i.. fail from here" at row + variant + variants * i;
// with setVariant each iteration's body runs as variant + variants * i.
struct FixedMemo {
  int row = -1;
  int variants = 1;
  bool setVariant = false;
};

// Iterations `from` to n - 1 of body with the memo's bookkeeping.
__attribute__((noinline)) int MatchFixedFromMemo(const Element* body, MatchContext& ctx, int from,
                                                 int n, const FixedMemo& m) {
  const int base = ctx.memoVariant;
  auto enter = [&](int i) {
    if (m.setVariant) ctx.memoVariant = base + m.variants * i;
  };
  auto note = [&](int i) {
    if (m.row >= 0 && ctx.memo) ctx.memo->Set(m.row + base + m.variants * i, ctx.currentPos);
  };
  int i = from;
  int result = 1;
  while (i < n) {
    enter(i);
    const bool known = m.row >= 0 && ctx.memo &&
                       ctx.memo->Test(m.row + base + m.variants * i, ctx.currentPos);
    if (!known) {
      if (body->Match(ctx)) {
        ++i;
        continue;
      }
      note(i);
    }
    for (;;) {
      --i;
      if (i < 0) break;
      enter(i);
      if (body->MatchNext(ctx)) break;
      note(i);
    }
    if (i < 0) {
      result = 0;
      break;
    }
    ++i;
  }
  ctx.memoVariant = base;
  return result;
}

// MatchFixedFrom for a body with memo variants while the memo is off: each
// iteration runs as its own variant.
__attribute__((noinline)) int MatchFixedFromVariants(const Element* body, MatchContext& ctx, int from,
                                                     int n, int step) {
  const int base = ctx.memoVariant;
  int i = from;
  while (i < n) {
    ctx.memoVariant = base + step * i;
    if (body->Match(ctx)) {
      ++i;
      continue;
    }
    for (;;) {
      --i;
      if (i < 0) break;
      ctx.memoVariant = base + step * i;
      if (body->MatchNext(ctx)) break;
    }
    if (i < 0) break;
    ++i;
  }
  ctx.memoVariant = base;
  return i >= n;
}

// Iterations `from` to n - 1 of body, backtracking into earlier ones.
__attribute__((always_inline)) inline int MatchFixedFrom(const Element* body, MatchContext& ctx, int from, int n,
                   const FixedMemo& m = FixedMemo()) {
  // Rows matter only once the memo is on; variants are kept throughout.
  if (m.row >= 0 && ctx.memo) return MatchFixedFromMemo(body, ctx, from, n, m);
  if (m.setVariant) return MatchFixedFromVariants(body, ctx, from, n, m.variants);
  int i = from;
  while (i < n) {
    if (body->Match(ctx)) {
      ++i;
      continue;
    }
    do {
      --i;
    } while (i >= 0 && !body->MatchNext(ctx));
    if (i < 0) return 0;
    ++i;
  }
  return 1;
}

// n units of a forward set: a set has no second way, so the first unit that
// does not fit fails the whole run.
int MatchFixedSet(const BracketElement& set, MatchContext& ctx, int n) {
  const int pos = ctx.currentPos;
  if (n > ctx.subjectLength - pos) return 0;
  const char16_t* s = ctx.subject + pos;
  for (int i = 0; i < n; ++i)
    if (!set.Admits(s[i])) return 0;
  ctx.currentPos = pos + n;
  return 1;
}

int MatchFixed(const Element* body, MatchContext& ctx, int n, const FixedMemo& m = FixedMemo()) {
  if (n == 0) return 1;
  if (IsKind<BracketElement>(*body)) {
    const auto& set = static_cast<const BracketElement&>(*body);
    if (!set.rightToLeft) return MatchFixedSet(set, ctx, n);
  }
  return MatchFixedFrom(body, ctx, 0, n, m);
}

int MatchFixedNext(const Element* body, MatchContext& ctx, int n, const FixedMemo& m = FixedMemo()) {
  if (n == 0) return 0;
  int i = n - 1;
  if (m.setVariant || (m.row >= 0 && ctx.memo)) {
    const int base = ctx.memoVariant;
    for (; i >= 0; --i) {
      if (m.setVariant) ctx.memoVariant = base + m.variants * i;
      if (body->MatchNext(ctx)) break;
      if (m.row >= 0 && ctx.memo) ctx.memo->Set(m.row + base + m.variants * i, ctx.currentPos);
    }
    ctx.memoVariant = base;
  } else {
    while (i >= 0 && !body->MatchNext(ctx)) --i;
  }
  if (i < 0) return 0;
  return MatchFixedFrom(body, ctx, i + 1, n, m);
}

// Bodies that match in exactly one way, push nothing and always consume:
// one set unit or a non-empty literal. For them a repetition can skip the
// frame shuffling: the body's MatchNext only steps back.
bool IsOneWayLeaf(const Element* body) {
  if (IsKind<BracketElement>(*body) || IsKind<PosixClassElement>(*body)) return true;
  return IsKind<StringElement>(*body) && !static_cast<const StringElement*>(body)->text.empty();
}

// Extend for a forward set body: the same iterations, without virtual calls.
void ExtendSet(const BracketElement& set, int extra, MatchContext& ctx, int& k) {
  const char16_t* s = ctx.subject;
  int pos = ctx.currentPos;
  const int length = ctx.subjectLength;
  while (k < extra && pos < length && set.Admits(s[pos])) {
    ++pos;
    ++k;
  }
  ctx.currentPos = pos;
}

// The greedy loop of optional iterations; k counts them.
void Extend(const Element* body, int extra, MatchContext& ctx, int& k) {
  if (IsKind<BracketElement>(*body)) {
    const auto& set = static_cast<const BracketElement&>(*body);
    if (!set.rightToLeft) return ExtendSet(set, extra, ctx, k);
  }
  while (k < extra) {
    const int pos = ctx.currentPos;
    const int stackLength = ctx.backtrackStack.Length();
    const int captureLength = ctx.captureStack.Length();
    if (!body->Match(ctx)) return;
    if (ctx.currentPos == pos) {
      if (!body->MatchNext(ctx)) return;
      if (ctx.currentPos == pos) {
        ctx.backtrackStack.SetLength(stackLength);
        ctx.captureStack.SetLength(captureLength);
        return;
      }
    }
    ++k;
  }
}

// Pushes the greedy frame. The tried ends are scratchStack[from, from + count),
// ascending; `insert` (unless -1) joins them in order.
void PushGreedyFrame(MatchContext& ctx, int savedCapture, int savedStack, int from, int count,
                     int insert, int startPos, int k) {
  IntStack& bs = ctx.backtrackStack;
  const IntStack& tried = ctx.scratchStack;
  bs.Reserve(count + 6);
  bs.PushUnchecked(savedCapture);
  bs.PushUnchecked(savedStack);
  int i = from;
  const int end = from + count;
  if (insert >= 0) {
    while (i < end && tried[i] < insert) bs.PushUnchecked(tried[i++]);
    bs.PushUnchecked(insert);
    ++count;
  }
  while (i < end) bs.PushUnchecked(tried[i++]);
  bs.PushUnchecked(count);
  bs.PushUnchecked(startPos);
  bs.PushUnchecked(k);
}

bool TriedContains(const IntStack& tried, int from, int count, int pos) {
  int lo = from, hi = from + count;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (tried[mid] < pos) lo = mid + 1;
    else hi = mid;
  }
  return lo < from + count && tried[lo] == pos;
}

// Optional part from scratch at the current position, then its frame.
int BeginGreedyOptional(const GreedyRepeatElement& e, MatchContext& ctx) {
  const int savedCapture = ctx.captureStack.Length();
  const int savedStack = ctx.backtrackStack.Length();
  const int startPos = ctx.currentPos;
  int k = 0;
  Extend(e.body, e.extra, ctx, k);
  PushGreedyFrame(ctx, savedCapture, savedStack, 0, 0, ctx.currentPos, startPos, k);
  return 1;
}

// The greedy repetition of a forward set: the longest run of members (at
// least min, at most min + extra), then a frame of the start and the units
// it may still give back, one at a time.
int MatchSetRun(const GreedyRepeatElement& e, MatchContext& ctx) {
  const int pos = ctx.currentPos;
  const int n = SetRunLength(e, ctx.subject, ctx.subjectLength, pos);
  if (n < 0) return 0;
  ctx.currentPos = pos + n;
  IntStack& bs = ctx.backtrackStack;
  bs.Reserve(2);
  bs.PushUnchecked(pos);
  bs.PushUnchecked(n - e.min);
  return 1;
}

int MatchSetRunNext(const GreedyRepeatElement& e, MatchContext& ctx) {
  IntStack& bs = ctx.backtrackStack;
  const int top = bs.Length() - 1;
  if (bs[top] > 0 && !(e.givesUpAfterLongest && ctx.filter)) {
    --bs[top];
    --ctx.currentPos;
    return 1;
  }
  ctx.currentPos = bs[top - 1];
  bs.SetLength(top - 1);
  return 0;
}

}  // namespace

int SetRunLength(const GreedyRepeatElement& e, const char16_t* subject, int length, int pos) {
  const BracketElement& set = *e.setBody;
  const int available = length - pos;
  if (available < e.min) return -1;
  const int most = e.extra >= available - e.min ? available : e.min + e.extra;
  const char16_t* s = subject + pos;
  // The build has filled every set's table (see Admits).
  const uint64_t* low = set.lowMembers;
  int n = 0;
  for (; n < most; ++n) {
    const char16_t u = s[n];
    if (u < 256 ? !((low[u >> 6] >> (u & 63)) & 1u) : !set.AdmitsAny(u)) break;
  }
  return n < e.min ? -1 : n;
}

// ---- RepeatElement

int RepeatElement::Match(MatchContext& ctx) const {
  if (ctx.StepExhausted()) return 0;
  return MatchFixed(body, ctx, count, FixedMemo{memoRow, memoVariants, memoStride != 0});
}

int RepeatElement::MatchNext(MatchContext& ctx) const {
  if (ctx.StepExhausted()) return 0;
  return MatchFixedNext(body, ctx, count, FixedMemo{memoRow, memoVariants, memoStride != 0});
}

// ---- GreedyRepeatElement

int GreedyRepeatElement::Match(MatchContext& ctx) const {
  if (ctx.StepExhausted()) return 0;
  if (setBody) return MatchSetRun(*this, ctx);
  if (!MatchFixed(body, ctx, min)) return 0;
  return BeginGreedyOptional(*this, ctx);
}

int GreedyRepeatElement::MatchNext(MatchContext& ctx) const {
  if (ctx.StepExhausted()) return 0;
  if (setBody) return MatchSetRunNext(*this, ctx);
  IntStack& bs = ctx.backtrackStack;
  const int top = bs.Length() - 1;
  if (bs[top] > 0 && IsOneWayLeaf(body)) {
    if (givesUpAfterLongest && ctx.filter) {
      // Every shorter end fails what follows: drop the frame and the
      // optional iterations, then the mandatory ones (a leaf has no other way).
      const int startPos = bs[top - 1];
      const int count = bs[top - 2];
      bs.SetLength(top + 1 - (5 + count));
      ctx.currentPos = startPos;
      return MatchFixedNext(body, ctx, min);
    }
    // The last iteration has no other way: end one iteration earlier.
    // triedEnds is untouched on this path, so the frame stays in place.
    body->MatchNext(ctx);
    --bs[top];
    return 1;
  }
  IntStack& tried = ctx.scratchStack;
  int k = bs.Pop();
  const int startPos = bs.Pop();
  const int count = bs.Pop();
  const int from = tried.Length();
  const int members = bs.Length() - count;
  for (int i = 0; i < count; ++i) tried.Push(bs[members + i]);
  bs.SetLength(members);
  const int savedStack = bs.Pop();
  const int savedCapture = bs.Pop();

  if (k > 0) {
    if (!body->MatchNext(ctx)) {
      // One iteration fewer; this end is neither looked up nor remembered.
      PushGreedyFrame(ctx, savedCapture, savedStack, from, count, -1, startPos, k - 1);
      tried.SetLength(from);
      return 1;
    }
    const int pos = ctx.currentPos;
    if (pos != startPos) {
      const int stackLength = bs.Length();
      const int captureLength = ctx.captureStack.Length();
      const int k0 = k;
      Extend(body, extra, ctx, k);
      int insert = ctx.currentPos;
      if (TriedContains(tried, from, count, ctx.currentPos)) {
        bs.SetLength(stackLength);
        ctx.captureStack.SetLength(captureLength);
        ctx.currentPos = pos;
        k = k0;
        insert = -1;
      }
      PushGreedyFrame(ctx, savedCapture, savedStack, from, count, insert, startPos, k);
      tried.SetLength(from);
      return 1;
    }
    // The other way ends where the optional part began: give it all up.
    bs.SetLength(savedStack);
    ctx.captureStack.SetLength(savedCapture);
    ctx.currentPos = startPos;
  }
  tried.SetLength(from);
  if (!MatchFixedNext(body, ctx, min)) return 0;
  return BeginGreedyOptional(*this, ctx);
}

// ---- LazyRepeatElement

namespace {

FixedMemo LazyMandatory(const LazyRepeatElement& e) {
  return FixedMemo{-1, e.memoStride, e.memoStride != 0};
}

// The body's variant for optional iteration j (from 1): an unbounded
// repetition continues alike after every one of them.
inline void EnterOptional(const LazyRepeatElement& e, MatchContext& ctx, int base, int j) {
  if (e.memoStride)
    ctx.memoVariant = base + e.memoStride * (e.min + (IsUnboundedRepeat(e.min, e.extra) ? 0 : j - 1));
}

// Whether the state "k optional iterations done, at the current position" may
// be remembered as failing.
inline bool StateMayBeNoted(const LazyRepeatElement& e, int k) {
  return e.memoState == kMemoEveryState || (e.memoState == kMemoMovedState && (k > 0 || e.min > 0));
}

// A bounded repetition keeps a row per count of iterations done.
inline int StateRow(const LazyRepeatElement& e, int base, int k) {
  return e.memoRow + base + e.memoStateStride * k;
}

inline bool StateFailed(const LazyRepeatElement& e, const MatchContext& ctx, int base, int k) {
  return ctx.memo && StateMayBeNoted(e, k) && ctx.memo->Test(StateRow(e, base, k), ctx.currentPos);
}

inline void NoteStateFailed(const LazyRepeatElement& e, MatchContext& ctx, int base, int k, int pos) {
  if (ctx.memo && StateMayBeNoted(e, k)) ctx.memo->Set(StateRow(e, base, k), pos);
}

// From the body's current way (fresh) or its next one: the first way that
// moves off `start` and does not end in a state known to fail.
bool NextLiveWay(const LazyRepeatElement& e, MatchContext& ctx, int start, int base, int k,
                 bool fresh) {
  if (!fresh && !e.body->MatchNext(ctx)) return false;
  for (;;) {
    if (ctx.currentPos != start) {
      if (!e.memoState || !StateFailed(e, ctx, base, k)) return true;
    }
    if (!e.body->MatchNext(ctx)) return false;
  }
}

}  // namespace

int LazyRepeatElement::Match(MatchContext& ctx) const {
  if (ctx.StepExhausted()) return 0;
  if (!MatchFixed(body, ctx, min, LazyMandatory(*this))) return 0;
  if (memoState && ctx.memo) {
    const int base = ctx.memoVariant;
    while (StateFailed(*this, ctx, base, 0))
      if (!MatchFixedNext(body, ctx, min, LazyMandatory(*this))) return 0;
  }
  ctx.backtrackStack.Push(0);
  return 1;
}

namespace {

// LazyRepeatElement::MatchNext without the memo or variants: one way more
// per call, as before the memo.
int LazyNextPlain(const LazyRepeatElement& e, MatchContext& ctx) {
  IntStack& bs = ctx.backtrackStack;
  const Element* body = e.body;
  const int pos0 = ctx.currentPos;
  int k = bs.Pop();
  if (k < e.extra && body->Match(ctx)) {
    // An empty first way is replaced by the next way that moves, if any.
    bool moved = ctx.currentPos != pos0;
    while (!moved && body->MatchNext(ctx)) moved = ctx.currentPos != pos0;
    if (moved) {
      bs.Push(pos0);
      bs.Push(k + 1);
      return 1;
    }
  }
  while (k > 0) {
    const int pos = bs.Pop();
    bool moved = false;
    while (body->MatchNext(ctx)) {
      if (ctx.currentPos != pos) {
        moved = true;
        break;
      }
    }
    if (moved) {
      bs.Push(pos);
      bs.Push(k);
      return 1;
    }
    --k;
  }
  if (!MatchFixedNext(body, ctx, e.min)) return 0;
  bs.Push(0);
  return 1;
}

}  // namespace

int LazyRepeatElement::MatchNext(MatchContext& ctx) const {
  if (ctx.StepExhausted()) return 0;
  // Rows matter only once the memo is on; variants are kept throughout.
  if (!memoStride && !ctx.memo) return LazyNextPlain(*this, ctx);
  IntStack& bs = ctx.backtrackStack;
  const int base = ctx.memoVariant;
  const int pos0 = ctx.currentPos;
  int k = bs.Pop();
  if (k < extra) {
    EnterOptional(*this, ctx, base, k + 1);
    // An empty first way is replaced by the next way that moves, if any.
    const bool live = body->Match(ctx) && NextLiveWay(*this, ctx, pos0, base, k + 1, true);
    ctx.memoVariant = base;
    if (live) {
      bs.Push(pos0);
      bs.Push(k + 1);
      return 1;
    }
  }
  // Nothing after k iterations at pos0 succeeds, nor does any further one.
  if (memoState) NoteStateFailed(*this, ctx, base, k, pos0);
  while (k > 0) {
    const int pos = bs.Pop();
    EnterOptional(*this, ctx, base, k);
    const bool live = NextLiveWay(*this, ctx, pos, base, k, false);
    ctx.memoVariant = base;
    if (live) {
      bs.Push(pos);
      bs.Push(k);
      return 1;
    }
    --k;
    if (memoState) NoteStateFailed(*this, ctx, base, k, pos);
  }
  if (!MatchFixedNext(body, ctx, min, LazyMandatory(*this))) return 0;
  if (memoState) {
    while (StateFailed(*this, ctx, base, 0))
      if (!MatchFixedNext(body, ctx, min, LazyMandatory(*this))) return 0;
  }
  bs.Push(0);
  return 1;
}

// ---- PossessiveRepeatElement

int PossessiveRepeatElement::Match(MatchContext& ctx) const {
  if (ctx.StepExhausted()) return 0;
  const int pos = ctx.currentPos;
  const int stackLength = ctx.backtrackStack.Length();
  const int captureLength = ctx.captureStack.Length();
  if (!MatchFixed(body, ctx, min)) {
    ctx.backtrackStack.SetLength(stackLength);
    return 0;
  }
  int k = 0;
  Extend(body, extra, ctx, k);
  ctx.backtrackStack.SetLength(stackLength);
  ctx.backtrackStack.Push(pos);
  ctx.backtrackStack.Push(captureLength);
  return 1;
}

int PossessiveRepeatElement::MatchNext(MatchContext& ctx) const {
  const int captureLength = ctx.backtrackStack.Pop();
  ctx.currentPos = ctx.backtrackStack.Pop();
  ctx.captureStack.SetLength(captureLength);
  return 0;
}

}  // namespace engine
