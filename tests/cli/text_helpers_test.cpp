// vintrel-grep's UTF-8 and JSON helpers at the edges that matter.
#include <gtest/gtest.h>

#include <string>

#include "cli/grep_options.h"
#include "cli/json.h"
#include "cli/utf8.h"

namespace cli {
namespace {

TEST(Utf8ToUtf16, ValidAndInvalidSequences) {
  struct {
    std::string in;
    std::u16string out;
  } cases[] = {
      {"a\xE4\xB8\xAD", u"a\u4E2D"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},         // becomes a surrogate pair
      {"\xFF" "a", u"\uFFFD" "a"},                  // one unit per bad byte
      {"\xE4\xB8", u"\uFFFD\uFFFD"},                // truncated at the end
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},      // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << c.in;
  // Runs of ASCII taken sixteen bytes at a time, a wider sequence or a bad
  // byte anywhere in or after them.
  for (size_t at = 0; at < 40; ++at) {
    for (const char* odd : {"\xE4\xB8\xAD", "\xFF"}) {
      std::string in(40, 'a');
      in.insert(at, odd);
      std::u16string out(40, u'a');
      out.insert(at, odd[1] ? u"\u4E2D" : u"\uFFFD");
      EXPECT_EQ(Utf8ToUtf16(in), out) << at;
    }
  }
}

TEST(Utf16ToUtf8, PairsAndLoneSurrogates) {
  struct {
    std::u16string in;
    std::string out;
  } cases[] = {
      {u"a\u4E2D", "a\xE4\xB8\xAD"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::u16string(1, char16_t(0xD83D)), "\xEF\xBF\xBD"},  // half of a pair
      {std::u16string(1, char16_t(0xDE00)) + u"x", "\xEF\xBF\xBDx"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16ToUtf8(c.in), c.out);
}

TEST(JsonString, EscapesWhatJsonRequires) {
  struct {
    std::string in, out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\r\n\t\b\f", "\"\\r\\n\\t\\b\\f\""},
      {std::string("\x01\0", 2), "\"\\u0001\\u0000\""},
      {"\xE4\xB8\xAD/", "\"\xE4\xB8\xAD/\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.in), c.out);
}

TEST(ParseGrepColors, ReadAsGnuGrepReadsThem) {
  auto dump = [](const GrepColors& c) {
    return c.ms + "," + c.mc + "," + c.sl + "," + c.cx + "," + c.fn + "," + c.ln + "," + c.bn + "," + c.se +
           (c.rv ? ",rv" : "") + (c.ne ? ",ne" : "");
  };
  struct {
    const char* value;
    const char* colors;
  } cases[] = {
      {nullptr, "01;31,01;31,,,35,32,32,36"},
      {"", "01;31,01;31,,,35,32,32,36"},
      {"ms=4:mc=5:sl=1:cx=2:fn=3:ln=6:bn=7:se=8", "4,5,1,2,3,6,7,8"},
      {"mt=1;34", "1;34,1;34,,,35,32,32,36"},
      {"fn=:ln=", "01;31,01;31,,,,,32,36"},
      {"rv:ne", "01;31,01;31,,,35,32,32,36,rv,ne"},
      {"fn=33::bogus=1:ln=34", "01;31,01;31,,,33,34,32,36"},  // unknown names and empty entries passed over
      {"fn=33:ms=1x:ln=34", "01;31,01;31,,,33,32,32,36"},    // a bad value ends the reading
      {"FN=33:fn", "01;31,01;31,,,35,32,32,36"},             // names are lower case and take a value
  };
  for (const auto& c : cases) EXPECT_EQ(dump(ParseGrepColors(c.value)), c.colors) << (c.value ? c.value : "unset");
}

}  // namespace
}  // namespace cli
