// Which code units can begin a match, found by walking the tree once.
//
// For each element we compute the units its first consumed unit can be and
// whether it can match without consuming. Anything whose first unit cannot be
// known that way (back-references, recursion, right-to-left parts) gives up
// and leaves the filter disabled. Zero-width tests (anchors, look-around,
// markers) are treated as "may pass without consuming", which only ever makes
// the set larger, never smaller.
#include "engine/start_filter.h"

#include <algorithm>
#include <unordered_set>

#include "engine/element.h"
#include "engine/flags.h"

namespace engine {

namespace {

// Past this tree depth the analysis gives up rather than recurse further.
constexpr int kMaxAnalysisDepth = 256;

constexpr int kUnitWords = 65536 / 64;

void PrepareScan(StartFilter& filter);

struct FirstUnits {
  bool known = true;     // false: any unit may come first
  bool nullable = false; // may match without consuming
};

// A set's full membership, one bit per unit, from its ranges, units and
// nested sets rather than unit by unit through Admits (65,536 tests).
void SetMembers(const Element& set, std::vector<uint64_t>& members) {
  auto mark = [&](int u) { members[u >> 6] |= uint64_t{1} << (u & 63); };
  if (IsKind<PosixClassElement>(set)) {
    auto& p = static_cast<const PosixClassElement&>(set);
    for (int u = 0; u < 65536; ++u)
      if (p.Admits(static_cast<char16_t>(u))) mark(u);
    return;
  }
  if (!IsKind<BracketElement>(set)) return;
  auto& b = static_cast<const BracketElement&>(set);
  for (size_t i = 0; i + 1 < b.ranges.size(); i += 2)
    for (int u = b.ranges[i]; u <= b.ranges[i + 1]; ++u) mark(u);
  for (char16_t u : b.chars) mark(u);
  for (const Element* nested : b.classes) {
    if (!nested) continue;
    std::vector<uint64_t> inner(kUnitWords, 0);
    SetMembers(*nested, inner);
    for (int w = 0; w < kUnitWords; ++w) members[w] |= inner[w];
  }
  if (!b.positive)
    for (int w = 0; w < kUnitWords; ++w) members[w] = ~members[w];
}

// leftwards: for a right-to-left part, whose first consumed unit is the one
// just before where it starts (a look-behind's body); a part of the other
// direction is then unknown, as right-to-left parts are when going forwards.
class Analyzer {
 public:
  explicit Analyzer(std::vector<uint64_t>& bits, bool leftwards = false)
      : bits_(bits), leftwards_(leftwards) {}

  FirstUnits Visit(const Element* e, int depth) {
    if (!e || depth > kMaxAnalysisDepth) return kUnknown;
    return VisitElement(*e, [&](const auto& k) { return Of(k, depth); });
  }

 private:
  static constexpr FirstUnits kUnknown{false, true};

