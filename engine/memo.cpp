// The memo analysis over the element tree, the memo table, and the search's
// memo budget. See memo.h for the model.
#include "engine/memo.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

#include "engine/compiled_pattern.h"
#include "engine/element.h"
#include "engine/match_context.h"

namespace engine {

// ---- the table and the budget

MemoTable::MemoTable(int rows, int positions, size_t byteCap)
    : rows_(static_cast<size_t>(rows), nullptr), positions_(positions), cap_(byteCap) {}

// Frees every row that was allocated; rows never allocated are still null, and delete[] on null
// does nothing.
MemoTable::~MemoTable() {
  for (uint64_t* bits : rows_) delete[] bits;
}

// Rows are allocated lazily, one bit per position rounded up to whole 64-bit words: 100 positions
// give 2 words, 16 bytes. A row that would push the total past the cap is refused, as is one the
// nothrow new cannot get. Either way it returns null, and Set then drops the bit, so that state is
// simply not remembered. The () zero-fills the words so a fresh row starts with no failures.
uint64_t* MemoTable::Allocate(int row) {
  const size_t words = (static_cast<size_t>(positions_) + 63) / 64;
  if (bytes_ + words * 8 > cap_) return nullptr;
  uint64_t* bits = new (std::nothrow) uint64_t[words]();
  if (!bits) return nullptr;
  bytes_ += words * 8;
  rows_[row] = bits;
  return bits;
}

// Positions run 0..length inclusive, hence length + 1, so a state entered at the subject's end
// still has a bit. If the table itself cannot be allocated, memo stays null and the search carries
// on without a memo.
void MatchContext::StartMemoNow(int length) {
  memoTable.reset(new (std::nothrow) MemoTable(memoRows, length + 1, kMemoByteCap));
  memo = memoTable.get();
}

// Records the table's size for memoBytes before the table goes, and clears memo before the reset
// so it never points at a freed table. Callers reach it only with memoTable set (EndMemo checks).
void MatchContext::FreeMemo() {
  memoBytes = memoTable->Bytes();
  memo = nullptr;
  memoTable.reset();
}

// The steps since the last poll are kControlPollSteps minus what is left of the countdown, charged
// against the memo budget. Once the budget is used up it is clamped to 0, which means "not
// counting", so the memo is started at most once per search. Poll then runs whether or not the
// memo started.
bool MatchContext::PollStep() {
  if (memoStepsLeft > 0) {
    memoStepsLeft -= kControlPollSteps - pollCountdown;
    if (memoStepsLeft <= 0) {
      memoStepsLeft = 0;
      StartMemoNow(subjectLength);
    }
  }
  return Poll();
}

// ---- the analysis

namespace {

// Leaves are the kinds treated as matching one way only at a position: a list of nothing but
// leaves, or a repetition of a leaf, gets no rows.
bool IsLeaf(const Element& e) {
  return IsKind<StringElement>(e) || IsKind<BracketElement>(e) || IsKind<PosixClassElement>(e) ||
         IsKind<EmptyElement>(e) || IsKind<BoundaryElement>(e) || IsKind<SearchStartElement>(e) ||
         IsKind<GroupMarkerElement>(e) || IsKind<BackrefElement>(e);
}

// What follows an element, as far as the memo is concerned.
struct Context {
  int variants = 1;         // values memoVariant takes here
  bool exact = true;        // the same on every entry at a position
  bool movedExact = true;   // the same once past the enclosing iterations' starts
  bool laterReads = false;  // reads captures
};

// One walk over the tree, handing out rows in walk order. With write set it stores rows, strides
// and variants into the elements. With notes it appends one line per composite element.
// AnalyzeMemo and DescribeMemo run the same walk, so their row counts agree.
class Analysis {
 public:
  Analysis(bool write, std::string* notes) : write_(write), notes_(notes) {}

  int rows() const { return rows_; }

  void Walk(Element& e, const Context& c, int depth) {
    VisitElement(e, [&](auto& k) { Visit(k, c, depth); });
  }

 private:
  // ---- facts of a subtree

