// The state of one search, the growable int stacks it is made of, and the
// search driver.
//
// This file's entry point is RunMatchAt; CompiledPattern::MatchAt wraps it.
// Elements read and write the MatchContext only; capture records are 4 ints
// on captureStack: group number, entry position, exit position (-1 while the
// group is open), nesting count (negative while re-entered by recursion).
// Elements that cut captureStack back leave captureIndex alone, so an index
// may point at or above the top: always find records with LatestRecord().
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/search_control.h"

namespace engine {

class Element;
struct StartFilter;

// Empty when nothing matched; else [1, maxGroupNumber, start0, end0, ...].
using MatchResult = std::vector<int>;

// A growable int buffer. Capacity doubles (at least 8) and is never reduced,
// so one search reuses its buffers across all start positions.
class IntStack {
 public:
  IntStack() = default;
  IntStack(const IntStack&) = delete;
  IntStack& operator=(const IntStack&) = delete;
  ~IntStack() { delete[] data_; }

  void Push(int v) {
    if (length_ == capacity_) Grow();
    data_[length_++] = v;
  }
  int Pop() { return data_[--length_]; }
  // Room for n more pushes, so that a run of PushUnchecked cannot overflow.
  void Reserve(int n) {
    if (length_ + n > capacity_) GrowFor(length_ + n);
  }
  void PushUnchecked(int v) { data_[length_++] = v; }
  int Length() const { return length_; }
  int Capacity() const { return capacity_; }
  // Lowers the length; the capacity stays.
  void SetLength(int n) { length_ = n; }
  // Makes the length n (n above the length), new entries set to fill.
  void GrowTo(int n, int fill);
  int& operator[](int i) { return data_[i]; }
  int operator[](int i) const { return data_[i]; }

 private:
  void Grow();
  void GrowFor(int n);
  void Reallocate(int capacity);

  int* data_ = nullptr;
  int length_ = 0;
  int capacity_ = 0;
};

// One bit per (memo row, subject position), set once the matcher has seen
// that state fail with everything that may follow it (memo.h says which
// states have rows). A row is allocated on its first bit; past the byte cap
// no more rows are made and their states are simply not remembered.
class MemoTable {
 public:
  MemoTable(int rows, int positions, size_t byteCap);
  ~MemoTable();
  MemoTable(const MemoTable&) = delete;
  MemoTable& operator=(const MemoTable&) = delete;

  bool Test(int row, int pos) const {
    const uint64_t* bits = rows_[row];
    return bits && static_cast<unsigned>(pos) < static_cast<unsigned>(positions_) &&
           ((bits[pos >> 6] >> (pos & 63)) & 1u);
  }
  void Set(int row, int pos) {
    if (static_cast<unsigned>(pos) >= static_cast<unsigned>(positions_)) return;
    uint64_t* bits = rows_[row];
    if (!bits && !(bits = Allocate(row))) return;
    bits[pos >> 6] |= uint64_t{1} << (pos & 63);
  }
  size_t Bytes() const { return bytes_; }

 private:
  uint64_t* Allocate(int row);

  std::vector<uint64_t*> rows_;
  int positions_ = 0;
  size_t bytes_ = 0;
  size_t cap_ = 0;
};

// When a search turns its failure memo on. Programs keep kAfterBudget; the
// others are for tests and benchmarks.
enum class MemoMode : uint8_t {
  kAfterBudget,  // once the search has taken more steps than its budget
  kOff,          // never: the plain backtracking search
  kFromStart,    // at once (tests: every state is remembered)
};

// Steps a search takes before its failure memo is turned on: a fixed part
// and a part per unit of subject. Everyday patterns take well under one step
// per unit (bench/README.md); runaways take that many in a millisecond.
constexpr int64_t kMemoBudgetBase = 10000;
constexpr int64_t kMemoBudgetPerUnit = 4;

// Native stack bytes that nested matching may use before a search is aborted.
// Chosen to stay well inside an 8 MB Linux main thread (ASan frames are about
// three times larger) and a 16 MB Windows thread.
constexpr std::ptrdiff_t kMatchStackBudget = 3 * 1024 * 1024;

// Recursion calls that may be open inside one another.
constexpr int kRecursionBudget = 100;

// What a search runs: the tree and what the build learnt about it.
struct MatchTree {
  const Element* root = nullptr;  // null: the empty pattern, which finds nothing
  uint32_t flags = 0;
  int maxGroupNumber = 0;
  const StartFilter* filter = nullptr;  // may be null: every position is tried
};

struct MatchContext {
  IntStack backtrackStack;
  IntStack captureStack;
  IntStack captureIndex;
  int currentPos = 0;
  int searchStart = 0;
  int recursionBudget = kRecursionBudget;
  const char16_t* subject = nullptr;
  int subjectLength = 0;