  FirstUnits Of(const StringElement& s, int) {
    if ((s.rightToLeft != 0) != leftwards_) return kUnknown;
    if (s.text.empty()) return {true, true};
    const char16_t u = leftwards_ ? s.text.back() : s.text[0];
    Add(u);
    if (s.ignoreCase) {
      if (u >= u'a' && u <= u'z') Add(u - 32);
      if (u >= u'A' && u <= u'Z') Add(u + 32);
    }
    return {true, false};
  }
  FirstUnits Of(const BracketElement& k, int) { return OneUnit(k, k.rightToLeft); }
  FirstUnits Of(const PosixClassElement& k, int) { return OneUnit(k, k.rightToLeft); }
  FirstUnits Of(const ListElement& l, int depth) {
    if ((l.rightToLeft != 0) != leftwards_) return kUnknown;
    const size_t n = l.items.size();
    for (size_t i = 0; i < n; ++i) {  // in the order they are matched
      FirstUnits f = Visit(l.items[leftwards_ ? n - 1 - i : i], depth + 1);
      if (!f.known) return kUnknown;
      if (!f.nullable) return {true, false};
    }
    return {true, true};
  }
  FirstUnits Of(const AlternativeElement& a, int depth) {
    FirstUnits all{true, a.alternatives.empty()};
    for (const Element* alt : a.alternatives) {
      FirstUnits f = Visit(alt, depth + 1);
      if (!f.known) return kUnknown;
      all.nullable = all.nullable || f.nullable;
    }
    return all;
  }
  FirstUnits Of(const RepeatElement& r, int depth) { return Visit(r.body, depth + 1); }
  FirstUnits Of(const GreedyRepeatElement& r, int depth) { return Optional(Visit(r.body, depth + 1), r.min); }
  FirstUnits Of(const LazyRepeatElement& r, int depth) { return Optional(Visit(r.body, depth + 1), r.min); }
  FirstUnits Of(const PossessiveRepeatElement& r, int depth) {
    return Optional(Visit(r.body, depth + 1), r.min);
  }
  FirstUnits Of(const IndependentElement& k, int depth) { return Visit(k.body, depth + 1); }
  FirstUnits Of(const ConditionalElement& c, int depth) {
    FirstUnits both{true, false};
    for (const Element* branch : {c.yes, c.no}) {
      if (!branch) {
        both.nullable = true;
        continue;
      }
      FirstUnits f = Visit(branch, depth + 1);
      if (!f.known) return kUnknown;
      both.nullable = both.nullable || f.nullable;
    }
    return both;
  }
  // Zero-width: anchors, markers, look-arounds.
  FirstUnits Of(const EmptyElement&, int) { return {true, true}; }
  FirstUnits Of(const BoundaryElement&, int) { return {true, true}; }
  FirstUnits Of(const SearchStartElement&, int) { return {true, true}; }
  FirstUnits Of(const GroupMarkerElement&, int) { return {true, true}; }
  FirstUnits Of(const AssertElement&, int) { return {true, true}; }
  // What they match is known only while matching.
  FirstUnits Of(const BackrefElement&, int) { return kUnknown; }
  FirstUnits Of(const RecursionElement&, int) { return kUnknown; }

  FirstUnits OneUnit(const Element& set, int rightToLeft) {
    if ((rightToLeft != 0) != leftwards_) return kUnknown;
    AddMembers(set);
    return {true, false};
  }

  static FirstUnits Optional(FirstUnits body, int min) {
    if (min == 0) body.nullable = true;
    return body;
  }

  void Add(char16_t u) { bits_[u >> 6] |= uint64_t{1} << (u & 63); }

  void AddMembers(const Element& set) {
    std::vector<uint64_t> members(kUnitWords, 0);
    SetMembers(set, members);
    for (int w = 0; w < kUnitWords; ++w) bits_[w] |= members[w];
  }

  std::vector<uint64_t>& bits_;
  bool leftwards_;
};

// What an inline option or a group's start leaves in a list: nothing to match.
bool IsPassThrough(const Element* item) {
  return item && (IsKind<GroupMarkerElement>(*item) || IsKind<EmptyElement>(*item));
}

// Whether every match must begin with a positive boundary of `kind` ("\A",
// "^" without LINE_ANCHORS, "^" with them), reached through nothing but
// group markers and empty items (what an inline option leaves).
bool AnchoredAt(int kind, const Element* e, int depth) {
  if (!e || depth > kMaxAnalysisDepth) return false;
  if (IsKind<BoundaryElement>(*e)) {
    auto& b = static_cast<const BoundaryElement&>(*e);
    return b.kind == kind && b.positive;
  }
  if (IsKind<ListElement>(*e)) {
    auto& l = static_cast<const ListElement&>(*e);
    if (l.rightToLeft) return false;
    for (const Element* item : l.items) {
      if (IsPassThrough(item)) continue;
      return AnchoredAt(kind, item, depth + 1);
    }
    return false;
  }
  if (IsKind<AlternativeElement>(*e)) {
    auto& a = static_cast<const AlternativeElement&>(*e);
    if (a.alternatives.empty()) return false;
    for (const Element* alt : a.alternatives)
      if (!AnchoredAt(kind, alt, depth + 1)) return false;
    return true;
  }
  return false;
}

FirstUnits FirstOf(const Element* e, std::vector<uint64_t>& bits) {
  bits.assign(kUnitWords, 0);
  return Analyzer(bits).Visit(e, 0);
}

bool IsForwardOneUnitLeaf(const Element* e) {
  if (IsKind<BracketElement>(*e)) return !static_cast<const BracketElement*>(e)->rightToLeft;
  if (IsKind<PosixClassElement>(*e)) return !static_cast<const PosixClassElement*>(e)->rightToLeft;
  if (IsKind<StringElement>(*e)) {
    auto* s = static_cast<const StringElement*>(e);
    return !s->rightToLeft && !s->text.empty();
  }
  return false;
}

// Walks the whole tree once, collecting the repetition facts.
class RepetitionScan {
 public:
  RepetitionScan(StartFilter& filter, bool crossListEnds)
      : filter_(filter), crossListEnds_(crossListEnds) {}