  bool Reads(const Element* e) {
    // Cached per element, so shared subtrees and repeated questions cost one visit.
    if (!e) return false;
    auto found = reads_.find(e);
    if (found != reads_.end()) return found->second;
    const bool r = VisitElement(*e, [&](const auto& k) { return ReadsOf(k); });
    reads_[e] = r;
    return r;
  }
  bool ReadsOf(const BackrefElement&) { return true; }
  bool ReadsOf(const RecursionElement&) { return true; }
  bool ReadsOf(const ConditionalElement& k) {
    // A condition on a group number reads captures by itself, whatever its branches do.
    return k.groupNumber >= 0 || Reads(k.condition) || Reads(k.yes) || Reads(k.no);
  }
  bool ReadsOf(const ListElement& k) {
    return std::any_of(k.items.begin(), k.items.end(), [&](const Element* i) { return Reads(i); });
  }
  bool ReadsOf(const AlternativeElement& k) {
    return std::any_of(k.alternatives.begin(), k.alternatives.end(),
                       [&](const Element* i) { return Reads(i); });
  }
  template <typename K>
  bool ReadsOf(const K& k) {
    // Repetitions, look-arounds and atomic groups read captures only through their body. Every
    // other kind not listed above reads none.
    if constexpr (HasBody<K>()) return Reads(k.body);
    return false;
  }

  // Fewest units any way of e consumes.
  long long MinWidth(const Element* e) {
    // Widths saturate at 2^40 so that sums and products of nested minimums stay far from overflow.
    // A list of "ab" and a bracket gives 3.
    if (!e) return 0;
    return VisitElement(*e, [&](const auto& k) { return WidthOf(k); });
  }
  long long WidthOf(const StringElement& k) { return static_cast<long long>(k.text.size()); }
  long long WidthOf(const BracketElement&) { return 1; }
  long long WidthOf(const PosixClassElement&) { return 1; }
  long long WidthOf(const ListElement& k) {
    long long w = 0;
    for (const Element* i : k.items) w = std::min(w + MinWidth(i), 1LL << 40);
    return w;
  }
  long long WidthOf(const AlternativeElement& k) {
    // With no branches the width is 0. Otherwise it is the least over the branches, starting from
    // the saturation value.
    if (k.alternatives.empty()) return 0;
    long long w = 1LL << 40;
    for (const Element* i : k.alternatives) w = std::min(w, MinWidth(i));
    return w;
  }
  // A counted repetition of "ab" {3} is at least 6 units wide.
  long long WidthOf(const RepeatElement& k) { return std::min(k.count * MinWidth(k.body), 1LL << 40); }
  long long WidthOf(const GreedyRepeatElement& k) { return std::min(k.min * MinWidth(k.body), 1LL << 40); }
  long long WidthOf(const LazyRepeatElement& k) { return std::min(k.min * MinWidth(k.body), 1LL << 40); }
  long long WidthOf(const PossessiveRepeatElement& k) { return std::min(k.min * MinWidth(k.body), 1LL << 40); }
  long long WidthOf(const IndependentElement& k) { return MinWidth(k.body); }
  long long WidthOf(const ConditionalElement& k) { return std::min(MinWidth(k.yes), MinWidth(k.no)); }
  template <typename K>
  long long WidthOf(const K&) {
    // These kinds consume nothing, or nothing the analysis can count on.
    return 0;  // anchors, markers, look-arounds, back-references, recursion
  }

  template <typename K>
  static constexpr bool HasBody() {
    return std::is_same_v<K, RepeatElement> || std::is_same_v<K, GreedyRepeatElement> ||
           std::is_same_v<K, LazyRepeatElement> || std::is_same_v<K, PossessiveRepeatElement> ||
           std::is_same_v<K, AssertElement> || std::is_same_v<K, IndependentElement>;
  }

  // ---- rows and notes

  // First of n new rows, or -1 past the pattern's cap.
  int TakeRows(long long n) {
    // Rows come as one contiguous block or not at all; no part of a block is ever granted.
    if (rows_ + n > kMaxMemoRows) {
      capped_ = true;
      return -1;
    }
    const int first = rows_;
    rows_ += static_cast<int>(n);
    return first;
  }

  void Note(int depth, const std::string& line) {
    // Indents two spaces per depth and does nothing when no notes were asked for.
    if (notes_) notes_->append(static_cast<size_t>(depth) * 2, ' ').append(line).append("\n");
  }

  static std::string Why(const Context& c) {
    if (c.laterReads) return "captures are read after it";
    return "what follows depends on the iteration's start or the repetition's history";
  }

  // A scope's inside: what follows ends with the scope.
  static Context Scope(const Context& c) { return Context{c.variants, true, true, false}; }

  // ---- the kinds