  // Working copies of greedy repetitions' triedEnds while they re-extend
  // (nested repetitions stack theirs above).
  IntStack scratchStack;
  // The last search's result (RunMatchIn).
  MatchResult result;
  // What the build learnt about the tree (may be null).
  const StartFilter* filter = nullptr;

  // Native stack guard: the frame address of RunMatchAt and the budget.
  // Frame addresses, not locals' addresses, so that sanitizers that move
  // locals off the stack do not fool it.
  const char* stackBase = nullptr;
  std::ptrdiff_t stackBudget = kMatchStackBudget;
  // Set once the guard has tripped or a stop was seen; every composite
  // element then fails. Read it after a search to tell those apart from
  // "no match".
  Halt halt = Halt::kNone;
  // Set by the caller; may be null. The steps of elements that loop or
  // backtrack count down to the next look at it; the count is held at 0 once
  // halted.
  SearchControl* control = nullptr;
  int pollCountdown = kControlPollSteps;

  // Failure memo (memo.h). memo is null until the search has taken more
  // steps than its budget (memoStepsLeft counts down; 0: never), then a table
  // of memoRows rows made for this search and freed with it. memoVariant
  // tells apart the iterations of counted repetitions around the element
  // running now. memoMode: see MemoMode.
  MemoTable* memo = nullptr;
  int memoVariant = 0;
  int memoRows = 0;
  MemoMode memoMode = MemoMode::kAfterBudget;
  int64_t memoStepsLeft = 0;
  std::unique_ptr<MemoTable> memoTable;
  // Bytes of the last search's table (0 when it needed none).
  size_t memoBytes = 0;

  // Arms the memo for a search of a pattern with `rows` rows over `length`
  // units, and frees it afterwards (CompiledPattern::MatchIn). Between
  // searches memo and memoTable are null and memoStepsLeft is 0.
  void BeginMemo(int rows, int length) {
    memoVariant = 0;
    memoRows = rows;
    memoBytes = 0;
    // An unbounded lazy repetition's states are alike only while its count
    // of iterations, at most one per unit, cannot reach the parse's bound.
    if (memoMode == MemoMode::kOff || length >= (1 << 30)) return;
    if (memoMode == MemoMode::kFromStart) StartMemoNow(length);
    else memoStepsLeft = kMemoBudgetBase + kMemoBudgetPerUnit * (length + int64_t{1});
  }
  void EndMemo() {
    memoStepsLeft = 0;
    if (memoTable) FreeMemo();
  }
  void StartMemoNow(int length);
  void FreeMemo();

  bool Halted() const { return halt != Halt::kNone; }

  // True (and halt set) once the native stack used since RunMatchAt
  // exceeds the budget. Composite elements call it before recursing.
  bool StackExhausted() {
    if (Halted()) return true;
    return FrameTooDeep();
  }

  // StackExhausted for the elements that loop or backtrack (repetitions,
  // alternatives going on to the next, recursion), which also counts their
  // step and sees a stop: every runaway search goes through them.
  bool StepExhausted() {
    if (--pollCountdown <= 0 && PollStep()) return true;
    return FrameTooDeep();
  }

  // Poll, after charging the steps to the memo's budget (memo.cpp).
  bool PollStep();

  bool FrameTooDeep() {
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    std::ptrdiff_t used = stackBase - here;
    if (used < 0) used = -used;
    if (used > stackBudget) {
      halt = Halt::kAborted;
      pollCountdown = 0;
    }
    return Halted();
  }

  // Adds the steps counted since the last poll to the control and (unless
  // told not to) looks at its stop flag; true once halted.
  bool Poll(bool lookAtStop = true);
};

// Index in captureStack of the latest record of group n, or -1.
int LatestRecord(const MatchContext& ctx, int n);

// Searches subject from start (see CompiledPattern::MatchAt) in a context
// kept from an earlier search, so that a run of searches reuses its buffers
// instead of allocating them per search. The result is the context's own,
// valid until its next search; it is empty when nothing matched and when the
// search halted, which ctx.halt then tells. ctx.control is the caller's.
const MatchResult& RunMatchIn(MatchContext& ctx, const MatchTree& tree, const char16_t* subject, int length,
                              int start);

// The same in a context of its own; *halt (if given) tells how it ended.
MatchResult RunMatchAt(const MatchTree& tree, const char16_t* subject, int length, int start,
                       Halt* halt = nullptr, SearchControl* control = nullptr);

}  // namespace engine
