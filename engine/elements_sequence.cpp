// Literal runs, sequences, alternatives, anchors and "\G".
#include "engine/element.h"
#include "engine/match_context.h"

namespace engine {

namespace {

// Only ASCII a to z are folded, by subtracting 32 (u'q' 0x71 becomes 0x51 u'Q'). Every other unit
// compares as it stands, so case-insensitive matching here covers ASCII letters only.
inline char16_t FoldUpper(char16_t u) { return (u >= u'a' && u <= u'z') ? u - 32 : u; }

}  // namespace

// Shared with BackrefElement: the n units at `at` equal `text`.
bool SameUnits(const char16_t* text, const char16_t* at, int n, int ignoreCase) {
  // With n of zero both loops are skipped and the units count as equal.
  if (ignoreCase) {
    for (int i = 0; i < n; ++i)
      if (FoldUpper(text[i]) != FoldUpper(at[i])) return false;
  } else {
    for (int i = 0; i < n; ++i)
      if (text[i] != at[i]) return false;
  }
  return true;
}

// ---- StringElement

int StringElement::Match(MatchContext& ctx) const {
  const int n = static_cast<int>(text.size());
  if (rightToLeft) {
    // Right to left, the text must end at currentPos. With text "ab" and currentPos 5, units 3 and
    // 4 are compared and the position moves to 3. Fewer than n units before the position fails at
    // once.
    if (ctx.currentPos < n) return 0;
    if (!SameUnits(text.data(), ctx.subject + ctx.currentPos - n, n, ignoreCase)) return 0;
    ctx.currentPos -= n;
  } else {
    // Forward, the match fails when fewer than n units remain after currentPos.
    if (n > ctx.subjectLength - ctx.currentPos) return 0;
    if (!SameUnits(text.data(), ctx.subject + ctx.currentPos, n, ignoreCase)) return 0;
    ctx.currentPos += n;
  }
  return 1;
}

// A literal has only one way to match. This assumes Match succeeded, undoes its move so the
// position is back where Match began, and reports no further way.
int StringElement::MatchNext(MatchContext& ctx) const {
  const int n = static_cast<int>(text.size());
  ctx.currentPos += rightToLeft ? n : -n;
  return 0;
}

// ---- ListElement

namespace {

// Items i.. at the current position, and all that follows the list, fail:
// item i has just failed there or given up its last way.
inline void NoteItemsFailed(const ListElement& list, MatchContext& ctx, int i) {
  // Rows exist only from memoFirstItem on. The slot is memoRow + i * memoVariants + memoVariant,
  // so with memoRow 10, memoVariants 2, variant 1 and i 3 it is slot 17, marked at currentPos.
  if (i >= list.memoFirstItem)
    ctx.memo->Set(list.memoRow + i * list.memoVariants + ctx.memoVariant, ctx.currentPos);
}

// MatchItemsFrom once the memo is on: an item whose row says that it and the
// rest fail from here is not tried again.
__attribute__((noinline)) int MatchItemsMemo(const ListElement& list, MatchContext& ctx, int i) {
  const int n = static_cast<int>(list.items.size());
  const bool rtl = list.rightToLeft != 0;
  // Walking index k maps to items from the last one down for right-to-left lists.
  auto item = [&](int k) { return list.items[rtl ? n - 1 - k : k]; };
  MemoTable& memo = *ctx.memo;
  while (i < n) {
    // A known failure skips Match entirely and goes straight to backtracking.
    const bool known = i >= list.memoFirstItem &&
        memo.Test(list.memoRow + i * list.memoVariants + ctx.memoVariant, ctx.currentPos);
    if (!known) {
      if (item(i)->Match(ctx)) {
        ++i;
        continue;
      }
      NoteItemsFailed(list, ctx, i);
    }
    // Each earlier item that has no other way is marked failed at the position its MatchNext
    // restored. The list fails once index 0 has been given up.
    for (;;) {
      --i;
      if (i < 0) return 0;
      if (item(i)->MatchNext(ctx)) break;
      NoteItemsFailed(list, ctx, i);
    }
    // An earlier item found another way, so matching resumes with the item after it.
    ++i;
  }
  return 1;
}

// Matches items from walking index `from` on, backtracking into earlier ones.
int MatchItemsFrom(const ListElement& list, MatchContext& ctx, int from) {
  const int n = static_cast<int>(list.items.size());
  const bool rtl = list.rightToLeft != 0;
  auto item = [&](int i) { return list.items[rtl ? n - 1 - i : i]; };
  // A memo turned on during this loop is used from the next entry on.
  if (__builtin_expect(ctx.memo != nullptr, 0) && list.memoRow >= 0) return MatchItemsMemo(list, ctx, from);
  int i = from;
  while (i < n) {
    if (item(i)->Match(ctx)) {
      ++i;
      continue;
    }
    // This is the same backtracking as the memo path, but records nothing.
    do {
      --i;
    } while (i >= 0 && !item(i)->MatchNext(ctx));
    if (i < 0) return 0;
    ++i;
  }
  return 1;
}

}  // namespace

int ListElement::Match(MatchContext& ctx) const {
  // An empty list matches without moving. Running out of stack counts as a plain failure.
  if (items.empty()) return 1;
  if (ctx.StackExhausted()) return 0;
  return MatchItemsFrom(*this, ctx, 0);
}

// All items are assumed to have matched. The last item is asked for another way first, then
// earlier ones, and the items after the one that gave way are matched afresh from i + 1.
int ListElement::MatchNext(MatchContext& ctx) const {
  const int n = static_cast<int>(items.size());
  if (n == 0 || ctx.StackExhausted()) return 0;
  int i = n - 1;
  while (i >= 0 && !items[rightToLeft ? n - 1 - i : i]->MatchNext(ctx)) {
    if (ctx.memo && memoRow >= 0) NoteItemsFailed(*this, ctx, i);
    --i;
  }
  if (i < 0) return 0;
  return MatchItemsFrom(*this, ctx, i + 1);
}

// ---- AlternativeElement

namespace {

int MatchAlternativesFrom(const AlternativeElement& alt, MatchContext& ctx, int from) {
  const int n = static_cast<int>(alt.alternatives.size());
  for (int i = from; i < n; ++i) {
    if (alt.alternatives[i]->Match(ctx)) {
      // The winning index is pushed on top of whatever the alternative pushed, so MatchNext can
      // pop it first.
      ctx.backtrackStack.Push(i);
      return 1;
    }
  }
  return 0;
}

}  // namespace

int AlternativeElement::Match(MatchContext& ctx) const {
  if (alternatives.empty()) return 1;
  if (ctx.StackExhausted()) return 0;
  return MatchAlternativesFrom(*this, ctx, 0);
}

int AlternativeElement::MatchNext(MatchContext& ctx) const {
  // The pop relies on the push made by Match. The alternative's own entries lie beneath it, so it
  // is popped before that alternative's MatchNext runs. If the alternative gives no other way, the
  // later alternatives are tried from i + 1.
  if (alternatives.empty() || ctx.StepExhausted()) return 0;
  const int i = ctx.backtrackStack.Pop();
  if (alternatives[i]->MatchNext(ctx)) {
    ctx.backtrackStack.Push(i);
    return 1;
  }
  return MatchAlternativesFrom(*this, ctx, i + 1);
}

// ---- EmptyElement

int EmptyElement::Match(MatchContext&) const { return 1; }
// The empty element has exactly one way to match.
int EmptyElement::MatchNext(MatchContext&) const { return 0; }

// ---- BoundaryElement

namespace {

bool BoundaryHolds(int kind, const MatchContext& ctx) {
  const int pos = ctx.currentPos;
  const int length = ctx.subjectLength;
  const char16_t* s = ctx.subject;
  // A missing unit on either side at the subject's edges reads as 0.
  const char16_t prev = pos > 0 ? s[pos - 1] : 0;
  const char16_t next = pos < length ? s[pos] : 0;
  switch (kind) {
    case kTextStart:
      return pos <= 0;
    case kTextEnd:
      return pos >= length;
    // In "ab\r\n" (length 4), this holds at 4, at 3 (before the final "\n") and at 2 (before the
    // final "\r\n").
    case kTextEndOrFinalLf:
      return pos >= length || (length >= 1 && s[length - 1] == u'\n' && pos == length - 1) ||
             (length >= 2 && s[length - 2] == u'\r' && s[length - 1] == u'\n' &&
              pos == length - 2);
    case kLineStart:
      // A "\r" starts a line only when no "\n" follows it, so there is no line start between the
      // two units of "\r\n".
      return pos <= 0 || prev == u'\n' || (prev == u'\r' && next != u'\n');
    case kLineEnd:
      // By the same rule, a "\n" ends a line only when it is not preceded by "\r".
      return pos >= length || next == u'\r' || (next == u'\n' && prev != u'\r');
    case kWordBoundary:
      // This holds where the word-ness of the unit before differs from the unit after, with 0 used
      // for a missing side.
      return IsWordUnit(prev) != IsWordUnit(next);
    default:
      return false;
  }
}

}  // namespace

int BoundaryElement::Match(MatchContext& ctx) const {
  // A positive of zero inverts the test.
  return BoundaryHolds(kind, ctx) == (positive != 0);
}

// A boundary consumes nothing and has no other way.
int BoundaryElement::MatchNext(MatchContext&) const { return 0; }

// ---- SearchStartElement

int SearchStartElement::Match(MatchContext& ctx) const {
  // This holds only at the position where RunMatchIn began the search.
  return ctx.currentPos == ctx.searchStart;
}

int SearchStartElement::MatchNext(MatchContext&) const { return 0; }

}  // namespace engine