  void Visit(ListElement& k, const Context& c, int depth) {
    const int n = static_cast<int>(k.items.size());
    // A right-to-left list runs its items from the last, so item(i) is the i-th item in matching
    // order.
    auto item = [&](int i) { return k.items[k.rightToLeft ? n - 1 - i : i]; };
    std::vector<char> readsFrom(static_cast<size_t>(n) + 1, 0);
    // readsFrom[i] is true when item i or any item after it reads captures. With 3 items where
    // only item 0 is a back-reference, readsFrom is [1,0,0,0] and first is 1. If the last item
    // reads, every entry is true and first is n.
    for (int i = n - 1; i >= 0; --i) readsFrom[i] = readsFrom[i + 1] || Reads(item(i));
    const bool allLeaves = std::all_of(k.items.begin(), k.items.end(), [](const Element* i) { return IsLeaf(*i); });
    int first = 0;
    while (first < n && readsFrom[first]) ++first;
    int row = -1;
    if (allLeaves) {
      Note(depth, "List: no rows (one way only)");
    } else if (!c.exact || c.laterReads || first == n) {
      Note(depth, "List: no rows (" + (first == n && !c.laterReads && c.exact ? std::string("its items read captures") : Why(c)) + ")");
    } else {
      // A block of n rows per variant is taken even though only items first..n-1 use them. 3 items
      // under 2 variants take 6 rows.
      row = TakeRows(static_cast<long long>(n) * c.variants);
      if (row < 0) Note(depth, "List: no rows (the pattern's row cap)");
      else Note(depth, "List: items " + std::to_string(first) + ".." + std::to_string(n - 1) + " have rows, " + std::to_string(c.variants) + " variant(s)");
    }
    if (write_) {
      k.memoRow = row;
      k.memoFirstItem = first;
      k.memoVariants = c.variants;
    }
    for (int i = 0; i < n; ++i) {
      Context inner = c;
      // Each item's followers include the items after it in this list, on top of whatever follows
      // the list.
      inner.laterReads = c.laterReads || readsFrom[i + 1];
      Walk(*item(i), inner, depth + 1);
    }
  }

  // An alternative has no rows of its own; each branch is followed by what follows the
  // alternative.
  void Visit(AlternativeElement& k, const Context& c, int depth) {
    Note(depth, "Alt: its branches");
    for (Element* a : k.alternatives) Walk(*a, c, depth + 1);
  }

  void Visit(RepeatElement& k, const Context& c, int depth) {
    const bool bodyReads = Reads(k.body);
    // Each iteration is its own variant: 2 outer variants around {4} give 8. Past kMaxMemoVariants
    // the body is walked as inexact, so nothing inside it gets rows.
    const long long variants = static_cast<long long>(c.variants) * k.count;
    int row = -1;
    std::string line = "Repeat{" + std::to_string(k.count) + "}: ";
    if (IsLeaf(*k.body)) line += "no rows (one way only)";
    else if (!c.exact || c.laterReads || bodyReads) line += "no rows (" + (bodyReads ? std::string("its body reads captures") : Why(c)) + ")";
    else if (variants > kMaxMemoVariants) line += "no rows (too many iterations)";
    else {
      row = TakeRows(variants);
      line += row < 0 ? "no rows (the pattern's row cap)" : "iterations have rows";
    }
    Note(depth, line);
    Context inner{c.variants, false, false, c.laterReads || bodyReads};
    if (variants <= kMaxMemoVariants) {
      inner.variants = static_cast<int>(variants);
      inner.exact = c.exact;
      inner.movedExact = c.movedExact;
    }
    const int before = rows_;
    Walk(*k.body, inner, depth + 1);
    if (write_) {
      k.memoRow = row;
      k.memoVariants = c.variants;
      // A stride is stored only when the body took rows and the iterations really multiplied the
      // variants. {1} leaves the variants as they were, so its stride is 0.
      k.memoStride = rows_ != before && inner.variants != c.variants ? c.variants : 0;
    }
  }

