// Failure memoization: which states of the matcher may be remembered as
// failing, so that a runaway search skips what it has already tried.
//
// This file's entry points are AnalyzeMemo (the build calls it once the tree
// is final) and DescribeMemo (a dump for tests and benchmarks); the table
// itself is MemoTable in match_context.h.
//
// The model. A memo row names a state of the matcher: "list L, from item i
// on", "counted repetition R, from iteration i on", "lazy repetition R, done
// iterating here". A bit (row, position) is set when that state, entered at
// that position, has failed with everything that may follow it, and a later
// entry of the same state at the same position then fails at once. That is
// exact only where what follows is the same on every entry: it must not
// depend on
//   - captures: nothing after the state (nor inside it) reads them, so no
//     back-reference or group condition there, and no recursion in the
//     pattern at all (a group entered from elsewhere, with its own budget);
//   - which iteration of a counted repetition runs: the variant, a mixed-
//     radix number of the iterations of the counted repetitions around the
//     state, is part of the row (MatchContext::memoVariant);
//   - the history of a greedy repetition: its reported-ends rule makes the
//     ends it offers depend on those it offered before, so nothing inside
//     its body has rows (nor inside a possessive one, which cuts its body);
//   - where the current iteration of a lazy repetition began, which decides
//     whether an iteration that ends there counts: inside a body that may
//     match empty only states strictly past that start have rows.
// Look-arounds, atomic groups and conditions are scopes of their own: what
// follows a state inside them ends with them, so their insides have rows
// wherever they are.
//
// A search turns the memo on only after a step budget proportional to the
// subject (everyday searches never pay for it), and frees it at its end.
#pragma once

#include <string>

namespace engine {

class Element;
class CompiledPattern;

// Variants of one state beyond which its insides get no rows.
constexpr int kMaxMemoVariants = 256;
// Rows of one pattern.
constexpr int kMaxMemoRows = 1 << 16;
// Bytes of one search's table, beyond which no more rows are made.
constexpr size_t kMemoByteCap = sizeof(void*) >= 8 ? size_t{64} << 20 : size_t{32} << 20;

// Sets the memo fields of the elements under root and returns the rows the
// pattern needs (0: none, a search runs as without memo).
// Patterns nested deeper than this get no rows (the analysis recurses per level).
constexpr int kMostMemoNesting = 256;
int AnalyzeMemo(Element* root, bool hasRecursion);

// One line per composite element, indented by depth, saying which of its
// states have rows and why the others do not.
std::string DescribeMemo(const CompiledPattern& compiled);

}  // namespace engine
