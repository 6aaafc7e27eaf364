// Characters outside GBK in both boxes: matched, listed, highlighted, saved as
// GB18030's four-byte sequences and restored; lone surrogates, which no file
// text can hold, told once and kept whole beside the file.
#include "workbench_fixture.h"

namespace workbench::testing {
namespace {

constexpr int64_t kOdd = 0x0051FF4D;
constexpr int64_t kEven = 0x004D4DFF;

// GB18030 bytes: test sources are compiled to GBK, which has none of these.
#define EMOJI "\x94\x39\xFC\x36"                                  // U+1F600, a pair
#define KOREAN "\x83\x36\x84\x33\x82\x37\xF4\x30\x83\x32\xEB\x35"  // U+D55C U+AD6D U+C5B4
#define EXT_B "\x95\x32\x82\x36"                                  // U+20000, a pair
#define KANA "\x81\x39\xA7\x35"                                   // U+30F7

class FullTextTest : public WorkbenchFixture {};

// Whatever is typed is in source.dat byte for byte and comes back after a
// restart; GBK's own characters keep their two bytes.
TEST_F(FullTextTest, SubjectsAndPatternsSurviveSaveAndRestart) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"ascii", "plain ascii 123"},
      {"two-byte", "中文 abc"},
      {"emoji at the start", EMOJI " ok"},
      {"emoji at the end", "ok " EMOJI},
      {"Korean and kana", "korean " KOREAN " kana " KANA},
      {"Extension B between lines", "a\r\n" EXT_B "\r\n" EXT_B EXT_B},
      {"everything with CR LF", "emoji " EMOJI " ok\r\nkorean " KOREAN " ok\r\n中" KANA EXT_B},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string firstLine = std::string(c.text).substr(0, std::string(c.text).find('\r'));
    TypeSubject(c.text);
    TypePattern(c.text);  // the one-line box keeps the first line
    EXPECT_EQ(ReadDataFile("source.dat"), c.text);
    EXPECT_EQ(ConfigValue("Pattern"), firstLine);
    Restart();
    EXPECT_EQ(SubjectText(), c.text);
    EXPECT_EQ(PatternText(), firstLine);
    EXPECT_EQ(ReadDataFile("source.dat"), c.text);
  }
}

TEST_F(FullTextTest, AnEmojiIsMatchedListedAndHighlightedOverItsTwoUnits) {
  Start();
  RunWith("\\uD83D\\uDE00|b", "a" EMOJI "b\r\n" EMOJI);
  ASSERT_EQ(RowCount(), 3);
  EXPECT_EQ(Cell(0, 1), EMOJI);
  EXPECT_EQ(Cell(1, 1), "b");
  EXPECT_EQ(Cell(2, 1), EMOJI);
  // Box: a0 emoji1-2 b3 break4 emoji5-6.
  const int64_t want[] = {-1, kOdd, kOdd, kEven, -1, kOdd, kOdd};
  for (int position = 0; position < 7; ++position) EXPECT_EQ(BackColourAt(position), want[position]) << position;
}

TEST_F(FullTextTest, RowClicksSelectGroupsOverFourByteCharacters) {
  WriteConfig("LookSubText", "1");
  Start();
  RunWith("(\\uD83D\\uDE00)(" KANA ")", EMOJI "\r\n" KOREAN EMOJI KANA);
  ASSERT_EQ(RowCount(), 1);
  EXPECT_EQ(Cell(0, 2), EMOJI);
  EXPECT_EQ(Cell(0, 3), KANA);
  // Box: emoji0-1 break2 Korean3-5 emoji6-7 kana8.
  ASSERT_TRUE(ClickRow(0, 1));
  EXPECT_EQ(Caret(), 6);
  EXPECT_EQ(SelectionLength(), 3);
  ASSERT_TRUE(ClickRow(0, 2));
  EXPECT_EQ(Caret(), 6);
  EXPECT_EQ(SelectionLength(), 2);
  ASSERT_TRUE(ClickRow(0, 3));
  EXPECT_EQ(Caret(), 8);
  EXPECT_EQ(SelectionLength(), 1);
}

// The UTF-16LE file that keeps a box's whole text.
std::string Utf16File(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

TEST_F(FullTextTest, LoneSurrogatesAreToldOnceAndKeptWholeBesideTheFile) {
  WriteConfig("Pattern", "b");
  Start();
  const std::u16string pasted(u"a\xD83D" "b");
  ASSERT_TRUE(kit::TypeUtf16(controls.subjectBox, pasted));
  EXPECT_EQ(ReadDataFile("source.dat"), "a?b");
  EXPECT_EQ(ReadDataFile("source.dat.whole-text-utf16.txt"), Utf16File(pasted));
  EXPECT_EQ(Status(), "1 个字符无法存入 source.dat，全文另存于 source.dat.whole-text-utf16.txt");
  // The box keeps the unit, and the run's positions stay in step with it.
  Tick();
  EXPECT_EQ(matchCaretStarts, (std::vector<int>{2}));
  EXPECT_EQ(BackColourAt(2), kOdd);
  EXPECT_EQ(GetTextProperty(controls.subjectBox, SKIN_PROP_RICH_TEXT), "a?b");
  const auto* held = reinterpret_cast<const char16_t*>(GetProperty(controls.subjectBox, SKIN_PROP_LOST_TEXT));
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(std::u16string(held), pasted);

  // Told once: a further edit that still loses says nothing, but is kept.
  InsertIntoSubject(3, "c");
  EXPECT_EQ(Status(), "匹配文本：");
  EXPECT_EQ(ReadDataFile("source.dat.whole-text-utf16.txt"), Utf16File(u"a\xD83D" "bc"));
  // One lone surrogate for another reads the same bytes; the kept text follows.
  kit::SelectText(controls.subjectBox, 1, 1);
  ASSERT_TRUE(kit::TypeUtf16(controls.subjectBox, std::u16string(1, u'\xDC00')));
  EXPECT_EQ(ReadDataFile("source.dat.whole-text-utf16.txt"), Utf16File(u"a\xDC00" "bc"));
  // Once the text is whole again, a new loss is told again.
  kit::SelectText(controls.subjectBox, 1, 1);
  ASSERT_TRUE(kit::TypeText(controls.subjectBox, "x"));
  EXPECT_EQ(ReadDataFile("source.dat"), "axbc");
  kit::SelectText(controls.subjectBox, 0, 0);
  ASSERT_TRUE(kit::TypeUtf16(controls.subjectBox, std::u16string(1, u'\xDE00')));
  EXPECT_EQ(Status(), "1 个字符无法存入 source.dat，全文另存于 source.dat.whole-text-utf16.txt");
}

TEST_F(FullTextTest, ALoneSurrogateInThePatternIsToldAndKept) {
  Start();
  const std::u16string typed(u"x\xDE00");
  ASSERT_TRUE(kit::TypeUtf16(controls.patternBox, typed));
  EXPECT_EQ(ConfigValue("Pattern"), "x?");
  EXPECT_EQ(ReadDataFile("config.ini.whole-text-utf16.txt"), Utf16File(typed));
  EXPECT_EQ(Status(), "1 个字符无法存入 config.ini，全文另存于 config.ini.whole-text-utf16.txt");
}

}  // namespace
}  // namespace workbench::testing
