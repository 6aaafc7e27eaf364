// The element tree that the backtracking matcher walks.
//
// A compiled pattern is a tree (a DAG, since stock sets are shared) of small
// final classes derived from Element. Every kind has two operations:
//   Match(ctx)     tries the first way to match at ctx.currentPos;
//   MatchNext(ctx) pops the entries its last success pushed on
//                  ctx.backtrackStack and tries the next way.
// On failure either leaves currentPos, backtrackStack and captureStack as they
// were before the element's first Match. Elements hold no matching state: all
// of it lives in the MatchContext, so one element may be active many times at
// once (repetition, recursion) and the tree is read-only while matching.
//
// Ownership: the CompiledPattern owns every element through its `owned` list;
// every Element* here is a non-owning link.
//
// Depth: Match/MatchNext recurse through the composite kinds, roughly one
// native frame chain per nesting level and per open iteration of a repetition
// body that is itself composite. MatchContext carries a native stack guard
// that composite kinds check; when it trips the search is aborted.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/char_classes.h"

namespace engine {

struct MatchContext;
class BracketElement;

// Every element kind, once.
#define VINTREL_ELEMENT_KINDS(X) \
  X(StringElement)               \
  X(ListElement)                 \
  X(AlternativeElement)          \
  X(EmptyElement)                \
  X(BoundaryElement)             \
  X(SearchStartElement)          \
  X(RepeatElement)               \
  X(GreedyRepeatElement)         \
  X(LazyRepeatElement)           \
  X(PossessiveRepeatElement)     \
  X(GroupMarkerElement)          \
  X(BackrefElement)              \
  X(AssertElement)               \
  X(IndependentElement)          \
  X(ConditionalElement)          \
  X(RecursionElement)            \
  X(BracketElement)              \
  X(PosixClassElement)

class Element {
 public:
  virtual int Match(MatchContext& ctx) const = 0;
  virtual int MatchNext(MatchContext& ctx) const = 0;
  virtual ~Element() = default;
};

// Whether e is exactly of kind K, by the address of its type_info: each kind
// has its key function (Match) in this library, so its type_info is one
// object, and std::type_info's == would compare the names of unequal kinds
// character by character on the matcher's hot paths.
template <typename K>
inline bool IsKind(const Element& e) {
  return &typeid(e) == &typeid(K);
}

// Calls visit(static_cast<const K&>(e)) for e's kind K, one branch per entry
// of the kinds list, so that a walk over the tree that forgets a kind does not
// compile (every overload or a generic lambda must take it).
#define VINTREL_FORWARD_KIND(K) class K;
VINTREL_ELEMENT_KINDS(VINTREL_FORWARD_KIND)
#undef VINTREL_FORWARD_KIND

template <typename E, typename Visitor>
decltype(auto) VisitElement(E& e, Visitor&& visit);

#define VINTREL_DECLARE_MATCH                       \
  int Match(MatchContext& ctx) const override;      \
  int MatchNext(MatchContext& ctx) const override

// ---- literals, sequences, anchors ------------------------------------------

// A run of literal code units; pushes nothing.
class StringElement final : public Element {
 public:
  StringElement() = default;
  StringElement(std::u16string text, int rightToLeft, int ignoreCase)
      : text(std::move(text)), rightToLeft(rightToLeft), ignoreCase(ignoreCase) {}
  VINTREL_DECLARE_MATCH;

  std::u16string text;  // c_str() gives the NUL-terminated copy
  int rightToLeft = 0;
  int ignoreCase = 0;   // folds a-z onto A-Z only
};

// Items matched in order (last to first when rightToLeft).
class ListElement final : public Element {
 public:
  ListElement() = default;
  ListElement(std::vector<Element*> items, int rightToLeft)
      : items(std::move(items)), rightToLeft(rightToLeft) {}
  VINTREL_DECLARE_MATCH;

  std::vector<Element*> items;
  int rightToLeft = 0;
  // Set by the memo analysis (memo.h): the rows of "items i.. fail from
  // here", i in walking order from memoFirstItem; -1: none.
  int memoRow = -1;
  int memoFirstItem = 0;
  int memoVariants = 1;
};

// Alternatives tried in order; pushes the index of the one that matched.
class AlternativeElement final : public Element {
 public:
  AlternativeElement() = default;
  explicit AlternativeElement(std::vector<Element*> alternatives)
      : alternatives(std::move(alternatives)) {}
  VINTREL_DECLARE_MATCH;

