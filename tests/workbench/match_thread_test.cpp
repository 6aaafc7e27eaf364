// The match run off the window thread: stopping, throwing away, progress,
// closing, and the start with a runaway pattern saved.
#include <atomic>
#include <thread>

#include "workbench_fixture.h"

#include "engine/flags.h"
#include "workbench/engine_api.h"

namespace workbench::testing {
namespace {

// Backtracks for ever on a run of "a" with no "b": 2^40 ways to split 40 letters,
// none of them remembered by the failure memo, since the back-reference reads the group.
const char kRunaway[] = "(a+?)+?\\1b";
const std::string kForty(40, 'a');

class MatchThreadTest : public WorkbenchFixture {
 protected:
  // Waits until every worker has ended and been released by its posted event.
  bool AllWorkersReleased() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (MatchThreadsLeft() > 0 && std::chrono::steady_clock::now() < deadline) {
      if (kit::WaitForPostedEvent(50)) kit::DeliverPostedEvents();
    }
    return MatchThreadsLeft() == 0;
  }
  // Starts a run of the pattern over the subject and leaves it in flight.
  void StartRun(const std::string& pattern, const std::string& subject) {
    TypePattern("");  // so that the same texts again count as edits
    TypeSubject(subject);
    TypePattern(pattern);
    TickOnly();
    ASSERT_TRUE(MatchRunInFlight());
  }
};

// The engine's side of it: a search on a worker with the workbench's stack,
// stopped by another thread, says so and keeps the matches found before.
TEST_F(MatchThreadTest, ASearchStoppedFromAnotherThreadReturnsStopped) {
  struct Case {
    const char* name;
    std::string pattern;
    uint32_t flags;
    std::string subject;
    int start;
    bool someMatches;
  } cases[] = {
      {"runaway", kRunaway, 0, kForty, 0, false},
      {"many matches, then runaway", "a|(b+?)+?\\1c", 0, std::string(2000, 'a') + std::string(40, 'b'), 0, true},
      // Leftwards from the end.
      {"right to left", "b\\1(a+?)+?", engine::RIGHT_TO_LEFT, "c" + kForty, 41, false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct Run {
      Case* c = nullptr;
      engine::SearchControl control;
      engine::SearchResults results;
      bool stopped = false;
      std::atomic<bool> done{false};
    } run;
    run.c = &c;
    void* thread = platform::StartThread(
        [](void* p) {
          auto* r = static_cast<Run*>(p);
          auto regex = engine::Regex::Create();
          regex->SetSearchControl(&r->control);
          regex->Compile(r->c->pattern.c_str(), r->c->flags);
          r->results = regex->SearchAll(r->c->subject.c_str(), r->c->start);
          r->stopped = regex->Stopped();
          r->done = true;
        },
        &run, kMatchThreadStackBytes);
    ASSERT_NE(thread, nullptr);
    while (run.control.steps.load() < 1000000 && !run.done) std::this_thread::yield();
    run.control.stop = true;
    platform::JoinThread(thread);
    EXPECT_TRUE(run.stopped);
    EXPECT_EQ(!run.results.empty(), c.someMatches);
    EXPECT_EQ(run.results.size(), run.control.matches.load());
    for (const auto& r : run.results) EXPECT_EQ(r->GetMatchText(), "a");
  }
}

TEST_F(MatchThreadTest, EscInEitherBoxStopsTheRunAndTellsHowManyMatchesItHadFound) {
  Start();
  for (SkinHandle box : {controls.patternBox, controls.subjectBox}) {
    StartRun("a|(b+?)+?\\1c", std::string(300, 'a') + std::string(40, 'b'));
    // The progress shows when the worker is past the 300 easy matches.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (StatusNow().find("已找到 300 处") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      TickOnly();
    }
    ASSERT_NE(StatusNow().find("已找到 300 处"), std::string::npos) << StatusNow();
    ASSERT_TRUE(kit::PressEscape(box));
    Settle();
    EXPECT_EQ(StatusNow(), "匹配已停止，停止前找到 300 处匹配项：");
    EXPECT_EQ(RowCountNow(), 0);
    EXPECT_EQ(TimerPeriod(), 0);
    EXPECT_TRUE(AllWorkersReleased());
  }
  // With no run in flight Esc changes nothing.
  RunWith("a", "aa");
  ASSERT_TRUE(kit::PressEscape(controls.subjectBox));
  EXPECT_EQ(Status(), "找到 2 处匹配项：");
}

TEST_F(MatchThreadTest, ALongRunShowsItsProgressAndTheWindowTakesEditsMeanwhile) {
  Start();
  StartRun(kRunaway, kForty);
  EXPECT_EQ(StatusNow(), "正在匹配，请稍后...");
  EXPECT_EQ(TimerPeriod(), kProgressPeriodMs);
  std::this_thread::sleep_for(std::chrono::milliseconds(kProgressDelayMs + 100));
  TickOnly();
  std::string progress = StatusNow();
  EXPECT_EQ(progress.rfind("正在匹配，请稍后... 已找到 0 处，", 0), 0u) << progress;
  EXPECT_EQ(progress.find("，0 步"), std::string::npos) << progress;
  EXPECT_NE(progress.find(" 步"), std::string::npos) << progress;
  EXPECT_TRUE(MatchRunInFlight());  // never stopped for taking long

  // An edit meanwhile is taken at once: saved, the view reset, the runaway stopped.
  InsertIntoSubject(40, "b");
  EXPECT_EQ(ReadDataFile("source.dat"), kForty + "b");
  EXPECT_EQ(StatusNow(), "匹配文本：");
  EXPECT_EQ(TimerPeriod(), 1000);
  EXPECT_TRUE(AllWorkersReleased());
  Tick();
  EXPECT_EQ(Status(), "找到 1 处匹配项：");
}

TEST_F(MatchThreadTest, AStartWithARunawayPatternSavedShowsTheWindowAndTakesEdits) {
  WriteConfig("Pattern", kRunaway);
  WriteDataFile("source.dat", kForty);
  Start();
  EXPECT_TRUE(kit::IsShown(controls.subjectBox));
  TickOnly();
  ASSERT_TRUE(MatchRunInFlight());
  TypePattern("a{2}");
  EXPECT_EQ(ConfigValue("Pattern"), "a{2}");
  Tick();
  EXPECT_EQ(Status(), "找到 20 处匹配项：");
  EXPECT_TRUE(AllWorkersReleased());
}

TEST_F(MatchThreadTest, ClosingDuringARunStopsAndReleasesEveryWorker) {
  Start();
  StartRun(kRunaway, kForty);
  TypePattern(std::string(kRunaway) + "?");  // a second runaway; the first is thrown away
  TickOnly();
  ASSERT_TRUE(MatchRunInFlight());
  EXPECT_EQ(MatchThreadsLeft(), 2);
  ASSERT_TRUE(Click(controls.closeButton));
  EXPECT_TRUE(kit::IsClosed());
  EXPECT_EQ(MatchThreadsLeft(), 0);
  EXPECT_FALSE(MatchRunInFlight());
  EXPECT_EQ(ConfigValue("Pattern"), std::string(kRunaway) + "?");
  EXPECT_EQ(ReadDataFile("source.dat"), kForty);
}

TEST_F(MatchThreadTest, ProgramEndDuringARunReleasesEverything) {
  Start();
  StartRun(kRunaway, kForty);
  ExitCleanup();
  EXPECT_EQ(MatchThreadsLeft(), 0);
  InitGlobals();
  Start();  // a new life: the old run's event, should one come, finds nothing
  kit::DeliverPostedEvents();
  EXPECT_EQ(StatusNow(), "匹配文本：");
}

// An edit that leaves nothing to run stops a timer that an earlier edit armed.
TEST_F(MatchThreadTest, EditsThatLeaveNothingToRunStopTheTimer) {
  enum Way { kTypedAway, kClearButton, kSelectedAndDeleted, kSubjectTypedAway };
  struct Case {
    const char* name;
    Way way;
  } cases[] = {
      {"pattern typed away", kTypedAway},
      {"clear button", kClearButton},
      {"pattern selected and deleted", kSelectedAndDeleted},
      {"subject typed away", kSubjectTypedAway},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TypeSubject("abc");
    TypePattern("b");
    InsertIntoSubject(3, "b");
    ASSERT_EQ(TimerPeriod(), 1000);
    switch (c.way) {
      case kTypedAway: TypePattern(""); break;
      case kClearButton: ASSERT_TRUE(Click(controls.clearButton)); break;
      case kSelectedAndDeleted:
        kit::SelectText(controls.patternBox, 0, 100);
        platform::SendKey(0x2E, false);
        platform::SendKey(0x2E, true);
        break;
      case kSubjectTypedAway: TypeSubject(""); break;
    }
    EXPECT_EQ(TimerPeriod(), 0);
    Tick();
    EXPECT_EQ(Status(), "匹配文本：");
    EXPECT_EQ(RowCount(), 0);
  }
}

}  // namespace
}  // namespace workbench::testing
