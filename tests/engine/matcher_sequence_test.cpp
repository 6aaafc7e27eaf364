// Literal runs, sequences, alternatives, anchors, "\G" and the search driver,
// on hand-built trees.
#include <gtest/gtest.h>

#include "engine/flags.h"
#include "support/element_arena.h"

namespace engine::testing {
namespace {

class SequenceSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SequenceSearch, FindsExpectedSpans) {
  const SearchCase& c = GetParam();
  // The arena owns every element the case's builder makes, so the tree stays valid for the Search
  // call below and is released when the test ends.
  ElementArena arena;
  EXPECT_EQ(Search(c.tree(arena), c.subject, c.start, c.flags, c.maxGroup), c.expected);
}

// Start positions are clamped before the search. Right to left, the case on "abxab" from 4 gives
// {0,2}: a match ending at 4 would be "xa" and one ending at 3 would be "bx", so only [0,2) fits,
// and the "ab" at [3,5) ends past the start.
INSTANTIATE_TEST_SUITE_P(
    Driver, SequenceSearch,
    ::testing::Values(
        SearchCase{"EmptySubjectTriesZeroOnly",
                   [](ElementArena& a) { return a.Star(a.Str(u"x")); }, u"", 0, 0, 0, {0, 0}},
        SearchCase{"NegativeStartBecomesZero", [](ElementArena& a) { return a.Str(u"a"); },
                   u"ab", -5, 0, 0, {0, 1}},
        SearchCase{"StartBeyondLengthFindsNothing",
                   [](ElementArena& a) { return a.Empty(); }, u"ab", 3, 0, 0, kNoMatch},
        SearchCase{"StartAtLengthTriesTheEnd", [](ElementArena& a) { return a.Empty(); },
                   u"ab", 2, 0, 0, {2, 2}},
        SearchCase{"RightToLeftStartBeyondLengthStartsAtLength",
                   [](ElementArena& a) { return a.Str(u"b", 1); }, u"ab", 7, RIGHT_TO_LEFT, 0,
                   {1, 2}},
        SearchCase{"RightToLeftNegativeStartStartsAtLength",
                   [](ElementArena& a) { return a.Str(u"a", 1); }, u"aba", -1, RIGHT_TO_LEFT,
                   0, {2, 3}},
        SearchCase{"RightToLeftFromZeroTriesZeroOnly",
                   [](ElementArena& a) { return a.Str(u"a", 1); }, u"a", 0, RIGHT_TO_LEFT, 0,
                   kNoMatch},
        SearchCase{"RightToLeftSearchesTowardsZero",
                   [](ElementArena& a) { return a.Str(u"ab", 1); }, u"abxab", 4,
                   RIGHT_TO_LEFT, 0, {0, 2}},
        SearchCase{"FirstWayNotLongest",
                   [](ElementArena& a) { return a.Alt({a.Str(u"a"), a.Str(u"ab")}); }, u"ab",
                   0, 0, 0, {0, 1}},
        SearchCase{"LeftmostStartWins", [](ElementArena& a) { return a.Str(u"b"); }, u"abcb",
                   0, 0, 0, {1, 2}},
        SearchCase{"UntouchedGroupAfterUsedOne",
                   [](ElementArena& a) {
                     // The expected spans are pairs for groups 0 to 3: the whole match [0,2),
                     // group 1 [0,1), group 2 left at -1,-1 because its branch failed, and group 3
                     // [1,2).
                     return a.Seq({a.Group(1, a.Str(u"a")),
                                   a.Alt({a.Group(2, a.Str(u"x")), a.Group(3, a.Str(u"b"))})});
                   },
                   u"ab", 0, 0, 3, {0, 2, 0, 1, -1, -1, 1, 2}}),
    CaseName<SearchCase>);

INSTANTIATE_TEST_SUITE_P(
    Literals, SequenceSearch,
    ::testing::Values(
        SearchCase{"FromInside", [](ElementArena& a) { return a.Str(u"abc"); }, u"xabcx", 1,
                   0, 0, {1, 4}},
        SearchCase{"PastTheMatch", [](ElementArena& a) { return a.Str(u"abc"); }, u"xabcx", 2,
                   0, 0, kNoMatch},
        SearchCase{"NotPastTheEnd", [](ElementArena& a) { return a.Str(u"ab"); }, u"xa", 1, 0,
                   0, kNoMatch},
        SearchCase{"IgnoreCaseMixed", [](ElementArena& a) { return a.Str(u"aB", 0, 1); },
                   u"xAb", 0, 0, 0, {1, 3}},
        SearchCase{"IgnoreCaseUpper", [](ElementArena& a) { return a.Str(u"aB", 0, 1); }, u"AB",
                   0, 0, 0, {0, 2}},
        SearchCase{"IgnoreCaseOnlyAscii", [](ElementArena& a) { return a.Str(u"ä", 0, 1); },
                   u"Ä", 0, 0, 0, kNoMatch},
        SearchCase{"IgnoreCaseNotPunctuation",
                   [](ElementArena& a) { return a.Str(u"[", 0, 1); }, u"{", 0, 0, 0,
                   kNoMatch},
        SearchCase{"RightToLeftNaturalOrder", [](ElementArena& a) { return a.Str(u"ab", 1); },
                   u"xab", 3, RIGHT_TO_LEFT, 0, {1, 3}},
        SearchCase{"RightToLeftList",
                   [](ElementArena& a) { return a.Seq({a.Str(u"a", 1), a.Str(u"b", 1)}, 1); },
                   u"abba", 4, RIGHT_TO_LEFT, 0, {0, 2}},
        SearchCase{"ListBacktracksIntoEarlierItem",
                   [](ElementArena& a) {
                     // The first branch "a" ends at 1, where "c" meets 'b' and fails, so the list
                     // backtracks into the second branch "ab" and then matches "c", giving [0,3).
                     return a.Seq({a.Alt({a.Str(u"a"), a.Str(u"ab")}), a.Str(u"c")});
                   },
                   u"abc", 0, 0, 0, {0, 3}},
        SearchCase{"EmptyListMatchesEmpty", [](ElementArena& a) { return a.Seq({}); }, u"x",
                   0, 0, 0, {0, 0}},
        SearchCase{"EmptyAlternativeBranch",
                   [](ElementArena& a) { return a.Alt({a.Str(u"a"), a.Empty()}); }, u"b", 0, 0,
                   0, {0, 0}},
        SearchCase{"NoAlternativesMatchEmpty", [](ElementArena& a) { return a.Alt({}); },
                   u"b", 0, 0, 0, {0, 0}}),
    CaseName<SearchCase>);

TEST(SearchDriver, AbsentRootFindsNothing) {
  // With no root, the search must return an empty result whether or not the subject is empty.
  for (const std::u16string& subject : {std::u16string(), std::u16string(u"abc")})
    EXPECT_TRUE(RunMatchAt({}, subject.data(),
                           static_cast<int>(subject.size()), 0)
                    .empty());
}

TEST(SearchDriver, ResultHasRoomForEveryGroup) {
  ElementArena arena;
  const std::u16string subject = u"a";
  MatchResult r = RunMatchAt({arena.Group(1, arena.Str(u"a")), 0, 3}, subject.data(), 1, 0);
  // Groups 2 and 3 never take part but still get -1,-1 slots, so the result is sized by the
  // highest group number asked for, not by the groups that matched.
  EXPECT_EQ(r, (MatchResult{1, 3, 0, 1, 0, 1, -1, -1, -1, -1}));
}

TEST(SearchDriver, RightToLeftSpansReadLeftToRight) {
  ElementArena arena;
  Element* root = arena.Group(1, arena.Str(u"ab", 1), 1);
  // The match runs right to left, yet group 0 and group 1 are both reported as [1,3), with the
  // start before the end.
  EXPECT_EQ(Search(root, u"xab", 3, RIGHT_TO_LEFT, 1), (Spans{1, 3, 1, 3}));
}

// ---- anchors: positions where each boundary holds

struct BoundaryCase {
  const char* name;
  int kind;
  int positive;
  std::u16string subject;
  std::vector<int> holdsAt;
};

class BoundaryPositions : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(BoundaryPositions, HoldExactlyAt) {
  const BoundaryCase& c = GetParam();
  BoundaryElement b(c.kind, c.positive);
  std::vector<int> found;
  // The loop includes the position equal to the length, because anchors such as text end and word
  // boundary can hold there.
  for (int p = 0; p <= static_cast<int>(c.subject.size()); ++p) {
    Ways w = AllWays(&b, c.subject, p);
    if (!w.ends.empty()) {
      // An anchor consumes nothing, so when it holds, its only way must end where it began.
      EXPECT_EQ(w.ends, std::vector<int>{p}) << "consumed at " << p;
      found.push_back(p);
    }
    // Every way has been tried at this point, and whatever the element changed must be undone,
    // including at positions where it failed.
    EXPECT_TRUE(w.restored);
  }
  EXPECT_EQ(found, c.holdsAt);
}

// In "a b" a word boundary holds at all four positions, at each change between word and non-word
// units. On the empty subject none holds, so the negated form holds at 0. The case ending in
// "\r\n" also holds before the CR, before the final LF and at the end.
INSTANTIATE_TEST_SUITE_P(
    Anchors, BoundaryPositions,
    ::testing::Values(
        BoundaryCase{"TextStart", kTextStart, 1, u"ab", {0}},
        BoundaryCase{"TextEnd", kTextEnd, 1, u"ab\r\n", {4}},
        BoundaryCase{"TextEndBeforeFinalCrLf", kTextEndOrFinalLf, 1, u"ab\r\n", {2, 3, 4}},
        BoundaryCase{"TextEndBeforeFinalLf", kTextEndOrFinalLf, 1, u"a\nb\n", {3, 4}},
        BoundaryCase{"LineStartCrLfIsOneBreak", kLineStart, 1, u"a\r\nb", {0, 3}},
        BoundaryCase{"LineStartLoneCr", kLineStart, 1, u"a\rb", {0, 2}},
        BoundaryCase{"LineStartLoneLf", kLineStart, 1, u"a\nb", {0, 2}},
        BoundaryCase{"LineEndCrLfIsOneBreak", kLineEnd, 1, u"a\r\nb", {1, 4}},
        BoundaryCase{"LineEndLoneLf", kLineEnd, 1, u"a\nb", {1, 3}},
        BoundaryCase{"WordBoundary", kWordBoundary, 1, u"a b", {0, 1, 2, 3}},
        BoundaryCase{"NotWordBoundary", kWordBoundary, 0, u"a b", {}},
        BoundaryCase{"WordBoundaryEmptySubject", kWordBoundary, 1, u"", {}},
        BoundaryCase{"NotWordBoundaryEmptySubject", kWordBoundary, 0, u"", {0}},
        BoundaryCase{"WordUnitsAreAsciiOnly", kWordBoundary, 1, u"aé", {0, 1}},
        BoundaryCase{"NonAsciiLetterHasNoBoundary", kWordBoundary, 1, u"é", {}},
        BoundaryCase{"UnderscoreAndDigitsAreWordUnits", kWordBoundary, 1, u"_9-", {0, 2}}),
    [](const ::testing::TestParamInfo<BoundaryCase>& info) { return std::string(info.param.name); });

TEST(SearchStart, HoldsOnlyWhereTheSearchBegan) {
  ElementArena arena;
  Element* root = arena.Seq({arena.Make<SearchStartElement>(), arena.Str(u"a")});
  // Searching from 1, the anchor holds at 1 and "a" matches [1,2).
  EXPECT_EQ(Search(root, u"aaa", 1), (Spans{1, 2}));
  // At 0 the 'b' fails. The driver then tries 1, but the anchor still marks 0, so no position
  // matches.
  EXPECT_EQ(Search(root, u"baa", 0), kNoMatch);  // does not follow the attempts
}

// ---- the order in which composite elements offer their ways

TEST(AlternativeWays, EachBranchInOrderThenRestored) {
  ElementArena arena;
  Element* alt = arena.Alt({arena.Str(u"a"), arena.Empty(), arena.Str(u"ab")});
  Ways w = AllWays(alt, u"ab", 0);
  // Each branch is offered in the order written: "a" ends at 1, the empty branch at 0, and "ab" at
  // 2. The longest branch gets no priority.
  EXPECT_EQ(w.ends, (std::vector<int>{1, 0, 2}));
  EXPECT_TRUE(w.restored);
}

TEST(ListWays, LastItemVariesFastest) {
  ElementArena arena;
  Element* list = arena.Seq({arena.Alt({arena.Str(u"a"), arena.Str(u"aa")}),
                             arena.Alt({arena.Empty(), arena.Str(u"a")})});
  Ways w = AllWays(list, u"aaa", 0);
  // The first item's "a" (end 1) is paired with the second item's empty (1) and then its "a" (2),
  // before the first item moves on to "aa": empty gives 2 and "a" gives 3.
  EXPECT_EQ(w.ends, (std::vector<int>{1, 2, 2, 3}));
  EXPECT_TRUE(w.restored);
}

}  // namespace
}  // namespace engine::testing