  // chained: e is an item of the forward list on top of path_, so what
  // follows e's end is known from there. Out of line, as is CheckGiveUp, so
  // that a level of a deep tree costs one frame of its own size: inlined into
  // each kind's overload it made the frame per level nearly twice as large,
  // which overflowed the stack under AddressSanitizer at the nesting limit.
  __attribute__((noinline)) void Walk(const Element* e, int depth, bool chained = false) {
    if (depth > kMaxWalkDepth) startDependent_ = true;
    if (!e || depth > kMaxWalkDepth || !seen_.insert(e).second) return;
    VisitElement(*e, [&](const auto& k) { Of(k, depth, chained); });
  }

  void Finish() {
    std::sort(filter_.giveUpAfterLongest.begin(), filter_.giveUpAfterLongest.end());
  }

  // Whether some part may behave differently for two starts that reach it
  // at the same position: captures read back, recursion, "\G", or a tree
  // too deep to have been seen whole.
  bool StartDependent() const { return startDependent_; }

 private:
  // Deeper trees are only partly scanned, which merely skips shortcuts.
  static constexpr int kMaxWalkDepth = 4096;

  void Of(const ListElement& l, int depth, bool chained) {
    std::vector<ListPosition> outer;
    if (!chained) outer.swap(path_);
    for (size_t i = 0; i < l.items.size(); ++i) {
      path_.push_back({&l, i});
      if (!l.rightToLeft) CheckGiveUp(l.items[i]);
      Walk(l.items[i], depth + 1, !l.rightToLeft);
      path_.pop_back();
    }
    if (!chained) path_.swap(outer);
  }
  void Of(const AlternativeElement& a, int depth, bool) {
    for (const Element* alt : a.alternatives) Walk(alt, depth + 1);
  }
  void Of(const GreedyRepeatElement& r, int depth, bool chained) {
    // With at most one iteration, what follows the body is what follows
    // the repetition ("(?:\s[^<>]*)?>").
    Walk(r.body, depth + 1, chained && r.min <= 1 && r.extra <= 1 - r.min);
  }
  void Of(const PossessiveRepeatElement& r, int depth, bool) { Walk(r.body, depth + 1); }
  void Of(const LazyRepeatElement& r, int depth, bool) { Walk(r.body, depth + 1); }
  void Of(const RepeatElement& r, int depth, bool) { Walk(r.body, depth + 1); }
  void Of(const AssertElement& a, int depth, bool) { Walk(a.body, depth + 1); }
  void Of(const IndependentElement& a, int depth, bool) { Walk(a.body, depth + 1); }
  void Of(const ConditionalElement& c, int depth, bool) {
    startDependent_ = true;
    Walk(c.condition, depth + 1);
    Walk(c.yes, depth + 1);
    Walk(c.no, depth + 1);
  }
  void Of(const BackrefElement&, int, bool) { startDependent_ = true; }
  void Of(const RecursionElement&, int, bool) { startDependent_ = true; }
  void Of(const SearchStartElement&, int, bool) { startDependent_ = true; }
  // Leaves that neither read captures nor hold other elements.
  void Of(const StringElement&, int, bool) {}
  void Of(const EmptyElement&, int, bool) {}
  void Of(const BoundaryElement&, int, bool) {}
  void Of(const GroupMarkerElement&, int, bool) {}
  void Of(const BracketElement&, int, bool) {}
  void Of(const PosixClassElement&, int, bool) {}