  std::vector<Element*> alternatives;
};

// Always matches, consuming nothing, in one way.
class EmptyElement final : public Element {
 public:
  VINTREL_DECLARE_MATCH;
};

// BoundaryElement::kind values.
enum BoundaryKind : int {
  kTextStart = 0,        // "\A", "^"
  kTextEnd = 1,          // "\z", "$"
  kTextEndOrFinalLf = 2, // "\Z"
  kLineStart = 3,        // "^" with LINE_ANCHORS
  kLineEnd = 4,          // "$" with LINE_ANCHORS
  kWordBoundary = 7,     // "\b", "\B" (positive 0)
};

class BoundaryElement final : public Element {
 public:
  BoundaryElement() = default;
  BoundaryElement(int kind, int positive) : kind(kind), positive(positive) {}
  VINTREL_DECLARE_MATCH;

  int kind = kTextStart;
  int positive = 1;
};

// "\G": holds only at the position where the search started.
class SearchStartElement final : public Element {
 public:
  VINTREL_DECLARE_MATCH;
};

// ---- repetitions -------------------------------------------------------------

// Exactly `count` iterations ("{n}").
class RepeatElement final : public Element {
 public:
  RepeatElement() = default;
  RepeatElement(Element* body, int count) : body(body), count(count) {}
  VINTREL_DECLARE_MATCH;

  Element* body = nullptr;
  int count = 1;
  // Set by the memo analysis (memo.h): the rows of "iterations i.. fail
  // from here" (-1: none), and the stride of the body's memo variants
  // (0: the body's variant is this element's own).
  int memoRow = -1;
  int memoVariants = 1;
  int memoStride = 0;
};

constexpr int kUnboundedExtra = 2147483647;

// Whether min + extra is the parse's "no upper bound" ("*", "+", "{n,}").
inline bool IsUnboundedRepeat(int min, int extra) { return extra >= kUnboundedExtra - min; }

class GreedyRepeatElement;

// The units a greedy repetition of a forward set (its setBody) takes at pos,
// or -1 when fewer than its min fit.
int SetRunLength(const GreedyRepeatElement& e, const char16_t* subject, int length, int pos);

// min mandatory iterations, then up to `extra` more, as many as possible first.
class GreedyRepeatElement final : public Element {
 public:
  GreedyRepeatElement() = default;
  GreedyRepeatElement(Element* body, int min, int extra) : body(body), min(min), extra(extra) {}
  VINTREL_DECLARE_MATCH;

  Element* body = nullptr;
  int min = 0;
  int extra = kUnboundedExtra;
  // Set by the build. setBody: the body when it is a forward set, which is
  // matched as one run of units with a two-int frame. givesUpAfterLongest:
  // the start filter found that no shorter end can succeed (used only when
  // the search has the filter).
  const BracketElement* setBody = nullptr;
  bool givesUpAfterLongest = false;
};

// As few optional iterations as possible first.
class LazyRepeatElement final : public Element {
 public:
  LazyRepeatElement() = default;
  LazyRepeatElement(Element* body, int min, int extra) : body(body), min(min), extra(extra) {}
  VINTREL_DECLARE_MATCH;

  Element* body = nullptr;
  int min = 0;
  int extra = kUnboundedExtra;
  // Set by the memo analysis (memo.h). memoState: which states "done
  // iterating up to here, the rest fails" may be remembered: kMemoNoState,
  // kMemoEveryState, or kMemoMovedState (those past the repetition's start),
  // in row memoRow + variant + memoStateStride * iterations done (an
  // unbounded repetition continues alike whatever the count: stride 0).
  // memoStride as for RepeatElement.
  int memoState = 0;
  int memoRow = -1;
  int memoStateStride = 0;
  int memoStride = 0;
};

enum MemoStateKind : int { kMemoNoState = 0, kMemoEveryState = 1, kMemoMovedState = 2 };

// Greedy, then never gives anything back.
class PossessiveRepeatElement final : public Element {
 public:
  PossessiveRepeatElement() = default;
  PossessiveRepeatElement(Element* body, int min, int extra) : body(body), min(min), extra(extra) {}
  VINTREL_DECLARE_MATCH;

  Element* body = nullptr;
  int min = 0;
  int extra = kUnboundedExtra;
};

// ---- groups and friends -----------------------------------------------------

// One end of a capturing group. isEnd 0 is the end met first in the direction
// of matching (the ")" under RIGHT_TO_LEFT). groupNumber -1: not yet numbered.
class GroupMarkerElement final : public Element {
 public:
  GroupMarkerElement() = default;
  GroupMarkerElement(int groupNumber, int isEnd, std::u16string name = {})
      : groupNumber(groupNumber), isEnd(isEnd), name(std::move(name)) {}
  VINTREL_DECLARE_MATCH;

