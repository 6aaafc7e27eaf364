// Replacement templates: what each reference expands to, which matches are
// replaced (those SearchAll collects), where the replacements land, and the
// template errors found before any search.
#include "engine/replace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/flags.h"
#include "engine/regex.h"
#include "support/match_spans.h"

namespace engine {
namespace {

// One table row: the pattern and its flags, the subject, the start position handed to
// ReplaceUtf16, the template, the expected output, and the expected UTF-16 spans that the
// replacements occupy in that output.
struct ReplaceCase {
  const char* what;
  const char16_t* pattern;
  uint32_t flags;
  const char16_t* subject;
  int start;
  const char16_t* with;
  const char16_t* text;
  Spans spans;  // of each replacement in text
};

// gtest prints a parameter through this PrintTo, so a failing row is reported by its description
// rather than as raw struct bytes.
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.what; }

class Replaces : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(Replaces, TextAndSpans) {
  const ReplaceCase& c = GetParam();
  auto regex = Regex::Create();
  ASSERT_EQ(regex->CompileUtf16(c.pattern, c.flags), 1);
  Replacement replacement;
  TemplateProblem problem;
  ASSERT_TRUE(replacement.Prepare(*regex, c.with, &problem)) << problem.message;
  // The same Regex compiled above does the searching, so which matches get replaced depends on the
  // pattern, the flags and the start position alone.
  ReplaceResult result = regex->ReplaceUtf16(c.subject, replacement, c.start);
  EXPECT_EQ(result.text, c.text);
  Spans spans;
  // The result's span objects are turned into (start, end) pairs so that they compare directly
  // with the row's Spans.
  for (const auto& s : result.spans) spans.emplace_back(s.start, s.end);
  EXPECT_EQ(spans, c.spans);
  EXPECT_EQ(result.count(), c.spans.size());
}

// Spans are positions in the output, not in the subject. In "whole match and braces", "1" becomes
// "<1|1>" at 1..6, the kept "b" moves to 6, and "22" becomes "<22|22>" at 7..14. In "dollar
// signs", "$$" yields one "$" and a lone "$" stays, so seven units replace "b": {1,8}. The emoji
// is two units, so its row spans {0,5}.
INSTANTIATE_TEST_SUITE_P(
    Regex, Replaces,
    ::testing::Values(
        ReplaceCase{"numbered groups swapped", u"(\\w+)@(\\w+)", 0, u"ab@c x@yz", 0, u"$2@$1",
                    u"c@ab yz@x", {{0, 4}, {5, 9}}},
        ReplaceCase{"whole match and braces", u"\\d+", 0, u"a1b22", 0, u"<$0|${0}>",
                    u"a<1|1>b<22|22>", {{1, 6}, {7, 14}}},
        ReplaceCase{"named, case folded, and a numeric name", u"(?<year>\\d+)-(?<7>\\w)", 0,
                    u"2024-x", 0, u"${YEAR}/${7}/${year}", u"2024/x/2024", {{0, 11}}},
        ReplaceCase{"two digits are one number", u"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", 0,
                    u"abcdefghij", 0, u"$10${1}0", u"ja0", {{0, 3}}},
        ReplaceCase{"group that took no part is empty", u"a(x)?b", 0, u"ab", 0, u"[$1]", u"[]",
                    {{0, 2}}},
        ReplaceCase{"dollar signs", u"b", 0, u"abc", 0, u"$$ $ $-$", u"a$ $ $-$c", {{1, 8}}},
        ReplaceCase{"dollar at the end", u"b", 0, u"ab", 0, u"x$", u"ax$", {{1, 3}}},
        ReplaceCase{"escapes", u",", 0, u"a,b", 0, u"\\r\\n\\t\\\\\\q", u"a\r\n\t\\\\qb",
                    {{1, 7}}},
        ReplaceCase{"shorter than the match", u"\\w+", 0, u"long word", 0, u"x", u"x x",
                    {{0, 1}, {2, 3}}},
        ReplaceCase{"empty template deletes", u"\\s", 0, u"a b c", 0, u"", u"abc",
                    {{1, 1}, {2, 2}}},
        // SearchAll stops at the empty match at 0: nothing is replaced.
        ReplaceCase{"empty first match", u"a*", 0, u"baaac", 0, u"-", u"baaac", {}},
        ReplaceCase{"empty match further on", u"(?=b)", 0, u"ab", 0, u"|", u"a|b", {{1, 2}}},
        ReplaceCase{"nothing matched", u"z", 0, u"abc", 0, u"$0$0", u"abc", {}},
        ReplaceCase{"start position", u"a", 0, u"aaa", 1, u"b", u"abb", {{1, 2}, {2, 3}}},
        ReplaceCase{"right to left", u"(\\d)(\\d)", RIGHT_TO_LEFT, u"12 34", 5, u"$2$1",
                    u"12 43", {{3, 5}}},
        ReplaceCase{"surrogate pairs copied whole", u"(\\S+) (\\S+)", 0, u"\U0001F600a b",
                    0, u"$2 $1", u"b \U0001F600a", {{0, 5}}}));

TEST(Replace, AgreesWithSearchAllOnEveryMatch) {
  auto regex = Regex::Create();
  ASSERT_EQ(regex->CompileUtf16(u"(x)|(?<=a)|y+", 0), 1);
  std::u16string subject = u"xa yyx a";
  Spans found = MatchSpans(regex->SearchAllUtf16(subject));
  Replacement replacement;
  TemplateProblem problem;
  ASSERT_TRUE(replacement.Prepare(*regex, u"<$0>", &problem));
  ReplaceResult result = regex->ReplaceUtf16(subject, replacement);
  // The count is checked against SearchAll first, so the loop below can pair each replacement with
  // the match at the same index.
  ASSERT_EQ(result.count(), found.size());
  // Each replacement sits where its match was, shifted by the two units of
  // every earlier "<>".
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(result.spans[i].start, found[i].first + 2 * static_cast<int>(i));
    // The end also gains this replacement's own "<" and ">", which is two units more than the
    // start.
    EXPECT_EQ(result.spans[i].end, found[i].second + 2 * static_cast<int>(i) + 2);
  }
}