  __attribute__((noinline)) void CheckGiveUp(const Element* item) {
    if (!item || !IsKind<GreedyRepeatElement>(*item)) return;
    const Element* body = static_cast<const GreedyRepeatElement*>(item)->body;
    if (!body || !IsForwardOneUnitLeaf(body)) return;
    FirstUnits b = FirstOf(body, bodyBits_);
    FirstUnits n = FollowOfTop();
    if (!b.known || b.nullable || !n.known || n.nullable) return;
    for (int w = 0; w < kUnitWords; ++w)
      if (bodyBits_[w] & nextBits_[w]) return;
    filter_.giveUpAfterLongest.push_back(item);
  }

  // The first units of what follows the item on top of path_, into nextBits_:
  // the rest of its list, then past the list's end into the enclosing lists
  // (a group's ")" runs straight on). Recursion may enter a list from
  // elsewhere, so with it only the item's own list counts.
  FirstUnits FollowOfTop() {
    nextBits_.assign(kUnitWords, 0);
    Analyzer analyzer(nextBits_);
    for (size_t level = path_.size(); level-- > 0;) {
      const ListElement& list = *path_[level].list;
      for (size_t j = path_[level].index + 1; j < list.items.size(); ++j) {
        FirstUnits f = analyzer.Visit(list.items[j], 0);
        if (!f.known || !f.nullable) return f;
      }
      if (!crossListEnds_) break;
    }
    return {true, true};  // may reach the end of the match, or unknown ground
  }

  struct ListPosition {
    const ListElement* list;
    size_t index;
  };

