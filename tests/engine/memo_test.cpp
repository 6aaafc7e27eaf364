// The failure memo: the runaway shapes end with their results, in a number of
// steps that grows linearly with the subject where the memo covers them; the
// build's analysis gives rows where they are exact and none where they are
// not; the table is freed with the search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "engine/compiled_pattern.h"
#include "engine/memo.h"
#include "support/match_walk.h"
#include "support/runaway_shapes.h"

namespace engine {
namespace {

std::unique_ptr<CompiledPattern> Build(const std::u16string& pattern, uint32_t flags) {
  return CompiledPattern::Build(pattern.data(), static_cast<int>(pattern.size()), flags);
}

struct SearchRun {
  int matches = 0;
  uint64_t steps = 0;
  bool aborted = false;
  size_t memoBytes = 0;
};

// Collects matches as SearchAll does, counting the steps.
SearchRun Search(const CompiledPattern& compiled, const std::u16string& subject, MemoMode mode) {
  MatchContext ctx;
  ctx.memoMode = mode;
  SearchControl control;
  ctx.control = &control;
  const bool rtl = (compiled.flags & RIGHT_TO_LEFT) != 0;
  const int length = static_cast<int>(subject.size());
  int start = rtl ? length : 0;
  SearchRun run;
  for (;;) {
    const MatchResult& r = compiled.MatchIn(ctx, subject.data(), length, start);
    run.memoBytes = std::max(run.memoBytes, ctx.memoBytes);
    EXPECT_EQ(ctx.memoTable, nullptr) << "the table outlived its search";
    if (ctx.halt == Halt::kAborted) run.aborted = true;
    if (r.empty()) break;
    ++run.matches;
    start = NextWalkStart(r, start, rtl);
    if (WalkEnded(start, length)) break;
  }
  run.steps = control.steps.load();
  return run;
}

class RunawayTable : public ::testing::TestWithParam<RunawayShape> {};

// Where plain backtracking still ends (a short subject), the memo, on from
// the first step, gives the same result, which is the table's.
TEST_P(RunawayTable, ShortSubjectSameResultWithAndWithoutMemo) {
  const RunawayShape& shape = GetParam();
  auto compiled = Build(shape.pattern, shape.flags);
  ASSERT_NE(compiled, nullptr);
  const std::u16string subject = RunawaySubject(shape, 14);
  const SearchRun plain = Search(*compiled, subject, MemoMode::kOff);
  const SearchRun memo = Search(*compiled, subject, MemoMode::kFromStart);
  EXPECT_FALSE(plain.aborted);
  EXPECT_EQ(plain.matches, shape.matches);
  EXPECT_EQ(memo.matches, shape.matches);
}

// A covered shape ends on a long subject, with the table's result, and twice
// the subject takes at most about twice the steps (the fixed budget before
// the memo turns on is the same for both).
TEST_P(RunawayTable, CoveredShapesEndInLinearSteps) {
  const RunawayShape& shape = GetParam();
  auto compiled = Build(shape.pattern, shape.flags);
  ASSERT_NE(compiled, nullptr);
  if (!shape.covered) {
    SUCCEED() << "not covered: " << shape.why;
    return;
  }
  EXPECT_GT(compiled->memoRows, 0) << DescribeMemo(*compiled);
  const SearchRun small = Search(*compiled, RunawaySubject(shape, 3000), MemoMode::kAfterBudget);
  const SearchRun large = Search(*compiled, RunawaySubject(shape, 6000), MemoMode::kAfterBudget);
  EXPECT_FALSE(small.aborted);
  EXPECT_FALSE(large.aborted);
  EXPECT_EQ(small.matches, shape.matches);
  EXPECT_EQ(large.matches, shape.matches);
  EXPECT_GT(small.memoBytes, 0u) << "the memo never turned on";
  EXPECT_LT(static_cast<double>(large.steps), 2.5 * static_cast<double>(small.steps))
      << small.steps << " then " << large.steps << " steps\n" << DescribeMemo(*compiled);
}

INSTANTIATE_TEST_SUITE_P(Memo, RunawayTable, ::testing::ValuesIn(RunawayShapes()),
                         [](const auto& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name + "_" + std::to_string(info.index);
                         });

// The analysis: which states have rows, and why the others have none.
struct AnalysisCase {
  const char16_t* pattern;
  uint32_t flags;
  bool rows;
  const char* says;  // a line the dump must hold
};

class MemoAnalysis : public ::testing::TestWithParam<AnalysisCase> {};

TEST_P(MemoAnalysis, RowsWhereExact) {
  const AnalysisCase& c = GetParam();
  auto compiled = Build(c.pattern, c.flags);
  ASSERT_NE(compiled, nullptr);
  const std::string dump = DescribeMemo(*compiled);
  EXPECT_EQ(compiled->memoRows > 0, c.rows) << dump;
  EXPECT_NE(dump.find(c.says), std::string::npos) << dump;
}

INSTANTIATE_TEST_SUITE_P(
    Memo, MemoAnalysis,
    ::testing::Values(
        AnalysisCase{u"(a+?)+?b", 0, true, "Lazy: every state has a row"},
        // Inside a body that may match empty, only states past its start.
        AnalysisCase{u"(?:a*?)*?b", 0, true, "Lazy: states past its start have rows"},
        AnalysisCase{u"(?:a|b){1,3}?c", 0, true, "one per count"},
        AnalysisCase{u"(a?){30}a{30}", 0, true, "Repeat{30}: iterations have rows"},
        AnalysisCase{u"(?:(?:ab|a)+?){300}c", 0, true, "Repeat{300}: no rows (too many iterations)"},
        AnalysisCase{u"(a|ab)*c", 0, true, "Greedy: body has no rows"},
        AnalysisCase{u"(?:a|ab)++c", 0, true, "Possessive: body has no rows"},
        AnalysisCase{u"(a+?)+?\\1", 0, false, "captures are read after it"},
        AnalysisCase{u"(a)(?(1)(?:b+?)+?c|d)", 0, true, "Lazy: every state has a row"},
        AnalysisCase{u"(?:(a)|b)(?:c+?)+?(?(1)d)", 0, false, "captures are read after it"},
        AnalysisCase{u"(a+?)+?(?R)?", 0, false, "recursion"},
        // A look-around is a scope of its own, even inside a greedy body.
        AnalysisCase{u"(?:x(?=(?:a+?)+?b))*", 0, true, "Assert: a scope of its own"},
        AnalysisCase{u"abc", 0, false, "rows 0"}));

// The table is the search's: made on the first need, one bit per row and
// position at most, gone after it; everyday searches never make one.
TEST(MemoTable, MadeOnlyPastTheBudgetAndAtMostABitPerRowAndPosition) {
  auto compiled = Build(u"(a+?)+?b", 0);
  ASSERT_NE(compiled, nullptr);
  const std::u16string quick = u"aaab";
  EXPECT_EQ(Search(*compiled, quick, MemoMode::kAfterBudget).memoBytes, 0u);
  const std::u16string runaway(5000, u'a');
  const SearchRun run = Search(*compiled, runaway, MemoMode::kAfterBudget);
  EXPECT_GT(run.memoBytes, 0u);
  EXPECT_LE(run.memoBytes, static_cast<size_t>(compiled->memoRows) * ((runaway.size() + 1 + 63) / 64) * 8);
  EXPECT_EQ(Search(*compiled, std::u16string(12, u'a'), MemoMode::kOff).memoBytes, 0u);
}

}  // namespace
}  // namespace engine
