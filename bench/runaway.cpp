// The runaway shapes (tests/engine/support/runaway_shapes.h) with and without
// the failure memo: for each, the time of a SearchAll-style run over its
// near-miss subject of 50, 10,000, 100,000 and 1,000,000 units with the memo
// as programs have it (on after its budget), the growth per tenfold length,
// the memo's bytes, and the time without memo at 50 and 100,000 units. A run
// that takes longer than the cap is stopped and shown as "> cap".
//   <build>/bench/runaway [CAP_SECONDS] [--all]
// Without --all only the covered shapes run over the long subjects.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "engine/compiled_pattern.h"
#include "engine/memo.h"
#include "tests/engine/support/match_walk.h"
#include "tests/engine/support/runaway_shapes.h"

namespace {

using engine::CompiledPattern;
using engine::MemoMode;

// One timed run: its wall time in milliseconds, whether the watchdog stopped it, how many matches
// it collected before ending, and the largest memo size the context reported after any single
// MatchIn call.
struct Timing {
  double ms = 0;
  bool capped = false;
  int matches = 0;
  size_t memoBytes = 0;
};

// Stops the search through its control once the cap has passed.
class Watchdog {
 public:
  // The thread starts in the constructor and waits on done_cv_ for up to `seconds`; only when that
  // wait times out without done_ set does it raise control.stop, so a search that finishes in time
  // is never stopped. thread_ is declared last so the mutex, condition and flag exist before the
  // thread touches them.
  Watchdog(engine::SearchControl& control, double seconds)
      : thread_([this, &control, seconds] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_cv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return done_; }))
            control.stop.store(true);
        }) {}
  // Sets done_ under the lock, wakes the waiting thread and joins it, so the thread never outlives
  // the control it refers to.
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread thread_;
};

// Walks the subject the way SearchAll collects matches, from the start or, for RIGHT_TO_LEFT
// patterns, from the end, until a search finds nothing, the walk ends or the watchdog stops it.
// The watchdog lives in the inner block, so its join falls inside the measured time.
Timing Time(const CompiledPattern& compiled, const std::u16string& subject, MemoMode mode, double cap) {
  engine::MatchContext ctx;
  ctx.memoMode = mode;
  engine::SearchControl control;
  ctx.control = &control;
  Timing t;
  const bool rtl = (compiled.flags & engine::RIGHT_TO_LEFT) != 0;
  const int length = static_cast<int>(subject.size());
  int start = rtl ? length : 0;
  const auto begin = std::chrono::steady_clock::now();
  {
    Watchdog watchdog(control, cap);
    for (;;) {
      const auto& r = compiled.MatchIn(ctx, subject.data(), length, start);
      // memoBytes is read after every call and only its peak is kept.
      if (ctx.memoBytes > t.memoBytes) t.memoBytes = ctx.memoBytes;
      // A stopped run counts as capped even if it had found matches before, so its match count is
      // then partial.
      if (ctx.halt == engine::Halt::kStopped) {
        t.capped = true;
        break;
      }
      if (r.empty()) break;
      ++t.matches;
      start = engine::NextWalkStart(r, start, rtl);
      if (engine::WalkEnded(start, length)) break;
    }
  }
  t.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  return t;
}

// Example: 3.21456 ms prints as "3.215 ms", 1234.6 ms as "1235 ms", and a capped run with a cap of
// 5 as "> 5 s" whatever its time.
std::string Show(const Timing& t, double cap) {
  char text[64];
  if (t.capped) std::snprintf(text, sizeof text, "> %.0f s", cap);
  else if (t.ms < 10) std::snprintf(text, sizeof text, "%.3f ms", t.ms);
  else std::snprintf(text, sizeof text, "%.0f ms", t.ms);
  return text;
}

// Non-ASCII code units become '?' so the pattern prints as plain bytes in the table.
std::string Narrow(const char16_t* s) {
  std::string out;
  for (; *s; ++s) out += *s < 128 ? static_cast<char>(*s) : '?';
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  double cap = 5;
  bool all = false;
  // "--all" may stand anywhere; any other argument is read as the cap in seconds.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--all") == 0) all = true;
    else cap = std::atof(argv[i]);
  }
  static const int kLengths[] = {50, 10000, 100000, 1000000};
  std::printf("| shape | pattern | memo | before 50 | after 50 | after 10k | after 100k | after 1M | growth 10k>100k | growth 100k>1M | memo bytes at 1M | before 100k |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const engine::RunawayShape& shape : engine::RunawayShapes()) {
    const std::u16string pattern = shape.pattern;
    auto compiled = CompiledPattern::Build(pattern.data(), static_cast<int>(pattern.size()), shape.flags);
    if (!compiled) continue;
    const bool longRuns = shape.covered || all;
    const Timing before50 = Time(*compiled, engine::RunawaySubject(shape, 50), MemoMode::kOff, cap);
    Timing after[4];
    for (int i = 0; i < 4; ++i) {
      // The 50-unit run always happens; a capped run stops the longer ones, whose Timing stays
      // zero and prints as an empty cell.
      if (i > 0 && !longRuns) break;
      after[i] = Time(*compiled, engine::RunawaySubject(shape, kLengths[i]), MemoMode::kAfterBudget, cap);
      if (after[i].capped) break;
    }
    std::string growth[2] = {"", ""};
    for (int i = 0; i < 2; ++i) {
      const Timing& a = after[i + 1];
      const Timing& b = after[i + 2];
      if (a.ms > 0 && b.ms > 0 && !a.capped && !b.capped) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", b.ms / a.ms);
        growth[i] = text;
      }
    }
    // Without memo over 100,000 units only where 50 units ended quickly.
    std::string before100k = "";
    if (longRuns) {
      if (before50.capped || before50.ms > 100) before100k = "> " + std::to_string(static_cast<int>(cap)) + " s (not run)";
      else before100k = Show(Time(*compiled, engine::RunawaySubject(shape, 100000), MemoMode::kOff, cap), cap);
    }
    std::string pattern8 = Narrow(shape.pattern);
    std::string escaped;
    for (char c : pattern8) escaped += c == '|' ? std::string("\\|") : std::string(1, c);
    std::printf("| %s | `%s` | %s | %s | %s | %s | %s | %s | %s | %s | %zu | %s |\n", shape.name, escaped.c_str(),
                shape.covered ? "covered" : shape.why, Show(before50, cap).c_str(), Show(after[0], cap).c_str(),
                longRuns && (after[1].ms > 0 || after[1].capped) ? Show(after[1], cap).c_str() : "",
                longRuns && (after[2].ms > 0 || after[2].capped) ? Show(after[2], cap).c_str() : "",
                longRuns && (after[3].ms > 0 || after[3].capped) ? Show(after[3], cap).c_str() : "",
                growth[0].c_str(), growth[1].c_str(), after[3].memoBytes, before100k.c_str());
    std::fflush(stdout);
  }
  return 0;
}
