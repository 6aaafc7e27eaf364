// Start-position filter: which positions of the subject can begin a match
// (first units, line starts, word starts, the unit before a look-behind, a
// literal prefix, the run of a leading set), plus facts about the tree that
// let the matcher skip work whose outcome is certain (repetitions that give
// up after their longest end, a pattern that is one run of a set).
//
// This file's one entry point is BuildStartFilter, called once at the end of a
// build. The driver consults the filter to skip start positions at which the
// plain algorithm would certainly fail, so every result stays exactly what the
// unfiltered search gives; a search without a filter takes none of these
// shortcuts. When the analysis is unsure it leaves a fact out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Element;
class BracketElement;
class GreedyRepeatElement;

struct StartFilter {
  // false: no knowledge, try every position.
  bool enabled = false;
  // The pattern can only match at position 0 (it begins with "\A" or "^"
  // without LINE_ANCHORS); other positions are not tried.
  bool anchoredAtStart = false;
  // Every match begins with "^" under LINE_ANCHORS: only line starts are
  // tried (with firstUnits too when enabled). Holds whether or not enabled.
  bool lineStartOnly = false;
  // Every match begins with "\b", which fails between two word units: the
  // inside of a word is never tried. Meaningful only when enabled.
  bool beginsAtWordBoundary = false;
  // One bit per code unit: a match can begin with it. Meaningless unless
  // enabled and not anchoredAtStart. Never true for the empty match: a
  // pattern that can match the empty string is left unfiltered.
  std::vector<uint64_t> firstUnits;

  bool MayStartWith(char16_t u) const {
    return (firstUnits[u >> 6] >> (u & 63)) & 1u;
  }

  // When firstUnits holds at most four units: them (repeated to fill the
  // four), so that the scan can compare several subject units at once.
  int fewCount = 0;
  char16_t few[4] = {0, 0, 0, 0};

  // Otherwise, when firstUnits is at most kMaxScanRanges runs of units
  // (\d, \w, [^"\n]): each run's first unit and its length less one, for
  // the same kind of scan.
  static constexpr int kMaxScanRanges = 8;
  int rangeCount = 0;
  char16_t rangeLow[kMaxScanRanges] = {};
  char16_t rangeSpan[kMaxScanRanges] = {};

  // Greedy repetitions of a one-unit body (a set or a literal) whose
  // continuation (the rest of their sequence, and past a group's end what
  // follows the group) must consume first and can never begin with a unit
  // the body consumes.
  // Once their longest end has been reported every shorter end makes that
  // item fail, so on backtracking they give up at once. Sorted by address.
  std::vector<const Element*> giveUpAfterLongest;

  bool GivesUpAfterLongest(const Element* e) const;

  // The set of a leading greedy repetition such as the "[\w.+-]+" of
  // "[\w.+-]+@...": once an attempt has failed, so does every later start
  // inside the same run of the set, since each ends the repetition where the
  // run ends and nothing after it can tell where the match began. The driver
  // resumes after the run. Null when that does not hold.
  const BracketElement* leadingRun = nullptr;

  // The pattern begins with a literal of two units or more (case as it is):
  // a candidate whose units differ is not attempted.
  std::u16string prefix;

  // The pattern begins with a look-behind that must consume a unit: a scan
  // for the units it may end with, one before each candidate (firstUnits of
  // this filter, with its few units and runs). Null when not known.
  std::shared_ptr<const StartFilter> unitBefore;

  // The whole pattern is one greedy repetition of a forward set ("\w+",
  // "[^,]*") without groups: an attempt is the run of the set, no more.
  const GreedyRepeatElement* wholeRun = nullptr;
};

StartFilter BuildStartFilter(const Element* root, uint32_t flags, bool hasRecursion);

}  // namespace engine
