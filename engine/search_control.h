// Stopping and watching a search from another thread.
//
// The searching thread polls `stop` and adds to `steps` every few thousand
// element steps, so a stop is seen quickly even inside one long backtracking
// attempt, and the watcher's reads cost the search nothing measurable. All
// accesses are relaxed: the counters are progress figures, not hand-offs of
// data, and the results themselves come back through SearchAll's return.
#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

// Shared by a search's thread and one other thread that may stop or watch it.
// SearchAll sets steps and matches to 0 when it begins; it never clears stop,
// so a stop set just before the search starts is not lost: clear it yourself
// before reusing the control for another search.
struct SearchControl {
  std::atomic<bool> stop{false};      // any thread may set it; the search ends soon after
  std::atomic<uint64_t> steps{0};     // element steps so far (published in batches)
  std::atomic<uint64_t> matches{0};   // matches collected so far by the current SearchAll
  // Once `steps` is past this (0: never) the search ends as if stopped: a
  // bound that is the same on every run, for tests that compare a search that
  // may run away with another. Seen at the same looks as stop.
  std::atomic<uint64_t> stepLimit{0};
};

// Why a search ended without an answer of its own, if it did: the native
// stack guard tripped, or the control said stop. One value, so that a search
// is never seen as both.
enum class Halt : uint8_t {
  kNone,
  kAborted,
  kStopped,
};

// Element steps between two looks at the control.
constexpr int kControlPollSteps = 4096;

}  // namespace engine
