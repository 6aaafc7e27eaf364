// Code page 936 both ways, with GB18030's four-byte sequences for what it
// cannot hold: the engine's ANSI boundary and the files rest on these answers.
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"

namespace {

struct Conversion {
  const char* name;
  std::string ansi;
  std::u16string wide;
};

const Conversion kBothWays[] = {
    {"empty", "", u""},
    {"ascii", "a1b22 (\\d+)", u"a1b22 (\\d+)"},
    {"controls", std::string("\r\n\t\0x", 5), std::u16string(u"\r\n\t\0x", 5)},
    {"two-byte", "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
    {"status text", "\xD5\xD2\xB5\xBD 2 \xB4\xA6", u"\u627E\u5230 2 \u5904"},
    {"button dots and cross", "\xA1\xA4\xA1\xA4\xA1\xA4\xA1\xC1", u"\u00B7\u00B7\u00B7\u00D7"},
    {"full-width comma", "\xA3\xAC", u"\uFF0C"},
    {"euro", "\x80", u"\u20AC"},
    {"last GB2312 character", "\xF7\xFE", u"\u9F44"},
    {"mixed", "a\xD6\xD0" "b\xCE\xC4" "c", u"a\u4E2Db\u6587c"},
    {"first user-defined", "\xAA\xA1", u"\uE000"},
    {"user-defined ends", "\xAF\xFE\xF8\xA1\xFE\xFE", u"\uE233\uE234\uE4C5"},
    {"user-defined with low trails", "\xA1\x40\xA1\x80\xA7\xA0", u"\uE4C6\uE505\uE765"},
    {"lone FF", "\xFF" "A", u"\uF8F5" "A"},
    // Outside GBK: four bytes each, a pair of units outside the BMP.
    {"emoji", "emoji \x94\x39\xFC\x36 ok", u"emoji \U0001F600 ok"},
    {"Korean", "\x83\x36\x84\x33\x82\x37\xF4\x30\x83\x32\xEB\x35", u"\uD55C\uAD6D\uC5B4"},
    {"CJK Extension B", "\x95\x32\x82\x36", u"\U00020000"},
    {"kana GBK lacks", "\x81\x39\xA7\x35\x81\x39\xA6\x36", u"\u30F7\u3094"},
    {"Thai", "\x81\x32\xCE\x39", u"\u0E01"},
    {"kept, not written as a look-alike", "\x81\x30\x86\x38", u"\u00C0"},
    {"first and last of the BMP's", "\x81\x30\x81\x30\x84\x31\xA4\x39", u"\u0080\uFFFF"},
    {"last code point", "\xE3\x32\x9A\x35", u"\U0010FFFF"},
    {"GBK A8 BC stays private-use, so U+1E3F is four bytes", "\x81\x35\xF4\x37", u"\u1E3F"},
    {"GBK's private-use pairs stay theirs", "\xFE\x50\xA2\xAB\xA8\xBF", u"\uE815\uE766\uE7C8"},
    {"characters GB18030 puts on those pairs", "\x83\x36\xC9\x34\x83\x36\xC8\x30", u"\u2E81\u01F9"},
    {"mixed with CR LF", "\x94\x39\xFC\x36\r\n\xD6\xD0\x95\x32\x82\x36\r\na", u"\U0001F600\r\n\u4E2D\U00020000\r\na"},
};

// Four-byte sequences of characters GBK has: read as the character, which is
// then written with its GBK bytes.
const Conversion kFourByteOfGbkCharacter[] = {
    {"lone FF's character", "\x83\x39\xFE\x30", u"\uF8F5"},
};

// Bytes that are no character: one unit per pair or stray lead byte, nothing lost.
const Conversion kInvalidAnsi[] = {
    {"lead byte at the end", "a\xD6", u"a?"},
    {"lead byte alone", "\x81", u"?"},
    {"unassigned pair takes a blank", "\x81\x20z", u"?z"},
    {"unassigned pair takes DEL", "\xA1\x7F" "b", u"?b"},
    {"NUL is not a trail byte", std::string("\x81\0b", 3), std::u16string(u"?\0b", 3)},
    {"four-byte sequence past U+10FFFF", "\xE3\x32\x9A\x36", u"?"},
    {"four-byte sequence between the BMP's and the rest", "a\x84\x31\xA5\x30" "b", u"a?b"},
    {"four-byte sequence cut short", "\x81\x30\x81", u"??"},
    {"digit after a lead byte, then no four-byte shape", "\x81\x30z", u"?z"},
};

// Code units that no narrow text can hold.
const Conversion kUnmappedWide[] = {
    {"lone high surrogate", "?", u"\xD800"},
    {"lone low surrogate", "a?z", u"a\xDC00z"},
    {"low before high", "??", u"\xDE00\xD83D"},
    {"high surrogate at the end", "a?", u"a\xD83D"},
};

TEST(CodePage, IsTheChineseOne) { EXPECT_EQ(platform::AnsiCodePage(), 936); }

TEST(CodePage, ConvertsBothWays) {
  for (const Conversion& c : kBothWays) {
    EXPECT_EQ(platform::AnsiToUtf16(c.ansi), c.wide) << c.name;
    EXPECT_EQ(platform::Utf16ToAnsi(c.wide), c.ansi) << c.name;
  }
}

TEST(CodePage, FourByteSequencesOfGbkCharactersAreRead) {
  for (const Conversion& c : kFourByteOfGbkCharacter) EXPECT_EQ(platform::AnsiToUtf16(c.ansi), c.wide) << c.name;
}

// Every unit of the BMP but the surrogates, and every 97th character beyond
// it, comes back as itself: nothing is written as "?" or as a look-alike.
TEST(CodePage, EveryCharacterSurvivesTheTrip) {
  std::u16string wide;
  for (char32_t c = 1; c < 0x10000; ++c) {
    if (c < 0xD800 || c > 0xDFFF) wide.push_back(static_cast<char16_t>(c));
  }
  for (char32_t c = 0x10000; c <= 0x10FFFF; c += 97) {
    wide.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
    wide.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
  }
  std::u16string back = platform::AnsiToUtf16(platform::Utf16ToAnsi(wide));
  ASSERT_EQ(back.size(), wide.size());
  size_t differ = 0;
  for (size_t i = 0; i < wide.size(); ++i) {
    if (back[i] != wide[i] && differ++ < 5)
      ADD_FAILURE() << "unit " << std::hex << int(wide[i]) << " came back as " << int(back[i]);
  }
  EXPECT_EQ(differ, 0u);
}

TEST(CodePage, LoneSurrogatesAreCounted) {
  EXPECT_EQ(platform::LoneSurrogates(u"a\U0001F600b"), 0u);
  EXPECT_EQ(platform::LoneSurrogates(std::u16string(u"\xD83D" "a\xDE00\xDE00\xD83D", 5)), 4u);
  EXPECT_EQ(platform::LoneSurrogates(u""), 0u);
}

TEST(CodePage, InvalidBytesBecomeOneUnitEach) {
  for (const Conversion& c : kInvalidAnsi) EXPECT_EQ(platform::AnsiToUtf16(c.ansi), c.wide) << c.name;
}

TEST(CodePage, UnitsWithoutACharacterBecomeQuestionMarks) {
  for (const Conversion& c : kUnmappedWide) EXPECT_EQ(platform::Utf16ToAnsi(c.wide), c.ansi) << c.name;
}

TEST(CodePage, ALongTextKeepsItsLength) {
  std::string ansi;
  std::u16string wide;
  for (int i = 0; i < 50000; ++i) {
    ansi += "\xD6\xD0x";
    wide += u"\u4E2Dx";
  }
  EXPECT_EQ(platform::AnsiToUtf16(ansi), wide);
  EXPECT_EQ(platform::Utf16ToAnsi(wide), ansi);
}

}  // namespace
