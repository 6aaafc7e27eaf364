// A search that another thread stops or watches: a stopped SearchAll says so
// and keeps exactly the matches found before the stop; one that runs to the
// end is the same as without a control, and its counters tell what it did.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/flags.h"
#include "support/match_spans.h"
#include "vintrel/vintrel.h"

namespace engine {
namespace {

std::u16string Repeat(const char16_t* unit, int n) {
  std::u16string s;
  for (int i = 0; i < n; ++i) s += unit;
  return s;
}

// Stops the search once it has `matches` matches and then `steps` steps, so
// the stop lands inside the backtracking that follows them. Gives up waiting
// (and stops anyway) after a minute; Join then says it saw no such progress.
class Watcher {
 public:
  Watcher(SearchControl& control, uint64_t matches, uint64_t steps)
      : thread_([this, &control, matches, steps] {
          const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
          while (std::chrono::steady_clock::now() < deadline) {
            if (control.matches.load() >= matches && control.steps.load() >= steps) {
              sawProgress_ = true;
              break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
          control.stop.store(true);
        }) {}
  ~Watcher() {
    if (thread_.joinable()) thread_.join();
  }
  bool Join() {
    thread_.join();
    return sawProgress_;
  }

 private:
  bool sawProgress_ = false;
  std::thread thread_;
};

struct StopCase {
  const char* name;
  const char16_t* pattern;
  uint32_t flags;
  std::u16string subject;
  int start;
  int matchesBeforeStop;  // found before the search runs away
};

class StoppedFromAnotherThread : public ::testing::TestWithParam<StopCase> {};

TEST_P(StoppedFromAnotherThread, ReturnsStoppedWithTheMatchesBefore) {
  const StopCase& c = GetParam();
  auto regex = Regex::Create();
  ASSERT_EQ(regex->CompileUtf16(c.pattern, c.flags), 1);
  SearchControl control;
  regex->SetSearchControl(&control);
  Watcher watcher(control, c.matchesBeforeStop, 1000000);
  SearchResults results = regex->SearchAllUtf16(c.subject, c.start);
  EXPECT_TRUE(watcher.Join()) << "the counters did not move";
  EXPECT_TRUE(regex->Stopped());
  EXPECT_FALSE(regex->Aborted());
  Spans expected;
  for (int i = 0; i < c.matchesBeforeStop; ++i) expected.emplace_back(i, i + 1);
  EXPECT_EQ(MatchSpans(results), expected);
  EXPECT_EQ(control.matches.load(), static_cast<uint64_t>(c.matchesBeforeStop));
  EXPECT_GE(control.steps.load(), 1000000u);
}

INSTANTIATE_TEST_SUITE_P(
    SearchControl, StoppedFromAnotherThread,
    // Runaways that the failure memo cannot cover: the back-reference after
    // the repetition reads the group, so no state of it may be remembered.
    ::testing::Values(
        StopCase{"Runaway", u"(a+?)+?b\\1", 0, Repeat(u"a", 40), 0, 0},
        // 200 quick matches, then a search that never ends.
        StopCase{"ManyMatchesThenRunaway", u"m|(a+?)+?b\\1", 0, Repeat(u"m", 200) + Repeat(u"a", 40),
                 0, 200},
        // Leftwards from the end, each start trying every split of the "a"s.
        StopCase{"RightToLeft", u"\\1b(a+?)+?", RIGHT_TO_LEFT, Repeat(u"a", 40), 40, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Every span of every group, so that a difference anywhere shows.
std::vector<int> AllSpans(const SearchResults& results) {
  std::vector<int> all;
  for (const auto& r : results)
    for (int n = 0; n <= r->GetGroupCount(); ++n) {
      all.push_back(r->GetGroupStart(n));
      all.push_back(r->GetGroupEnd(n));
    }
  return all;
}

struct RunCase {
  const char* name;
  const char16_t* pattern;
  uint32_t flags;
  std::u16string subject;
  int start;
  size_t matches;
};

class CompletedWithControl : public ::testing::TestWithParam<RunCase> {};

TEST_P(CompletedWithControl, SameResultsAndCountersTellWhatItDid) {
  const RunCase& c = GetParam();
  auto plain = Regex::Create();
  auto watched = Regex::Create();
  ASSERT_EQ(plain->CompileUtf16(c.pattern, c.flags), 1);
  ASSERT_EQ(watched->CompileUtf16(c.pattern, c.flags), 1);
  SearchControl control;
  control.steps = 12345;  // left over from an earlier search
  control.matches = 678;
  watched->SetSearchControl(&control);
  const SearchResults expected = plain->SearchAllUtf16(c.subject, c.start);
  const SearchResults results = watched->SearchAllUtf16(c.subject, c.start);
  EXPECT_EQ(expected.size(), c.matches);
  EXPECT_EQ(AllSpans(results), AllSpans(expected));
  EXPECT_FALSE(watched->Stopped());
  EXPECT_EQ(control.matches.load(), results.size());
  EXPECT_GE(control.steps.load(), 1u);
  EXPECT_LT(control.steps.load(), 12345u + c.subject.size() * 100);
}

INSTANTIATE_TEST_SUITE_P(
    SearchControl, CompletedWithControl,
    ::testing::Values(
        RunCase{"Words", u"(\\w)(\\w*)", 0, u"ab cd  e", 0, 3},
        RunCase{"NoMatch", u"a+z", 0, Repeat(u"ab", 1000), 0, 0},
        // Longer than one stretch of the start-position scan, twice.
        RunCase{"FarApart", u"ab", 0, Repeat(u"x", 150000) + u"ab" + Repeat(u"x", 150000) + u"ab", 0,
                2},
        RunCase{"Backtracking", u"(a+)+b", 0, Repeat(u"a", 18) + u"b" + Repeat(u"a", 18), 0, 1},
        RunCase{"CaseInsensitive", u"ab", IGNORE_CASE, u"AbaBxab", 0, 3},
        RunCase{"RightToLeft", u"\\d+", RIGHT_TO_LEFT, u"12 34", 5, 1},
        RunCase{"SearchStart", u"\\Ga", 0, u"aaab", 0, 3},
        RunCase{"LookBehind", u"(?<=a)b", 0, u"ab bb ab", 0, 2},
        RunCase{"Anchored", u"^a", 0, u"aaa", 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SearchControl, StopSetBeforeTheSearchStopsItAtOnceUntilCleared) {
  auto regex = Regex::Create();
  ASSERT_EQ(regex->CompileUtf16(u"a"), 1);
  SearchControl control;
  control.stop = true;
  regex->SetSearchControl(&control);
  EXPECT_TRUE(regex->SearchAllUtf16(u"aaa").empty());
  EXPECT_TRUE(regex->Stopped());
  control.stop = false;
  EXPECT_EQ(regex->SearchAllUtf16(u"aaa").size(), 3u);
  EXPECT_FALSE(regex->Stopped());
  regex->SetSearchControl(nullptr);
  control.stop = true;
  EXPECT_EQ(regex->SearchAllUtf16(u"aaa").size(), 3u);
  EXPECT_FALSE(regex->Stopped());
}

// The same bound on every run: a runaway ends as if stopped, keeping the
// matches before it, soon after the limit; a search within it is untouched.
TEST(SearchControl, StepLimitStopsOnlyTheSearchesThatPassIt) {
  auto regex = Regex::Create();
  // A back-reference keeps the failure memo from ending the runaway.
  ASSERT_EQ(regex->CompileUtf16(u"m|(a+?)+?\\1b"), 1);
  SearchControl control;
  control.stepLimit = 100000;
  regex->SetSearchControl(&control);
  EXPECT_EQ(regex->SearchAllUtf16(u"mm" + Repeat(u"a", 40)).size(), 2u);
  EXPECT_TRUE(regex->Stopped());
  EXPECT_GT(control.steps.load(), 100000u);
  EXPECT_LE(control.steps.load(), 100000u + 2 * kControlPollSteps);
  EXPECT_EQ(regex->SearchAllUtf16(u"mm" + Repeat(u"a", 4)).size(), 2u);
  EXPECT_FALSE(regex->Stopped());
}

}  // namespace
}  // namespace engine