  void Visit(LazyRepeatElement& k, const Context& c, int depth) {
    const bool bodyReads = Reads(k.body);
    const bool unbounded = IsUnboundedRepeat(k.min, k.extra);
    const bool bodyEmpty = MinWidth(k.body) == 0;
    int state = kMemoNoState;
    std::string line = "Lazy: ";
    // A bounded one needs a row per count of optional iterations.
    const long long stateVariants = static_cast<long long>(c.variants) * (unbounded ? 1LL : k.extra + 1LL);
    // The checks run in order: the variant cap, then captures, then whether every entry is exact,
    // then whether states past the iteration's start are. A body that may match empty cannot use
    // moved states.
    if (stateVariants > kMaxMemoVariants) line += "no state rows (too many iterations)";
    else if (c.laterReads || bodyReads) line += "no state rows (" + (bodyReads ? std::string("its body reads captures") : Why(c)) + ")";
    else if (c.exact) state = kMemoEveryState;
    else if (c.movedExact && !bodyEmpty) state = kMemoMovedState;
    else line += "no state rows (" + Why(c) + ")";
    int row = -1;
    if (state != kMemoNoState) {
      row = TakeRows(stateVariants);
      if (row < 0) {
        state = kMemoNoState;
        line += "no state rows (the pattern's row cap)";
      } else {
        line += std::string(state == kMemoEveryState ? "every state has a row" : "states past its start have rows") + (unbounded ? "" : ", one per count");
      }
    }
    const long long variants =
        static_cast<long long>(c.variants) * (k.min + (unbounded ? 1LL : static_cast<long long>(k.extra)));
    Context inner{c.variants, false, false, c.laterReads || bodyReads};
    if (variants <= kMaxMemoVariants) {
      inner.variants = static_cast<int>(variants);
      // Inside, entries stay exact only if the body always moves; past the start they are exact
      // whenever the outer context was.
      inner.exact = c.exact && !bodyEmpty;
      inner.movedExact = c.exact || c.movedExact;
    } else {
      line += "; body: too many iterations";
    }
    Note(depth, line);
    const int before = rows_;
    Walk(*k.body, inner, depth + 1);
    if (write_) {
      k.memoState = state;
      k.memoRow = row;
      // An unbounded lazy repetition has one state row per outer variant, so it has no per-count
      // stride.
      k.memoStateStride = unbounded ? 0 : c.variants;
      k.memoStride = rows_ != before && inner.variants != c.variants ? c.variants : 0;
    }
  }

  void Visit(GreedyRepeatElement& k, const Context& c, int depth) {
    // A leaf body is neither walked nor noted.
    if (IsLeaf(*k.body)) return;
    Note(depth, "Greedy: body has no rows (its reported ends depend on the ends it reported before)");
    // The body is walked as inexact, so none of its states get rows, but reads inside it still
    // count for its followers.
    Walk(*k.body, Context{c.variants, false, false, c.laterReads || Reads(k.body)}, depth + 1);
  }

  void Visit(PossessiveRepeatElement& k, const Context& c, int depth) {
    if (IsLeaf(*k.body)) return;
    Note(depth, "Possessive: body has no rows (it cuts its body's other ways)");
    Walk(*k.body, Context{c.variants, false, false, c.laterReads || Reads(k.body)}, depth + 1);
  }

  void Visit(AssertElement& k, const Context& c, int depth) {
    Note(depth, "Assert: a scope of its own");
    Walk(*k.body, Scope(c), depth + 1);
  }

  void Visit(IndependentElement& k, const Context& c, int depth) {
    Note(depth, "Atomic: a scope of its own");
    Walk(*k.body, Scope(c), depth + 1);
  }

  void Visit(ConditionalElement& k, const Context& c, int depth) {
    Note(depth, k.groupNumber >= 0 ? "Cond: reads group " + std::to_string(k.groupNumber)
                                   : std::string("Cond: its condition a scope of its own"));
    // A condition on a group number has no element to walk. A condition given as an element is its
    // own scope. Both branches share the outer context.
    if (k.groupNumber < 0 && k.condition) Walk(*k.condition, Scope(c), depth + 1);
    if (k.yes) Walk(*k.yes, c, depth + 1);
    if (k.no) Walk(*k.no, c, depth + 1);
  }

  // Any kind without its own Visit takes no rows and its insides are not walked.
  template <typename K>
  void Visit(K&, const Context&, int) {}  // leaves and recursion: no rows

  bool write_;
  std::string* notes_;
  int rows_ = 0;
  bool capped_ = false;
  std::unordered_map<const Element*, bool> reads_;
};

}  // namespace

int AnalyzeMemo(Element* root, bool hasRecursion) {
  // With recursion in the pattern nothing is walked or written, and the search needs no rows.
  if (!root || hasRecursion) return 0;
  Analysis analysis(true, nullptr);
  analysis.Walk(*root, Context(), 0);
  return analysis.rows();
}

std::string DescribeMemo(const CompiledPattern& compiled) {
  // This is the same walk with writing off, so the elements' fields are untouched. Unlike
  // AnalyzeMemo, it also refuses trees nested past kMostMemoNesting. Its output begins with the
  // row count.
  if (!compiled.root) return "no pattern\n";
  if (!compiled.recursions.empty()) return "no rows: recursion enters groups from elsewhere\n";
  if (compiled.deepestNesting > kMostMemoNesting) return "no rows: nested deeper than the analysis goes\n";
  std::string notes;
  Analysis analysis(false, &notes);
  analysis.Walk(*compiled.root, Context(), 0);
  return "rows " + std::to_string(analysis.rows()) + "\n" + notes;
}

}  // namespace engine