TEST(Replace, NarrowTextIsGbk) {
  auto regex = Regex::Create();
  // The narrow Compile takes the pattern as GBK bytes, so the two bytes are one character to the
  // engine.
  ASSERT_EQ(regex->Compile("\xD6\xD0(a)"), 1);  // 中(a)
  Replacement replacement;
  TemplateProblem problem;
  // The template is UTF-16 even for a narrow search. Its non-ASCII character comes back in the
  // narrow encoding, as the expected string below shows.
  ASSERT_TRUE(replacement.Prepare(*regex, u"[$1\u5E74]", &problem));  // 年
  // Replace reports the number of replacements through this out-parameter.
  size_t count = 0;
  // Both GBK-character-plus-"a" sequences are replaced by "[a" followed by the two bytes and "]",
  // while the leading "x" and the trailing "b" are copied unchanged.
  EXPECT_EQ(regex->Replace("x\xD6\xD0" "a\xD6\xD0" "ab", replacement, 0, &count),
            "x[a\xC4\xEA][a\xC4\xEA]b");
  EXPECT_EQ(count, 2u);
}

// The position is the zero-based template index where the fault begins. The message must report it
// one-based, as "column position+1".
struct ProblemCase {
  const char16_t* pattern;
  const char16_t* with;
  TemplateError error;
  int position;
};

TEST(Replace, TemplateErrorsBeforeAnySearch) {
  // "$10" with only one group fails at 0 because two digits form one group number, not $1 followed
  // by "0". An overflowing number inside braces is also a missing group. "$n" at index 3 is
  // rejected because "$$" before it is an escaped dollar and a name needs braces.
  const ProblemCase cases[] = {
      {u"(a)", u"x$2", TemplateError::kNoSuchGroup, 1},
      {u"(a)", u"$10", TemplateError::kNoSuchGroup, 0},
      {u"(a)", u"${99999999999}", TemplateError::kNoSuchGroup, 0},
      {u"(?<n>a)", u"ab${m}", TemplateError::kNoSuchGroup, 2},
      {u"(?<7>a)", u"${8}", TemplateError::kNoSuchGroup, 0},
      {u"a", u"$1", TemplateError::kNoSuchGroup, 0},
      {u"(a)", u"$1${1", TemplateError::kUnclosedBrace, 2},
      {u"(a)", u"${}", TemplateError::kEmptyBraces, 0},
      {u"(?<n>a)", u"$$ $n", TemplateError::kBareName, 3},
  };
  auto regex = Regex::Create();
  // One Regex is recompiled for each row, while each row gets a fresh Replacement and
  // TemplateProblem.
  for (const auto& c : cases) {
    ASSERT_EQ(regex->CompileUtf16(c.pattern, 0), 1);
    Replacement replacement;
    TemplateProblem problem;
    EXPECT_FALSE(replacement.Prepare(*regex, c.with, &problem));
    EXPECT_EQ(problem.error, c.error);
    EXPECT_EQ(problem.position, c.position);
    EXPECT_NE(problem.message.find("column " + std::to_string(c.position + 1)), std::string::npos)
        << problem.message;
  }
  // Nothing compiled: nothing to refer to.
  auto empty = Regex::Create();
  Replacement replacement;
  TemplateProblem problem;
  // Prepare fails on a Regex that has never compiled anything, with its own error kind instead of
  // kNoSuchGroup.
  EXPECT_FALSE(replacement.Prepare(*empty, u"x", &problem));
  EXPECT_EQ(problem.error, TemplateError::kNotCompiled);
}

// Groups in the pattern's table but unnamed in the template still exist:
// (?<7>a) makes groups 1 to 6 that never take part.
TEST(Replace, GroupsBelowANumericNameAreEmpty) {
  auto regex = Regex::Create();
  ASSERT_EQ(regex->CompileUtf16(u"(?<7>a)", 0), 1);
  Replacement replacement;
  TemplateProblem problem;
  // $3 exists but never takes part, so it expands to nothing, and $7 gives "a": "ba" becomes
  // "b[a]".
  ASSERT_TRUE(replacement.Prepare(*regex, u"[$3$7]", &problem)) << problem.message;
  EXPECT_EQ(regex->ReplaceUtf16(u"ba", replacement).text, u"b[a]");
}

}  // namespace
}  // namespace engine
