// The byte-text helpers that need no window: cell description pieces, the
// subject buffer's stretches and searches, the font record and CHARFORMAT2W.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/posix/posix_platform.h"
#include "workbench/cell_description.h"
#include "workbench/match_run.h"
#include "workbench/settings.h"
#include "workbench/workbench_state.h"

namespace workbench {
namespace {

// Reads four bytes at offset as a little-endian value: the loop starts at the highest byte and
// shifts each lower one in, so bytes 0x74 0 0 0 give 116.
uint32_t ReadUint32(const std::vector<uint8_t>& record, int offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | record[offset + i];
  return v;
}

// Each case says whether the text is nothing but back-to-back copies of the piece; the empty text
// counts as true, and one stray byte, such as the extra LF in CR LF LF, makes it false.
TEST(ConsistsOnlyOf, Cases) {
  struct Case {
    const char* text;
    const char* piece;
    bool expected;
  } cases[] = {
      {"", "\r\n", true},        {"   ", " ", true},           {"\r\n\r\n", "\r\n", true},
      {"\r\n\n", "\r\n", false}, {"\r\r\n\n", "\r\n", false}, {"\r\r", "\r", true},
      {"\r\n", "\r", false},     {" a ", " ", false},         {"\t\t", " ", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConsistsOnlyOf(c.text, c.piece), c.expected) << "text '" << c.text << "'";
  }
}

// The count comes back as a decimal string, and searching moves on one byte past each hit's start,
// so "aaaa" with "aa" hits at bytes 0, 1 and 2, giving "3".
TEST(CountOccurrences, CountsEachHitOneByteOnFromTheLast) {
  EXPECT_EQ(CountOccurrences("", "\r\n"), "0");
  EXPECT_EQ(CountOccurrences("   ", " "), "3");
  EXPECT_EQ(CountOccurrences("\r\n\r\n", "\r\n"), "2");
  EXPECT_EQ(CountOccurrences("aaaa", "aa"), "3");  // overlapping hits count
  EXPECT_EQ(CountOccurrences(std::string(12, '\t'), "\t"), "12");
}

// A text with no white space at either end, such as "x" or "a\r\nb", gets an empty label, and a
// one-byte text gets the label for both ends at once.
TEST(EdgeLabel, HeadAndTailKinds) {
  struct Case {
    const char* text;
    const char* label;
  } cases[] = {
      {" a ", "首尾空格"},
      {"\ta\r\n", "首制表尾回行"},
      {"a\r\nb", ""},
      {"\r\n\n", "首回行尾换行"},
      {"a\r\n", "尾回车换行符"},
      {"\r\na", "首回车换行符"},
      {"\na\r", "首换行尾回车"},
      {"\ra\t", "首回车尾制表"},
      {"x", ""},
      {"\n", "首尾换行符"},   // one byte: no two-byte head or tail
      {"\r", "首尾回车符"},
      {"中 ", "尾空格"},      // a two-byte character is no white space
      {"\r\n\r\n", "首尾回行符"},
  };
  for (const Case& c : cases) EXPECT_EQ(EdgeLabel(c.text), c.label) << "text '" << c.text << "'";
}

// Positions are 1-based from the start, or count back from the end when negative; a stretch
// running past the end is cut short (5 with length 10 gives "ef"), and position 0, length 0 or a
// position beyond either end gives "".
TEST(TextStretch, StartsFromEitherEnd) {
  const std::string text = "abcdef";
  EXPECT_EQ(TextStretch(text, 1, 2), "ab");
  EXPECT_EQ(TextStretch(text, 5, 10), "ef");
  EXPECT_EQ(TextStretch(text, -2, 2), "ef");
  EXPECT_EQ(TextStretch(text, -6, 1), "a");
  EXPECT_EQ(TextStretch(text, 7, 1), "");
  EXPECT_EQ(TextStretch(text, -7, 1), "");
  EXPECT_EQ(TextStretch(text, 0, 3), "");
  EXPECT_EQ(TextStretch(text, 2, 0), "");
}

// A hit exactly at the start position counts, so from 3 the next CR LF is at 5; a start past the
// last hit gives -1.
TEST(FindText, OneBasedPositionsOrMinusOne) {
  const std::string text = "a\r\nb\r\nc";
  EXPECT_EQ(FindText(text, "\r\n"), 2);
  EXPECT_EQ(FindText(text, "\r\n", 2), 2);
  EXPECT_EQ(FindText(text, "\r\n", 3), 5);
  EXPECT_EQ(FindText(text, "\r\n", 6), -1);
  EXPECT_EQ(FindText(text, "\r\n", 100), -1);
  EXPECT_EQ(FindText(text, "B"), -1);  // case-sensitive
  EXPECT_EQ(FindText("", "x"), -1);
}

TEST(BuiltinListFont, FaceInUtf16ThenZeros) {
  std::vector<uint8_t> font = BuiltinListFont();
  ASSERT_EQ(font.size(), 84u);
  const uint8_t face[] = {0xAE, 0x5F, 0x6F, 0x8F, 0xC5, 0x96, 0xD1, 0x9E};  // 微软雅黑
  EXPECT_EQ(std::memcmp(font.data(), face, sizeof face), 0);
  for (size_t i = sizeof face; i < font.size(); ++i) EXPECT_EQ(font[i], 0) << "byte " << i;
}

// MakeCharFormat reads the platform's screen dpi, so each test resets the platform afterwards to
// keep one test's dpi out of the next.
class CharFormatTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::posix::ResetForTest(); }
};