  StartFilter& filter_;
  bool crossListEnds_;
  // The chain of forward lists, each an item of the one below, down to the
  // element being walked.
  std::vector<ListPosition> path_;
  bool startDependent_ = false;
  std::unordered_set<const Element*> seen_;
  std::vector<uint64_t> bodyBits_;
  std::vector<uint64_t> nextBits_;
};

// The set of a leading "S+" (S{n,} likewise) that gives up after its longest
// end, when nothing else in the pattern depends on where the match began.
const BracketElement* LeadingRunSet(const Element* root, const StartFilter& filter,
                                    bool startDependent) {
  if (startDependent || !IsKind<ListElement>(*root)) return nullptr;
  auto& list = static_cast<const ListElement&>(*root);
  if (list.rightToLeft || list.items.empty()) return nullptr;
  const Element* first = list.items.front();
  if (!first || !IsKind<GreedyRepeatElement>(*first)) return nullptr;
  auto& repeat = static_cast<const GreedyRepeatElement&>(*first);
  // A bounded count may end inside the run, where a later start ends further on.
  if (repeat.min < 1 || repeat.extra < kUnboundedExtra - repeat.min) return nullptr;
  if (!repeat.body || !IsKind<BracketElement>(*repeat.body)) return nullptr;
  auto* set = static_cast<const BracketElement*>(repeat.body);
  if (set->rightToLeft || !filter.GivesUpAfterLongest(first)) return nullptr;
  return set;
}

// The first item of a forward list, past group markers and empty items; null
// when the list is empty or e is not a forward list.
const Element* LeadingItem(const Element* e) {
  if (!e || !IsKind<ListElement>(*e)) return nullptr;
  auto& list = static_cast<const ListElement&>(*e);
  if (list.rightToLeft) return nullptr;
  for (const Element* item : list.items) {
    if (IsPassThrough(item)) continue;
    return item;
  }
  return nullptr;
}

std::u16string LeadingLiteral(const Element* root) {
  const Element* first = LeadingItem(root);
  if (!first || !IsKind<StringElement>(*first)) return {};
  auto& literal = static_cast<const StringElement&>(*first);
  if (literal.rightToLeft || literal.ignoreCase || literal.text.size() < 2) return {};
  return literal.text;
}

// A filter over the unit before each candidate, for a pattern that begins
// with a positive look-behind which must consume a unit.
std::shared_ptr<const StartFilter> UnitBeforeFilter(const Element* root) {
  const Element* first = LeadingItem(root);
  if (!first || !IsKind<AssertElement>(*first)) return nullptr;
  auto& look = static_cast<const AssertElement&>(*first);
  if (!look.positive) return nullptr;
  auto before = std::make_shared<StartFilter>();
  before->firstUnits.assign(kUnitWords, 0);
  FirstUnits f = Analyzer(before->firstUnits, /*leftwards=*/true).Visit(look.body, 0);
  if (!f.known || f.nullable) return nullptr;
  before->enabled = true;
  PrepareScan(*before);
  return before;
}

}  // namespace

bool StartFilter::GivesUpAfterLongest(const Element* e) const {
  return !giveUpAfterLongest.empty() &&
         std::binary_search(giveUpAfterLongest.begin(), giveUpAfterLongest.end(), e);
}

StartFilter BuildStartFilter(const Element* root, uint32_t flags, bool hasRecursion) {
  StartFilter filter;
  if (!root) return filter;
  RepetitionScan scan(filter, !hasRecursion);
  scan.Walk(root, 0);
  scan.Finish();
  if (flags & RIGHT_TO_LEFT) return filter;
  filter.leadingRun = LeadingRunSet(root, filter, scan.StartDependent());
  filter.lineStartOnly = AnchoredAt(kLineStart, root, 0);
  if (AnchoredAt(kTextStart, root, 0)) {
    filter.enabled = true;
    filter.anchoredAtStart = true;
    return filter;
  }
  filter.unitBefore = UnitBeforeFilter(root);
  filter.firstUnits.assign(kUnitWords, 0);
  Analyzer analyzer(filter.firstUnits);
  FirstUnits first = analyzer.Visit(root, 0);
  if (!first.known || first.nullable) {
    filter.firstUnits.clear();
    return filter;
  }
  filter.enabled = true;
  filter.beginsAtWordBoundary = AnchoredAt(kWordBoundary, root, 0);
  filter.prefix = LeadingLiteral(root);
  PrepareScan(filter);
  return filter;
}

namespace {

// The few units or runs of units that let the scan compare eight at a time.
void PrepareScan(StartFilter& filter) {
  int count = 0;
  for (int u = 0; u < 65536 && count <= 4; ++u)
    if (filter.MayStartWith(static_cast<char16_t>(u))) {
      if (count < 4) filter.few[count] = static_cast<char16_t>(u);
      ++count;
    }
  if (count <= 4) {
    filter.fewCount = count;
    for (int i = count; i < 4; ++i) filter.few[i] = filter.few[0];
    return;
  }
  int runs = 0;
  for (int u = 0; u < 65536;) {
    if (!filter.MayStartWith(static_cast<char16_t>(u))) {
      ++u;
      continue;
    }
    int end = u;
    while (end + 1 < 65536 && filter.MayStartWith(static_cast<char16_t>(end + 1))) ++end;
    if (runs == StartFilter::kMaxScanRanges) return;
    filter.rangeLow[runs] = static_cast<char16_t>(u);
    filter.rangeSpan[runs] = static_cast<char16_t>(end - u);
    ++runs;
    u = end + 1;
  }
  filter.rangeCount = runs;
}

}  // namespace

}  // namespace engine
