// Group markers, back-references, look-around, atomic groups, conditionals
// and recursion. Capture records live on captureStack (see match_context.h).
#include <algorithm>

#include "engine/element.h"
#include "engine/match_context.h"

namespace engine {

// Byte-for-byte comparison of n code units at text and at, case-folded when ignoreCase is set.
bool SameUnits(const char16_t* text, const char16_t* at, int n, int ignoreCase);

// ---- GroupMarkerElement

int GroupMarkerElement::Match(MatchContext& ctx) const {
  // A capture record on captureStack is four ints: group number, start, end (-1 while the group is
  // open) and a counter that goes negative once per recursive re-entry of the open group.
  const int n = groupNumber;
  if (n < 0) return 0;
  IntStack& records = ctx.captureStack;
  if (isEnd == 0) {
    if (ctx.captureIndex.Length() < n + 1) ctx.captureIndex.GrowTo(n + 1, -1);
    const int r = LatestRecord(ctx, n);
    // A group still open here is being re-entered by recursion, so no second record is pushed; the
    // counter tracks the depth instead.
    if (r >= 0 && records[r + 2] == -1) {
      --records[r + 3];  // re-entered by recursion while open
      return 1;
    }
    // captureIndex[n] is the record's offset, read before the pushes below.
    ctx.captureIndex[n] = records.Length();
    records.Push(n);
    records.Push(ctx.currentPos);
    records.Push(-1);
    records.Push(0);
    return 1;
  }
  const int r = LatestRecord(ctx, n);
  if (r < 0) return 1;
  // This closing belongs to an inner recursive entry: one level is undone and the outer record
  // stays open.
  if (records[r + 3] < 0) {
    ++records[r + 3];
    return 1;
  }
  // For a group matched forwards the record now holds start <= end; under RIGHT_TO_LEFT start >
  // end.
  records[r + 2] = ctx.currentPos;
  records[r + 3] = 0;
  return 1;
}

int GroupMarkerElement::MatchNext(MatchContext& ctx) const {
  const int n = groupNumber;
  IntStack& records = ctx.captureStack;
  const int r = LatestRecord(ctx, n);
  if (r < 0) return 0;
  if (isEnd == 0) {
    // This undoes the decrement at the re-entry above; the record itself belongs to the outer
    // entry.
    if (records[r + 3] < 0) {
      ++records[r + 3];
      return 0;
    }
    // Pops the record, which must still be the top of captureStack, then points captureIndex back
    // at the group's previous record, if any.
    records.SetLength(records.Length() - 4);
    ctx.captureIndex[n] = LatestRecord(ctx, n);
    return 0;
  }
  // This reopens a group that this marker closed; otherwise it restores the re-entry level that
  // the closing consumed.
  if (records[r + 2] >= 0) {
    records[r + 2] = -1;
    records[r + 3] = 0;
  } else {
    --records[r + 3];
  }
  return 0;
}

// ---- BackrefElement

int BackrefElement::Match(MatchContext& ctx) const {
  // Both branches below run only when the group has a record.
  const int r = LatestRecord(ctx, groupNumber);
  if (r < 0) return 0;
  const int a = ctx.captureStack[r + 1];
  int b = ctx.captureStack[r + 2];
  if (b == -1) b = ctx.currentPos;  // the reference lies inside its open group
  // Start and end may come in either order, since right-to-left groups record the later position
  // first; for example start 5 and end 2 give lo 2 and n 3.
  const int lo = std::min(a, b);
  const int n = std::max(a, b) - lo;
  const char16_t* text = ctx.subject + lo;
  const int pos = ctx.currentPos;
  if (rightToLeft) {
    if (pos < n || !SameUnits(text, ctx.subject + pos - n, n, ignoreCase)) return 0;
    ctx.currentPos = pos - n;
  } else {
    if (n > ctx.subjectLength - pos || !SameUnits(text, ctx.subject + pos, n, ignoreCase))
      return 0;
    ctx.currentPos = pos + n;
  }
  // A back-reference matches in one way only, so only the old position is saved.
  ctx.backtrackStack.Push(pos);
  return 1;
}

int BackrefElement::MatchNext(MatchContext& ctx) const {
  ctx.currentPos = ctx.backtrackStack.Pop();
  return 0;
}

// ---- AssertElement

int AssertElement::Match(MatchContext& ctx) const {
  if (ctx.StackExhausted()) return 0;
  const int pos = ctx.currentPos;
  const int stackLength = ctx.backtrackStack.Length();
  const int captureLength = ctx.captureStack.Length();
  // The body's backtrack entries are dropped at once, so the assertion never yields a second way.
  const bool holds = (body->Match(ctx) != 0) == (positive != 0);
  ctx.backtrackStack.SetLength(stackLength);
  ctx.currentPos = pos;
  if (!holds || ctx.Halted()) {
    ctx.captureStack.SetLength(captureLength);
    return 0;
  }
  // Captures made inside a successful look-around survive; MatchNext drops them.
  ctx.backtrackStack.Push(captureLength);
  return 1;
}

int AssertElement::MatchNext(MatchContext& ctx) const {
  ctx.captureStack.SetLength(ctx.backtrackStack.Pop());
  return 0;
}

// ---- IndependentElement

int IndependentElement::Match(MatchContext& ctx) const {
  if (ctx.StackExhausted()) return 0;
  const int pos = ctx.currentPos;
  const int stackLength = ctx.backtrackStack.Length();
  const int captureLength = ctx.captureStack.Length();
  const int matched = body->Match(ctx);
  ctx.backtrackStack.SetLength(stackLength);
  if (!matched) return 0;
  // The pushes are popped in reverse order by MatchNext, which restores captures and then the
  // position.
  ctx.backtrackStack.Push(pos);
  ctx.backtrackStack.Push(captureLength);
  return 1;
}

int IndependentElement::MatchNext(MatchContext& ctx) const {
  ctx.captureStack.SetLength(ctx.backtrackStack.Pop());
  ctx.currentPos = ctx.backtrackStack.Pop();
  return 0;
}

// ---- ConditionalElement

int ConditionalElement::Match(MatchContext& ctx) const {
  if (ctx.StackExhausted()) return 0;
  const int captureLength = ctx.captureStack.Length();
  bool condition_holds = true;
  if (groupNumber >= 0) {
    condition_holds = LatestRecord(ctx, groupNumber) >= 0;
  } else if (condition) {
    const int pos = ctx.currentPos;
    const int stackLength = ctx.backtrackStack.Length();
    condition_holds = condition->Match(ctx) != 0;
    ctx.backtrackStack.SetLength(stackLength);
    // The condition's backtrack entries are discarded, so a failure in the branch never retries
    // the condition.
    ctx.currentPos = pos;  // the condition's captures stay
  }
  const Element* branch = condition_holds ? yes : no;
  if (branch && !branch->Match(ctx)) {
    ctx.captureStack.SetLength(captureLength);
    return 0;
  }
  ctx.backtrackStack.Push(captureLength);
  // The branch taken is saved, so backtracking retries only that branch and never switches to the
  // other one.
  ctx.backtrackStack.Push(condition_holds ? 1 : 0);
  return 1;
}

int ConditionalElement::MatchNext(MatchContext& ctx) const {
  if (ctx.StackExhausted()) return 0;
  const int taken = ctx.backtrackStack.Pop();
  const int captureLength = ctx.backtrackStack.Pop();
  const Element* branch = taken ? yes : no;
  if (branch && branch->MatchNext(ctx)) {
    ctx.backtrackStack.Push(captureLength);
    ctx.backtrackStack.Push(taken);
    return 1;
  }
  ctx.captureStack.SetLength(captureLength);
  return 0;
}

// ---- RecursionElement

int RecursionElement::Match(MatchContext& ctx) const {
  if (!target) return 1;
  // recursionBudget limits how deeply recursions may nest, and it is given back after the call,
  // whatever the result.
  if (ctx.recursionBudget <= 0 || ctx.StepExhausted()) return 0;
  --ctx.recursionBudget;
  const int matched = target->Match(ctx);
  ++ctx.recursionBudget;
  return matched;
}

// MatchNext takes no budget: it only backtracks into entries that Match has already pushed.
int RecursionElement::MatchNext(MatchContext& ctx) const {
  if (!target || ctx.StepExhausted()) return 0;
  return target->MatchNext(ctx);
}

}  // namespace engine