// Giving a back colour adds 0x04000000 to the mask, against 0xE0000000 without one.
TEST_F(CharFormatTest, HighlightRecord) {
  std::vector<uint8_t> f = MakeCharFormat("微软雅黑", 12, 0, 0x0051FF4D, 0);
  ASSERT_EQ(f.size(), 116u);
  EXPECT_EQ(ReadUint32(f, kCfCbSize), 116u);
  EXPECT_EQ(ReadUint32(f, kCfMask), 0xE4000000u);
  EXPECT_EQ(ReadUint32(f, kCfEffects), 0u);
  EXPECT_EQ(ReadUint32(f, kCfHeight), 180u);  // 12 px at 96 dpi
  EXPECT_EQ(ReadUint32(f, kCfTextColour), 0u);
  EXPECT_EQ(ReadUint32(f, kCfBackColour), 0x0051FF4Du);
  EXPECT_EQ(f[kCfFaceName], 0xAE);
  EXPECT_EQ(f[kCfFaceName + 8], 0);  // terminating NUL
}

// The effect bits land both in the effects field and in the mask's low bits: 0x40 gives
// 0xE0000040.
TEST_F(CharFormatTest, DefaultRecordOfTheSubjectBox) {
  std::vector<uint8_t> f = MakeCharFormat("", 0, 0, std::nullopt, 0x40);
  EXPECT_EQ(ReadUint32(f, kCfMask), 0xE0000040u);
  EXPECT_EQ(ReadUint32(f, kCfEffects), 0x40u);
  EXPECT_EQ(ReadUint32(f, kCfBackColour), 0u);
  EXPECT_EQ(ReadUint32(f, kCfHeight), 180u);  // height 0 means 12 px
  EXPECT_EQ(f[kCfFaceName], 0xAE);  // the empty face means 微软雅黑
}

// Twips are pixels times 1440 over dpi, rounded: 12 px at 110 dpi is 17280 / 110, about 157.09, so
// 157.
TEST_F(CharFormatTest, HeightFollowsTheScreenDpiWithRounding) {
  struct Case {
    int dpi, height;
    uint32_t twips;
  } cases[] = {{96, 12, 180}, {120, 12, 144}, {144, 12, 120}, {96, 1, 15}, {120, 7, 84}, {110, 12, 157}};
  for (const Case& c : cases) {
    platform::posix::SetScreenDpiY(c.dpi);
    EXPECT_EQ(ReadUint32(MakeCharFormat("", c.height, 0, std::nullopt, 0), kCfHeight), c.twips)
        << c.dpi << " dpi, " << c.height << " px";
  }
}

// The face is cut to 31 characters so the 32nd UTF-16 slot, at byte 62, still holds the
// terminating zero.
TEST_F(CharFormatTest, LongFaceKeepsItsTerminator) {
  std::vector<uint8_t> f = MakeCharFormat(std::string(40, 'x'), 20, 0x123456, std::nullopt, 0);
  EXPECT_EQ(f[kCfFaceName + 2 * 30], 'x');
  EXPECT_EQ(f[kCfFaceName + 2 * 31], 0);
  EXPECT_EQ(ReadUint32(f, kCfTextColour), 0x123456u);
  EXPECT_EQ(ReadUint32(f, kCfMask), 0xE0000000u);
}

}  // namespace
}  // namespace workbench