  int groupNumber = -1;
  int isEnd = 0;
  std::u16string name;  // opening marker of a named group only
};

// "\n", "\k<name>"; groupNumber negative when the name found no group.
class BackrefElement final : public Element {
 public:
  BackrefElement() = default;
  BackrefElement(int groupNumber, int rightToLeft, int ignoreCase, std::u16string name = {})
      : groupNumber(groupNumber), rightToLeft(rightToLeft), ignoreCase(ignoreCase),
        name(std::move(name)) {}
  VINTREL_DECLARE_MATCH;

  int groupNumber = -1;
  int rightToLeft = 0;
  int ignoreCase = 0;
  std::u16string name;  // compile time only
};

// Look-ahead or look-behind (the body's own direction decides which).
class AssertElement final : public Element {
 public:
  AssertElement() = default;
  AssertElement(Element* body, int positive) : body(body), positive(positive) {}
  VINTREL_DECLARE_MATCH;

  Element* body = nullptr;
  int positive = 1;
};

// Atomic group: only the body's first way to match.
class IndependentElement final : public Element {
 public:
  IndependentElement() = default;
  explicit IndependentElement(Element* body) : body(body) {}
  VINTREL_DECLARE_MATCH;

  Element* body = nullptr;
};

// "(?(cond)yes|no)": a group test when groupNumber >= 0, else `condition`.
class ConditionalElement final : public Element {
 public:
  ConditionalElement() = default;
  ConditionalElement(int groupNumber, Element* condition, Element* yes, Element* no,
                     std::u16string name = {})
      : groupNumber(groupNumber), name(std::move(name)), condition(condition), yes(yes), no(no) {}
  VINTREL_DECLARE_MATCH;

  int groupNumber = -1;
  std::u16string name;  // compile time only
  Element* condition = nullptr;
  Element* yes = nullptr;
  Element* no = nullptr;
};

// "(?R)", "(?1)", "(?R<name>)": runs target (a group's ListElement or the root).
class RecursionElement final : public Element {
 public:
  RecursionElement() = default;
  RecursionElement(Element* target, int groupNumber, std::u16string name = {})
      : target(target), groupNumber(groupNumber), name(std::move(name)) {}
  VINTREL_DECLARE_MATCH;

  Element* target = nullptr;  // none: matches the empty string
  int groupNumber = 0;
  std::u16string name;        // compile time only
};

// ---- character sets -----------------------------------------------------------

// "[...]", ".", "\d" and friends: tests one code unit, pushes nothing.
class BracketElement final : public Element {
 public:
  BracketElement() = default;
  BracketElement(int rightToLeft, int positive) : rightToLeft(rightToLeft), positive(positive) {}
  VINTREL_DECLARE_MATCH;

  // Admitted by ranges or chars alone (classes and positive not considered).
  bool contains(char16_t u) const;
  // Full membership of one unit, with classes and negation; units below 256
  // by a table once the build has filled it.
  bool Admits(char16_t u) const {
    if (u < 256 && lowFilled) return (lowMembers[u >> 6] >> (u & 63)) & 1u;
    return AdmitsAny(u);
  }
  bool AdmitsAny(char16_t u) const;
  // Fills the table; called once the set and the sets inside it are final.
  void FillLowTable();

  std::vector<char16_t> ranges;   // pairs (low, high)
  std::vector<char16_t> chars;
  std::vector<Element*> classes;  // nested BracketElement / PosixClassElement
  int rightToLeft = 0;
  int positive = 1;
  uint64_t lowMembers[4] = {0, 0, 0, 0};
  bool lowFilled = false;
};

// "[:name:]"; classify empty when the name was not recognised.
class PosixClassElement final : public Element {
 public:
  PosixClassElement() = default;
  PosixClassElement(CharClassifier classify, int rightToLeft, int positive)
      : classify(classify), rightToLeft(rightToLeft), positive(positive) {}
  VINTREL_DECLARE_MATCH;

  bool Admits(char16_t u) const;

  CharClassifier classify = nullptr;
  int rightToLeft = 0;
  int positive = 1;
};

#undef VINTREL_DECLARE_MATCH

// E is Element or const Element; the kind is passed with the same constness.
template <typename E, typename Visitor>
decltype(auto) VisitElement(E& e, Visitor&& visit) {
#define VINTREL_VISIT_KIND(K) \
  if (IsKind<K>(e)) return visit(static_cast<std::conditional_t<std::is_const_v<E>, const K&, K&>>(e));
  VINTREL_ELEMENT_KINDS(VINTREL_VISIT_KIND)
#undef VINTREL_VISIT_KIND
  __builtin_unreachable();
}

}  // namespace engine
