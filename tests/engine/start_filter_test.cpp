// The start filter and the repetition shortcuts must never change a result:
// every pattern here is searched from every start position with and without
// them, and the two searches must agree span for span.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/compiled_pattern.h"
#include "engine/flags.h"

namespace engine {
namespace {

struct Pattern {
  const char16_t* text;
  uint32_t flags;
};

const Pattern kPatterns[] = {
    {u"[\\w\\.+-]+@[\\w\\.-]+\\.[\\w\\.-]+", 0},
    {u"[\\w]+://[^/\\s?#]+[^\\s?#]+(?:\\?[^\\s#]*)?(?:#[^\\s]*)?", 0},
    {u"(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9])\\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9])",
     0},
    {u"a+b", 0},
    {u"a+a", 0},           // next item overlaps the body: no shortcut allowed
    {u"[ab]+c|b", 0},
    {u"\\d+(?=x)", 0},     // look-ahead after the repetition
    {u"\\d+\\b", 0},
    {u"(\\w+)@", 0},
    {u"x*y", 0},           // optional start: y may begin
    {u"(?:ab)+c", 0},
    {u"Ab+c", IGNORE_CASE},
    {u"[a-c]+D", IGNORE_CASE},
    {u"^ab", 0},
    {u"^ab", LINE_ANCHORS},
    {u"\\Aa|^b", 0},
    {u"(a)|\\1b", 0},
    {u"(?<=a)b+", 0},
    {u"a(?R)?b", 0},
    {u"(?>a+)b", 0},
    {u"a++b", 0},
    {u"a{2,}+a", 0},
    {u"(?(1)a|b)+c", 0},
    {u"\\Gab", GLOBAL},
    {u"a*", 0},
    {u"", 0},
    {u"b+a", RIGHT_TO_LEFT},
    {u"[^x]+x", 0},
    {u"\\s+\\S", 0},
    {u"[\\x{100}-\\x{200}]+a", 0},
    // Scanned eight units at a time (at most four units may begin).
    {u"ab", IGNORE_CASE},
    {u"\"[^\"\\n]*\"", 0},
    {u"<x|>y|\\x{4E2D}", 0},
    {u"(?<=a)b", 0},
    {u"\\Gb", GLOBAL},
    {u"(a)\\1+", 0},
    {u"\\b(\\w+)\\s+\\1\\b", 0},
    {u"[^\\d\\s]+x", 0},
    {u"b(?:a|\\1)*", 0},
    // A leading run of a set, skipped whole after a failed attempt, or not.
    {u"\\w{1,3}@", 0},
    {u"\\w{2,}@", 0},
    {u"[a-z]+A", IGNORE_CASE},
    {u"\\w+@(a)?\\1", 0},
    {u"(\\w)+@\\1", 0},
    {u"\\w+@\\G", GLOBAL},
    {u"\\w+(?<=\\b\\w\\w@)", 0},
    // Giving up past a group's end, or not.
    {u"(a+)b|(?1)a", 0},
    {u"((\\w+))\\s", 0},
    {u"(?:(a+)|b)a", 0},
    // Only line starts tried, or not.
    {u"^\\s*(?://|#).*$", LINE_ANCHORS},
    {u"^$", LINE_ANCHORS},
    {u"(?:^a|^\\s)", LINE_ANCHORS},
    {u"(^\\w*)", LINE_ANCHORS},
    {u"(?m)^#", 0},
    {u"a|^b", LINE_ANCHORS},
    // Only word starts tried, or not.
    {u"\\b\\w+(?=\\()", 0},
    {u"\\b(?:ab|b)\\b", IGNORE_CASE},
    {u"\\b(?:a|-)", 0},
    {u"\\B\\w", 0},
    // The whole pattern one run of a set, or not.
    {u"\\w+", 0},
    {u"[^,a]*", 0},
    {u"\\d{2,3}", 0},
    {u"[a-c]{2,}", IGNORE_CASE},
    {u"(\\w+)", 0},
    // A look-behind first, or a literal prefix.
    {u"(?<=\\$)\\w+", 0},
    {u"(?<=ab|c)x", 0},
    {u"(?<=a*)b", 0},
    {u"(?<!a)b", 0},
    {u"(?i)(?<=a)x", 0},
    {u"(?<=[ab])\\d", 0},
    {u"(?<=a)", 0},
    {u"https?://\\w+", 0},
    {u"htt|ab", 0},
    {u"(?:a[^<>]*)?>", 0},
    {u"(?:a[^<>]*){0,2}>", 0},
    {u"(?:a\\w*)?b", 0},
};

const char16_t* const kSubjects[] = {
    u"mail a.b+c@d-e.fg and x@y.z;",
    u"see http://x.org/p?q=1#f and ftp://h/a b",
    u"ip 1.22.255.4, 256.1.1.1 and 199.99.9.19",
    u"aaab aab ab b abc bbc cab",
    u"12x 34 5x6 AbBc ABBBC aBd",
    u"ab\nab\r\nbab aaabbb",
    u"xxy y xyx",
    u"  \t\n x\x150\x1FFa",
    u"",
    // Longer than one block of the vector scan, candidates at its edges.
    u"1234567a89012345b6789012\"3456\"7890123AB",
    u"the the cat sat sat\n\"q\" <x >y \x4E2D baab Ab aB xx",
    u"xxxxxxxxxxxxxxxxxxxxxxxa",
    u"abcde@ aB@ bcda@aa, a@a bbb@b q@",
    u"aaa. ab  aab",
    u"\r\n\n# c\r// d\r\n  #e\n\ra\n",
    u"ab(b) -a a-b AB_b f(x)b",
    u"$ab $1 x$y http://a https://b htt ab cab Ax aX b1 a",
    u"<a x> a>a> <ab ab> aab aa a<>",
};

// Builds each case's pattern and hands its filter to check, the case's
// place in the table traced for messages.
template <typename Case, size_t N, typename Check>
void CheckFilters(const Case (&cases)[N], Check check) {
  for (const Case& c : cases) {
    SCOPED_TRACE("pattern #" + std::to_string(&c - cases));
    const std::u16string pattern = c.pattern;
    auto compiled = CompiledPattern::Build(pattern.data(), static_cast<int>(pattern.size()), c.flags);
    ASSERT_NE(compiled, nullptr);
    check(c, compiled->startFilter);
  }
}

TEST(StartFilter, ResultsEqualTheUnfilteredSearch) {
  for (const Pattern& p : kPatterns) {
    const std::u16string pattern = p.text;
    auto compiled = CompiledPattern::Build(pattern.data(), static_cast<int>(pattern.size()), p.flags);
    if (pattern.empty()) continue;  // no tree to compare
    ASSERT_NE(compiled, nullptr);
    for (const char16_t* const& subjectText : kSubjects) {
      const std::u16string subject = subjectText;
      const int length = static_cast<int>(subject.size());
      for (int start = -1; start <= length + 1; ++start) {
        MatchResult filtered = compiled->MatchAt(subject.data(), length, start);
        MatchResult plain = RunMatchAt({compiled->root, compiled->flags, compiled->maxGroupNumber}, subject.data(),
                                       length, start);
        ASSERT_EQ(filtered, plain) << "pattern #" << (&p - kPatterns) << " start " << start
                                   << " subject #" << (&subjectText - kSubjects);
      }
    }
  }
}

struct FilterFacts {
  const char16_t* pattern;
  uint32_t flags;
  bool enabled;
  bool anchored;
  bool givesUp;
  std::u16string mayStart;
  std::u16string mayNotStart;
};

class StartFilterFacts : public ::testing::TestWithParam<FilterFacts> {};

// Few units: the scan compares eight subject units at a time for them.
TEST(StartFilter, FewUnitsOnlyWhereAtMostFourMayBegin) {
  struct Case {
    const char16_t* pattern;
    uint32_t flags;
    int fewCount;  // 0: the bitmap scan (or no filter at all)
  };
  const Case cases[] = {
      {u"ab", 0, 1},
      {u"ab", IGNORE_CASE, 2},             // both cases of the first letter
      {u"[abcd]x", 0, 4},
      {u"[abcde]x", 0, 0},                 // too many
      {u"\\wx", 0, 0},
      {u"ab", RIGHT_TO_LEFT, 0},            // leftwards: no filter
      {u"\\Gab", GLOBAL, 1},               // only the start qualifies; "a" is still needed
      {u"(?<=x)ab", 0, 1},                  // look-behind at the start consumes nothing
      {u"\\1a", 0, 0},                     // back-reference first: unknown
      {u"(a)\\1*", 0, 1},                  // the back-reference inside the repetition comes later
      {u"a*", 0, 0},                        // may match empty
      {u"(?:a|)b", 0, 2},                   // empty alternative: "b" may begin too
  };
  CheckFilters(cases, [](const Case& c, const StartFilter& filter) {
    EXPECT_EQ(filter.fewCount, c.fewCount);
  });
}

TEST(StartFilter, WholeRunOnlyWhereThePatternIsOneGreedySetRepetition) {
  struct Case {
    const char16_t* pattern;
    uint32_t flags;
    bool wholeRun;
  };
  const Case cases[] = {
      {u"\\w+", 0, true},
      {u"[^,]*", 0, true},
      {u"\\d{2,3}", 0, true},
      {u"(\\w+)", 0, false},         // a group to fill in
      {u"\\w+?", 0, false},          // lazy
      {u"\\w++", 0, false},          // possessive: the general path
      {u"(?:ab)+", 0, false},         // not a set
      {u"\\w+x", 0, false},          // something follows
      {u"\\w+", RIGHT_TO_LEFT, false},
  };
  CheckFilters(cases, [](const Case& c, const StartFilter& filter) {
    EXPECT_EQ(filter.wholeRun != nullptr, c.wholeRun);
  });
}

TEST(StartFilter, UnitBeforeScannedOnlyWhereALookBehindFirstMustConsumeOne) {
  struct Case {
    const char16_t* pattern;
    uint32_t flags;
    std::u16string before;     // units the scan looks for ahead of a candidate
    std::u16string notBefore;  // units it skips
  };
  const Case cases[] = {
      {u"(?<=\\$)\\w+", 0, u"$", u"a "},
      {u"(?<=ab|c)x", 0, u"bc", u"a"},
      {u"(?<=[a-c])x", 0, u"abc", u"d"},
      {u"(?<=a)x", IGNORE_CASE, u"aA", u"b"},
      {u"(?<=a*)x", 0, u"", u""},       // may consume nothing
      {u"(?<!a)x", 0, u"", u""},        // negative
      {u"x(?<=x)", 0, u"", u""},        // not first
      {u"(?=a)a", 0, u"", u""},         // a look-ahead
      {u"(?<=(a)\\1)x", 0, u"", u""},   // a back-reference inside
      {u"(?<=a)x", RIGHT_TO_LEFT, u"", u""},
  };
  CheckFilters(cases, [](const Case& c, const StartFilter& filter) {
    const auto& before = filter.unitBefore;
    EXPECT_EQ(before != nullptr, !c.before.empty());
    if (!before) return;
    for (char16_t u : c.before) EXPECT_TRUE(before->MayStartWith(u));
    for (char16_t u : c.notBefore) EXPECT_FALSE(before->MayStartWith(u));
  });
}

TEST(StartFilter, LiteralPrefixOnlyWhereThePatternBeginsWithOne) {
  struct Case {
    const char16_t* pattern;
    uint32_t flags;
    std::u16string prefix;
  };
  const Case cases[] = {
      {u"https?://", 0, u"http"},
      {u"(ab)c", 0, u""},       // inside a group: not looked at
      {u"ab", IGNORE_CASE, u""},
      {u"a+b", 0, u""},
      {u"ab|ac", 0, u""},
      {u"ab", RIGHT_TO_LEFT, u""},
  };
  CheckFilters(cases, [](const Case& c, const StartFilter& filter) {
    EXPECT_EQ(filter.prefix, c.prefix);
  });
}

TEST(StartFilter, LineStartsOnlyWhereEveryMatchBeginsWithALineAnchor) {
  struct Case {
    const char16_t* pattern;
    uint32_t flags;
    bool lineStartOnly;
  };
  const Case cases[] = {
      {u"^\\s*(?://|#)", LINE_ANCHORS, true},
      {u"^$", LINE_ANCHORS, true},
      {u"(?:^a|(^b))", LINE_ANCHORS, true},
      {u"(?m)^a", 0, true},
      {u"^a", 0, false},                  // text start: only position 0
      {u"a|^b", LINE_ANCHORS, false},      // one alternative may begin anywhere
      {u"(?=^)a", LINE_ANCHORS, false},    // inside a look-ahead: not analysed
      {u"\\b^a", LINE_ANCHORS, false},
  };
  CheckFilters(cases, [](const Case& c, const StartFilter& filter) {
    EXPECT_EQ(filter.lineStartOnly, c.lineStartOnly);
  });
}

TEST(StartFilter, InsideOfWordsSkippedOnlyWhereEveryMatchBeginsWithABoundary) {
  struct Case {
    const char16_t* pattern;
    uint32_t flags;
    bool beginsAtWordBoundary;
  };
  const Case cases[] = {
      {u"\\b\\w+", 0, true},
      {u"\\b(?:function|return)\\b", 0, true},
      {u"(\\b(?:ab|_))", IGNORE_CASE, true},
      {u"\\b(?:a|-)", 0, true},          // "-" may begin right after a word
      {u"\\b\\w|x", 0, false},          // one alternative begins anywhere
      {u"\\B\\w", 0, false},
      {u"(?=\\b)\\w", 0, false},         // inside a look-ahead: not analysed
      {u"\\b\\w", RIGHT_TO_LEFT, false},
  };
  CheckFilters(cases, [](const Case& c, const StartFilter& filter) {
    EXPECT_EQ(filter.beginsAtWordBoundary, c.beginsAtWordBoundary);
  });
}

// After a failed attempt the driver resumes past the run of the leading set
// only where every later start inside the run must fail the same way.
TEST(StartFilter, LeadingRunSkippedOnlyWhereNoLaterStartCanDiffer) {
  struct Case {
    const char16_t* pattern;
    uint32_t flags;
    bool skips;
  };
  const Case cases[] = {
      {u"[\\w\\.+-]+@[\\w\\.-]+", 0, true},
      {u"[\\w]+://", 0, true},
      {u"\\w{2,}@", 0, true},
      {u"[a-z]+@", IGNORE_CASE, true},
      {u"\\w{1,3}@", 0, false},          // bounded: a later start may end further on
      {u"\\w+\\d", 0, false},            // what follows overlaps the set
      {u"[a-z]+A", IGNORE_CASE, false},   // ... once both cases count
      {u"\\w+?@", 0, false},              // lazy
      {u"\\w*@", 0, false},               // may match empty
      {u"\\w+(?=@)", 0, false},           // what follows consumes nothing
      {u"(?<=a)\\w+@", 0, false},         // look-behind at the start
      {u"\\w+@", RIGHT_TO_LEFT, false},
      {u"\\w+@(a)\\1", 0, false},         // back-reference
      {u"(\\w+)@", 0, false},             // inside a group (a capture starts with it)
      {u"\\w+@(?(1)a|b)", 0, false},       // conditional
      {u"\\w+@(?R)?", 0, false},           // recursion
      {u"\\w+@\\G", GLOBAL, false},         // "\\G"
  };
  CheckFilters(cases, [](const Case& c, const StartFilter& filter) {
    EXPECT_EQ(filter.leadingRun != nullptr, c.skips);
  });
}

// Otherwise up to eight runs of first units are compared eight units at a time.
TEST(StartFilter, ScanRangesOnlyWhereAtMostEightRunsMayBegin) {
  struct Case {
    const char16_t* pattern;
    uint32_t flags;
    int rangeCount;  // 0: unit by unit
  };
  const Case cases[] = {
      {u"\\d+", 0, 1},
      {u"\\w+", 0, 4},
      {u"[^\"\\n]x", 0, 3},
      {u"[acegikmo]x", 0, 8},
      {u"[acegikmoq]x", 0, 0},    // nine runs
      {u"ab", 0, 0},               // few units: the other scan
      {u"\\d", RIGHT_TO_LEFT, 0},
  };
  CheckFilters(cases, [](const Case& c, const StartFilter& filter) {
    EXPECT_EQ(filter.rangeCount, c.rangeCount);
  });
}

TEST_P(StartFilterFacts, AsAnalysed) {
  const FilterFacts& f = GetParam();
  const std::u16string pattern = f.pattern;
  auto compiled = CompiledPattern::Build(pattern.data(), static_cast<int>(pattern.size()), f.flags);
  ASSERT_NE(compiled, nullptr);
  const StartFilter& filter = compiled->startFilter;
  EXPECT_EQ(filter.enabled, f.enabled);
  EXPECT_EQ(filter.anchoredAtStart, f.anchored);
  EXPECT_EQ(!filter.giveUpAfterLongest.empty(), f.givesUp);
  if (!filter.enabled || filter.anchoredAtStart) return;
  for (char16_t u : f.mayStart) EXPECT_TRUE(filter.MayStartWith(u)) << int(u);
  for (char16_t u : f.mayNotStart) EXPECT_FALSE(filter.MayStartWith(u)) << int(u);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, StartFilterFacts,
    ::testing::Values(
        FilterFacts{u"[\\w]+://", 0, true, false, true, u"a_9Z", u":/ -"},
        FilterFacts{u"[\\w\\.+-]+@x", 0, true, false, true, u".+-a", u"@"},
        FilterFacts{u"a+a", 0, true, false, false, u"a", u"b"},
        FilterFacts{u"x*y", 0, true, false, true, u"xy", u"z"},
        FilterFacts{u"ab", IGNORE_CASE, true, false, false, u"aA", u"bB"},
        FilterFacts{u"(?:a|b?)c", 0, true, false, false, u"abc", u"d"},
        FilterFacts{u"(?=z)a", 0, true, false, false, u"a", u"z"},
        FilterFacts{u"a*", 0, false, false, false, u"", u""},
        FilterFacts{u"\\1a", 0, false, false, false, u"", u""},
        FilterFacts{u"a(?R)?", 0, true, false, false, u"a", u"b"},
        FilterFacts{u"(?R)a", 0, false, false, false, u"", u""},
        FilterFacts{u"^a", 0, true, true, false, u"", u""},
        FilterFacts{u"(^a|\\Ab)", 0, true, true, false, u"", u""},
        FilterFacts{u"^a", LINE_ANCHORS, true, false, false, u"a", u"b"},
        FilterFacts{u"ab", RIGHT_TO_LEFT, false, false, false, u"", u""},
        // Negated sets read from their ranges: everything else may begin.
        FilterFacts{u"[^\"\\n]x", 0, true, false, false, u"a\u00E9\u4E2D\uFFFF\r", u"\"\n"},
        FilterFacts{u"[^a-c\\x{100}-\\x{FFFF}]x", 0, true, false, false, u"d\u00FF\0", u"abc\u0100\uFFFF"},
        FilterFacts{u"[^\\d]x", 0, true, false, false, u"a\u4E2D", u"05"},
        // Sets inside sets, negated at either level.
        FilterFacts{u"[\\w-]x", 0, true, false, false, u"a-_9", u" @\u00E9"},
        FilterFacts{u"[^\\W\\d]x", 0, true, false, false, u"a_Z", u"5 -\u4E2D"},
        FilterFacts{u"[[:alpha:]\\s]x", 0, true, false, false, u"aZ \t", u"1_\u00E9"},
        // Past a group's end to what follows the group.
        FilterFacts{u"\\b(\\w+)\\s+\\1\\b", 0, true, false, true, u"a_9", u" "},
        FilterFacts{u"((\\w+))\\s", 0, true, false, true, u"a", u" "},
        FilterFacts{u"(\\w+)\\w", 0, true, false, false, u"a", u" "},     // overlaps
        FilterFacts{u"(\\w+)(?:x|)", 0, true, false, false, u"a", u" "},  // may end the match
        FilterFacts{u"(?:(\\w+)|y)\\s", 0, true, false, false, u"ay", u" "},
        FilterFacts{u"(a+)b|(?1)a", 0, false, false, false, u"", u""},  // recursion enters the group elsewhere
        // Past the end of a body that runs at most once, to what follows the repetition.
        FilterFacts{u"(?:a[^<>]*)?>", 0, true, false, true, u"a>", u"<"},
        FilterFacts{u"(?:a[^<>]*)*>", 0, true, false, false, u"a>", u"<"},     // may run again: "a" next
        FilterFacts{u"(?:a[^<>]*){0,2}>", 0, true, false, false, u"a>", u"<"},
        FilterFacts{u"(?:a\\w*)?b", 0, true, false, false, u"ab", u"<"}),     // overlaps
    [](const ::testing::TestParamInfo<FilterFacts>& info) {
      return "Pattern" + std::to_string(info.index);
    });

}  // namespace
}  // namespace engine
