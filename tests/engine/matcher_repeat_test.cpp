// Repetitions on hand-built trees: the order of the ends each kind reports,
// and whole searches for the cases where empty iterations and the greedy
// repetition's remembered ends decide the result.
#include <gtest/gtest.h>

#include "engine/flags.h"
#include "support/element_arena.h"

namespace engine::testing {
namespace {

// For each case, AllWays collects every end position the built tree yields from the start, in the
// order it yields them.
class RepeatWays : public ::testing::TestWithParam<WaysCase> {};

TEST_P(RepeatWays, EndsInOrderThenRestored) {
  const WaysCase& c = GetParam();
  ElementArena arena;
  Ways w = AllWays(c.tree(arena), c.subject, c.start, 3);
  EXPECT_EQ(w.ends, c.ends);
  // After the last way, the subject position and the matcher's stacks must be back as they were
  // before the first.
  EXPECT_TRUE(w.restored) << "position or stacks not put back after the last way";
}

// Because "ab" and "a" followed by "b" reach the same end, a repetition of this group can arrive
// at one end along different paths. This is what the tried-ends cases exercise.
Element* AbOrAOrB(ElementArena& a) {
  return a.Group(1, a.Alt({a.Str(u"ab"), a.Str(u"a"), a.Str(u"b")}));
}

// Star, Lazy and Possessive take a minimum and then the number of optional iterations beyond it,
// unbounded when omitted. So Star(x, 2, 1) means two to three iterations. Times takes a fixed
// count.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RepeatWays,
    ::testing::Values(
        WaysCase{"GreedyLongestFirst", [](ElementArena& a) { return a.Star(a.Str(u"a")); },
                 u"aaa", 0, {3, 2, 1, 0}},
        WaysCase{"GreedyUpperBound", [](ElementArena& a) { return a.Star(a.Str(u"a"), 0, 2); },
                 u"aaa", 0, {2, 1, 0}},
        WaysCase{"GreedyMinimumNotGivenBack",
                 [](ElementArena& a) { return a.Star(a.Str(u"a"), 2, 1); }, u"aaaa", 0, {3, 2}},
        WaysCase{"GreedyMinimumUnmet", [](ElementArena& a) { return a.Star(a.Str(u"a"), 2); },
                 u"a", 0, {}},
        WaysCase{"GreedyThenNextWayOfMandatoryPart",
                 [](ElementArena& a) {
                   // One or two iterations of a|b over "ab": two iterations end at 2, then one
                   // ends at 1. The mandatory iteration's other way, "b", fails at 0, so nothing
                   // more is yielded.
                   return a.Star(a.Alt({a.Str(u"a"), a.Str(u"b")}), 1, 1);
                 },
                 u"ab", 0, {2, 1}},
        WaysCase{"GreedyMandatoryPartBacktracks",
                 [](ElementArena& a) {
                   // Over "aaa": "aa","a" gives 3 and "aa" alone gives 2. Then the mandatory
                   // iteration switches to "a", giving "a","aa" at 3, "a","a" at 2 and "a" at 1.
                   // End 3 is reported twice because the mandatory part changed.
                   return a.Star(a.Alt({a.Str(u"aa"), a.Str(u"a")}), 1, 1);
                 },
                 u"aaa", 0, {3, 2, 3, 2, 1}},
        // "ab","b" ends at 3; after "a" the re-extension "b","b" would end at
        // 3 again, so the repetition reports "a" alone (1) instead.
        WaysCase{"GreedySkipsEndAlreadyReported",
                 [](ElementArena& a) { return a.Star(AbOrAOrB(a)); }, u"abb", 0, {3, 2, 1, 0}},
        // The other way of the only iteration is empty: the optional part
        // is given up without reporting zero iterations.
        WaysCase{"GreedyEmptyOtherWayGivesUp",
                 [](ElementArena& a) { return a.Star(a.Alt({a.Str(u"a"), a.Empty()})); }, u"ab",
                 0, {1}},
        WaysCase{"GreedyEmptyFirstWayReplaced",
                 [](ElementArena& a) { return a.Star(a.Alt({a.Empty(), a.Str(u"a")})); }, u"aa",
                 0, {2, 1, 0}},
        WaysCase{"GreedyOnlyEmptyIterationNotCounted",
                 [](ElementArena& a) { return a.Star(a.Star(a.Str(u"a"))); }, u"b", 0, {0}},
        WaysCase{"LazyFewestFirst", [](ElementArena& a) { return a.Lazy(a.Str(u"a")); }, u"aaa",
                 0, {0, 1, 2, 3}},
        WaysCase{"LazyBounded", [](ElementArena& a) { return a.Lazy(a.Str(u"a"), 2, 1); },
                 u"aaaa", 0, {2, 3}},
        WaysCase{"LazyRetriesNewestIteration",
                 [](ElementArena& a) {
                   // Over "abab": zero iterations give 0 and "a" gives 1. A second iteration fails
                   // at 1, so the newest iteration is retried as "ab" (2). Then a second iteration
                   // adds "a" (3), and that one is retried as "ab" (4).
                   return a.Lazy(a.Alt({a.Str(u"a"), a.Str(u"ab")}), 0, 2);
                 },
                 u"abab", 0, {0, 1, 2, 3, 4}},
        WaysCase{"LazySkipsEmptyIteration",
                 [](ElementArena& a) { return a.Lazy(a.Alt({a.Empty(), a.Str(u"a")})); }, u"aa",
                 0, {0, 1, 2}},
        WaysCase{"PossessiveOneWay", [](ElementArena& a) { return a.Possessive(a.Str(u"a")); },
                 u"aaa", 0, {3}},
        WaysCase{"PossessiveMinimumUnmet",
                 [](ElementArena& a) { return a.Possessive(a.Str(u"a"), 4); }, u"aaa", 0, {}},
        WaysCase{"FixedCountBacktracksBetweenIterations",
                 [](ElementArena& a) {
                   // "ab","ab" gives 4 and "ab","a" gives 3. Starting with "a" leaves 'b' at 1,
                   // where no second iteration can match.
                   return a.Times(a.Alt({a.Str(u"ab"), a.Str(u"a")}), 2);
                 },
                 u"abab", 0, {4, 3}},
        WaysCase{"FixedCountTooFew", [](ElementArena& a) { return a.Times(a.Str(u"a"), 2); },
                 u"ab", 0, {}}),
    CaseName<WaysCase>);

// Expected spans are start/end pairs for the whole match and each group up to maxGroup, with -1
// for an unset group. kNoMatch means no match anywhere.
class RepeatSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(RepeatSearch, FindsExpectedSpans) {
  const SearchCase& c = GetParam();
  ElementArena arena;
  EXPECT_EQ(Search(c.tree(arena), c.subject, c.start, c.flags, c.maxGroup), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, RepeatSearch,
    ::testing::Values(
        SearchCase{"LazyThenLiteral",  // a*?b
                   [](ElementArena& a) { return a.Seq({a.Lazy(a.Str(u"a")), a.Str(u"b")}); },
                   u"aaab", 0, 0, 0, {0, 4}},
        SearchCase{"FixedTwo", [](ElementArena& a) { return a.Times(a.Str(u"a"), 2); }, u"aaa",
                   0, 0, 0, {0, 2}},
        SearchCase{"LazyTwoToThree", [](ElementArena& a) { return a.Lazy(a.Str(u"a"), 2, 1); },
                   u"aaaa", 0, 0, 0, {0, 2}},
        SearchCase{"GreedyTwoToThree",
                   [](ElementArena& a) { return a.Star(a.Str(u"a"), 2, 1); }, u"aaaa", 0, 0, 0,
                   {0, 3}},
        SearchCase{"PossessiveKeepsAll",  // a*+a
                   [](ElementArena& a) {
                     // The possessive part takes all three a's and never gives one back, so the
                     // final "a" fails from every start.
                     return a.Seq({a.Possessive(a.Str(u"a")), a.Str(u"a")});
                   },
                   u"aaa", 0, 0, 0, kNoMatch},
        SearchCase{"PossessiveThenOther",  // a*+b
                   [](ElementArena& a) {
                     return a.Seq({a.Possessive(a.Str(u"a")), a.Str(u"b")});
                   },
                   u"aab", 0, 0, 0, {0, 3}},
        SearchCase{"PossessiveDropsCapturesWhenBacktracked",  // (?:(a)++x|a)
                   [](ElementArena& a) {
                     // The first branch captures "a" and then fails on 'x'. The match comes from
                     // the second branch, and group 1 must be unset rather than keep the abandoned
                     // (0,1).
                     return a.Alt({a.Seq({a.Possessive(a.Group(1, a.Str(u"a")), 1),
                                          a.Str(u"x")}),
                                   a.Str(u"a")});
                   },
                   u"aa", 0, 0, 1, {0, 1, -1, -1}},
        SearchCase{"NestedStarsTerminate",  // (a*)*
                   [](ElementArena& a) { return a.Star(a.Group(1, a.Star(a.Str(u"a")))); }, u"b",
                   0, 0, 1, {0, 0, -1, -1}},
        SearchCase{"EmptyBranchStarThenAb",  // (a|)*ab
                   [](ElementArena& a) {
                     // As in GreedyEmptyOtherWayGivesUp, after "a" the empty branch gives the
                     // repetition up without trying zero iterations. So "ab" never follows at 0,
                     // and no later start works either.
                     return a.Seq({a.Star(a.Group(1, a.Alt({a.Str(u"a"), a.Empty()}))),
                                   a.Str(u"ab")});
                   },
                   u"ab", 0, 0, 1, kNoMatch},
        SearchCase{"TriedEndsMoveTheMatch",  // (ab|a|b)*\1
                   [](ElementArena& a) { return a.Seq({a.Star(AbOrAOrB(a)), a.Ref(1)}); },
                   u"abb", 0, 0, 1, {1, 3, 1, 2}},
        // After "ba" the re-extension "b" ends at 3, reported before, so the
        // path "ba","ba","c" from 0 is never tried; the match begins at 2.
        SearchCase{"TriedEndsSkipThePathOfAnEarlierMatch",  // (?:a?b|ba)*c
                   [](ElementArena& a) {
                     return a.Seq({a.Star(a.Alt({a.Seq({a.Star(a.Str(u"a"), 0, 1), a.Str(u"b")}),
                                                 a.Str(u"ba")})),
                                   a.Str(u"c")});
                   },
                   u"babac", 0, 0, 0, {2, 5}},
        SearchCase{"GreedyGivesBackBeforeOptionalPossessive",  // c*(?:-)?+c
                   [](ElementArena& a) {
                     // c* first takes the 'c', the empty possessive option succeeds, and the final
                     // c fails. c* then gives the 'c' back: the possessive part is tried afresh
                     // from 0, and the final c matches, giving (0,1).
                     return a.Seq({a.Star(a.Str(u"c")), a.Possessive(a.Str(u"-"), 0, 1),
                                   a.Str(u"c")});
                   },
                   u"c", 0, 0, 0, {0, 1}},
        SearchCase{"EmptyFirstWayReplaced",  // (|a)*
                   [](ElementArena& a) {
                     // The empty first way is replaced by "a" on each iteration, so the group
                     // reports the last iteration, (1,2).
                     return a.Star(a.Group(1, a.Alt({a.Empty(), a.Str(u"a")})));
                   },
                   u"aa", 0, 0, 1, {0, 2, 1, 2}},
        SearchCase{"GroupReportsLastIteration",  // (a)*
                   [](ElementArena& a) { return a.Star(a.Group(1, a.Str(u"a"))); }, u"aa", 0, 0,
                   1, {0, 2, 1, 2}},
        SearchCase{"BacktrackedIterationDropsItsCapture",  // (a)*ab
                   [](ElementArena& a) {
                     // The star takes three a's, then gives one back so "ab" can match at 2. The
                     // capture returns to the second iteration, (1,2).
                     return a.Seq({a.Star(a.Group(1, a.Str(u"a"))), a.Str(u"ab")});
                   },
                   u"aaab", 0, 0, 1, {0, 4, 1, 2}},
        SearchCase{"RightToLeftGreedy",
                   [](ElementArena& a) {
                     // The trailing 1 arguments build right-to-left elements. The search starts at
                     // 3 and runs leftward: a* takes "aa" down to 1, then "x" matches at 0, giving
                     // (0,3).
                     return a.Seq({a.Str(u"x", 1), a.Star(a.Str(u"a", 1))}, 1);
                   },
                   u"xaab", 3, RIGHT_TO_LEFT, 0, {0, 3}}),
    CaseName<SearchCase>);

}  // namespace
}  // namespace engine::testing
