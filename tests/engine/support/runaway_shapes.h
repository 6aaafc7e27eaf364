// Patterns that backtrack without end in a plain backtracking matcher, each
// with a subject that makes it do so at any length, its result there, and
// whether the failure memo covers it (turns the search linear in the
// subject). Shared by the runaway table test and bench/runaway.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/flags.h"

namespace engine {

struct RunawayShape {
  const char* name;
  const char16_t* pattern;
  uint32_t flags;
  // The subject of n units: head, then block repeated, then tail.
  const char16_t* head;
  const char16_t* block;
  const char16_t* tail;
  // Matches that SearchAll finds in that subject at any length that is a
  // whole number of blocks (the shapes are near misses).
  int matches;
  bool covered;
  const char* why;  // why not, for those the memo does not cover
};

inline std::u16string RunawaySubject(const RunawayShape& s, int n) {
  std::u16string text = s.head;
  const std::u16string tail = s.tail;
  const std::u16string block = s.block;
  while (static_cast<int>(text.size() + block.size() + tail.size()) <= n) text += block;
  return text + tail;
}

inline const std::vector<RunawayShape>& RunawayShapes() {
  static const std::vector<RunawayShape> shapes = {
      // The five.
      {"lazy of lazy", u"(a+?)+?b", 0, u"", u"a", u"", 0, true, ""},
      {"counted optional", u"(a?){30}a{30}", 0, u"", u"bc" "aaaaaaaaaaaaaaaaaaaaaaaaaaaaa" "c!", u"", 0, true, ""},
      {"lazy star of lazy star", u"(?:a*?)*?b", 0, u"", u"a", u"", 0, true, ""},
      {"lazy at least two", u"(?:a+?){2,}?b", 0, u"", u"a", u"", 0, true, ""},
      {"(.*a){20}", u"(.*a){20}", 0, u"", u"bc" "aaaaaaaaaaaaaaaaaaa" "c!\n", u"", 0, true, ""},
      // Nested and adjacent quantifiers.
      {"(.*?a){20}", u"(.*?a){20}", 0, u"", u"bc" "aaaaaaaaaaaaaaaaaaa" "c!\n", u"", 0, true, ""},
      {"lazy of greedy", u"(a+)+?b", 0, u"", u"a", u"", 0, false,
       "quadratic: the greedy run inside gives back one unit at a time from every start"},
      {"lazy of lazy, counted", u"(?:a+?){3}b", 0, u"", u"a", u"", 0, true, ""},
      {"adjacent lazy", u"a*?a*?a*?a*?a*?b", 0, u"", u"a", u"", 0, true, ""},
      {"lazy of optional pair", u"(?:a?a?)+?b", 0, u"", u"a", u"", 0, true, ""},
      {"counted of counted", u"(?:(?:a|aa){2}){5}c", 0, u"", u"a", u"", 0, true, ""},
      // Overlapping alternatives.
      {"lazy alternation", u"(a|aa)+?c", 0, u"", u"a", u"", 0, true, ""},
      {"lazy same ways", u"(a|a)*?b", 0, u"", u"a", u"", 0, true, ""},
      {"lazy classes", u"(\\w|\\d)+?x", 0, u"", u"1", u"", 0, true, ""},
      {"bounded lazy alternation", u"(?:a|a){1,30}?b", 0, u"", u"a", u"", 0, true, ""},
      {"words and blanks, lazy", u"^(?:\\w+?\\s?)+?$", 0, u"", u"ab", u"!", 0, true, ""},
      // Look-arounds, atomic groups, conditionals, right to left.
      {"inside a look-ahead", u"(?=(a+?)+?b)", 0, u"", u"a", u"", 0, true, ""},
      {"inside a negative look-ahead", u"(?!(?:a+?)+?b)a{3}c", 0, u"", u"a", u"", 0, true, ""},
      {"inside a look-behind", u"(?<=b(?:a+?)+?)c", 0, u"", u"a", u"c", 0, true, ""},
      {"inside an atomic group", u"(?>(?:a+?)+?b)", 0, u"", u"a", u"", 0, true, ""},
      {"conditional's other branch", u"(x)?(?(1)b|(a+?)+?b)", 0, u"", u"a", u"", 0, true, ""},
      {"right to left", u"b(a+?)+?", RIGHT_TO_LEFT, u"", u"a", u"", 0, true, ""},
      {"case-blind", u"(?:A+?)+?B", IGNORE_CASE, u"", u"a", u"", 0, true, ""},
      // Classics whose greedy repetitions this engine ends by itself (an end
      // it has reported is not reported again), without the memo.
      {"(a+)+b", u"(a+)+b", 0, u"", u"a", u"", 0, false, "greedy: fast by the reported-ends rule"},
      {"(a|aa)*c", u"(a|aa)*c", 0, u"", u"a", u"", 0, false, "greedy: fast by the reported-ends rule"},
      {"words and blanks", u"^(\\w+\\s?)*$", 0, u"", u"ab ", u"!", 0, false,
       "greedy: fast by the reported-ends rule"},
      {"e-mail validator", u"^([a-zA-Z0-9])(([\\-.]|[_]+)?([a-zA-Z0-9]+))*(@){1}[a-z0-9]+[.]{1}(([a-z]{2,3})|([a-z]{2,3}[.]{1}[a-z]{2,3}))$",
       0, u"a", u"a", u"!", 0, false, "greedy: fast by the reported-ends rule"},
      {"URL-like validator", u"^(([a-z])+.)+[A-Z]([a-z])+$", 0, u"", u"a", u"!", 0, false,
       "greedy: fast by the reported-ends rule"},
      {"adjacent greedy", u"a*a*a*a*a*b", 0, u"", u"a", u"", 0, false,
       "polynomial: each greedy run gives back one unit at a time from every start"},
      // What the memo leaves alone: captures read later, recursion.
      {"back-reference after", u"(a+?)+?\\1b", 0, u"", u"a", u"", 0, false,
       "a back-reference reads the group after the repetition"},
      {"recursion", u"(a+?)+?b(?R)?", 0, u"", u"a", u"", 0, false,
       "recursion enters groups from elsewhere, with its own budget"},
      {"greedy of lazy", u"(?:a+?a+?)*b", 0, u"", u"a", u"", 0, false,
       "greedy body: what an end leads to depends on the ends reported before"},
  };
  return shapes;
}

}  // namespace engine
