// The texts that every matching line must hold: what is found for the
// patterns that matter, and, over generated patterns, that no line the engine
// matches lacks all of them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cli/required_text.h"
#include "cli/utf8.h"
#include "engine/flags.h"
#include "vintrel/vintrel.h"

namespace cli {
namespace {

// The texts between "|", a letter of either case as "[aA]".
std::string Joined(const std::vector<std::u16string>& texts) {
  std::string out;
  for (const auto& t : texts) {
    if (!out.empty()) out += "|";
    for (char16_t u : t) {
      if (u >= 0xE000 && u < 0xE080) {
        const char lower = static_cast<char>(u - 0xE000);
        out += std::string("[") + lower + static_cast<char>(lower - 32) + "]";
      } else {
        out += Utf16ToUtf8(std::u16string(1, u));
      }
    }
  }
  return out;
}

TEST(RequiredTexts, FoundAsTheCompilerReadsThePattern) {
  struct {
    const char* pattern;
    uint32_t flags;
    const char* texts;  // "|" between alternatives
  } cases[] = {
      {"[\\w\\.+-]+@[\\w\\.-]+\\.[\\w\\.-]+", 0, "@"},
      {"[\\w]+://[^/\\s?#]+[^\\s?#]+(?:\\?[^\\s#]*)?", 0, "://"},
      {"\\b[a-z]+(?:_[a-z]+)+\\b", 0, "_"},
      {"\\b\\w+(?=\\()", 0, "("},           // a look-ahead's text is in the line
      {"(?<=\\$)\\w+", 0, "$"},
      {"\\w+(?!@)", 0, ""},                 // a negative one says nothing
      {"^#+ .*$", 0, "# "},                 // "#+" ends one text and begins the next
      {"ab+c", 0, "ab"},
      {"abc*d", 0, "ab"},                   // "c*" breaks the text
      {"a(?:b_|d_)e", 0, "b_|d_"},
      {"a(?:b_|d*)f", 0, "f"},             // a branch without a text
      {"cat|dog", 0, "cat|dog"},
      {"a|b|c|d|e", 0, ""},                 // too many to scan for
      {"\\b(?:function|return|class)\\b", 0, "function|return|class"},
      {"x{0}@", 0, "@"},
      {"@{x}y", 0, "y"},                    // "{x}" repeats nothing: the "@" is gone
      {"a{2,3}", 0, "a"},
      {"*a", 0, "*a"},                      // a quantifier with nothing to repeat is a literal
      {"a)b", 0, "a"},                      // an unmatched ")" ends the pattern
      {"(?i)ab_c", 0, "[aA][bB]_[cC]"},
      {"ab(?i)_c|x@y", 0, "ab_[cC]|[xX]@[yY]"},  // "(?i)" reaches the later alternative
      {"a_B", engine::IGNORE_CASE, "[aA]_[bB]"},
      {"(?i:a)b@", 0, "[aA]b@"},
      {"\\b(?:python|ruby)\\b", engine::IGNORE_CASE, "[pP][yY][tT][hH][oO][nN]|[rR][uU][bB][yY]"},
      {"\\x{E061}b", 0, "b"},              // a unit that stands for a folded letter in texts
      {"(?-i)ab", engine::IGNORE_CASE, "ab"},
      {"[a-z@]+x", 0, "x"},                 // "@" inside a set is not required
      {"[[:alpha:]@]z", 0, "z"},
      {"[[:foo:]@]z", 0, "z"},
      {"(?<n>ab)\\k<n>", 0, "ab"},          // the name is no literal
      {"(ab)\\1x", 0, "ab"},
      {"\\Qa.b\\E", 0, "a.b"},
      {"a # comment\n b", engine::EXTENDED, "ab"},
      {"a\\nb", 0, "b"},                    // no line break in a text
      {"\\x{FFFD}z", 0, "z"},               // what bad input decodes to
      {"(?(1)a|b)c", 0, ""},                // conditionals are not followed
      {"(?R)?x", 0, ""},
      {"\\u4E2D\\u6587", 0, "\xE4\xB8\xAD\xE6\x96\x87"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Joined(RequiredTexts(Utf8ToUtf16(c.pattern), c.flags)), c.texts) << c.pattern;
}

TEST(TextScan, FindsTheLeftmostTextThatEndsInTheStretch) {
  TextScan folded;
  folded.Prepare({u"\uE061\uE062_", u"\uE07A"});  // "ab_" and "z" in either case
  const std::string mixed = "xAb ab aB_y\xC1Z";
  EXPECT_EQ(folded.Find(mixed.data(), 0, mixed.size()), 7u);
  EXPECT_EQ(folded.Find(mixed.data(), 8, mixed.size()), 12u);
  EXPECT_EQ(folded.Find(mixed.data(), 0, 9), 9u);  // "aB_" would end past 9
  TextScan scan;
  scan.Prepare({u"://", u"@", u"\u4E2D"});
  const std::string text = "ab@c://d\xE4\xB8\xAD:/";
  EXPECT_EQ(scan.Find(text.data(), 0, text.size()), 2u);
  EXPECT_EQ(scan.Find(text.data(), 3, text.size()), 4u);
  EXPECT_EQ(scan.Find(text.data(), 5, text.size()), 8u);
  EXPECT_EQ(scan.Find(text.data(), 4, 6), 6u);  // "://" would end past 6
  EXPECT_EQ(scan.Find(text.data(), 11, text.size()), text.size());
}

// Patterns made of the pieces whose reading is easy to get wrong, searched
// in lines made of the units they name: a line that matches holds a text.
TEST(RequiredTexts, EveryMatchingLineHoldsOne) {
  const std::vector<std::string> pieces = {
      "a", "b", "@", "_", "ab", "(", ")", "(?:", "(?=", "(?!", "(?<=", "(?<!", "(?i)", "(?i:", "(?>",
      "(?<n>", "|", "?", "*", "+", "{2}", "{0}", "{1,}", "{x}", "{", "}", "[", "]", "[^", "-", "^", "$",
      "\\b", "\\w", "\\s", ".", "\\1", "\\k<n>", "\\Q", "\\E", "[:alpha:]", ":", "\\@", "'", "\\"};
  const std::vector<std::string> lines = {"", "a", "ab", "a@b", "_", "b_a", "@@", "ab ab", "(a)", "A_B",
                                          "{2}", "a{x}", "[ab]", "-", ":", "a'b", "\\", "x@y_z", "aab@_"};
  std::mt19937 random(20261213);
  int withTexts = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string pattern;
    for (int k = 1 + random() % 6; k > 0; --k) pattern += pieces[random() % pieces.size()];
    const uint32_t flags = random() % 4 == 0 ? engine::IGNORE_CASE : 0;
    auto texts = RequiredTexts(Utf8ToUtf16(pattern), flags);
    if (texts.empty()) continue;
    ++withTexts;
    auto regex = engine::Regex::Create();
    if (!regex->CompileUtf16(Utf8ToUtf16(pattern), flags)) continue;
    TextScan scan;
    scan.Prepare(texts);
    for (const auto& line : lines) {
      int s, e;
      if (!regex->FindUtf16(Utf8ToUtf16(line), 0, &s, &e)) continue;
      const bool holds = scan.Find(line.data(), 0, line.size()) < line.size();
      EXPECT_TRUE(holds) << pattern << " flags " << flags << " matches \"" << line << "\" without "
                         << Joined(texts);
    }
  }
  EXPECT_GT(withTexts, 5000);  // the generator does reach the analysis
}

}  // namespace
}  // namespace cli
