// A long text written into an empty rich-text box goes in a part at a time
// between the window's other work; reads, typing and other calls meanwhile
// see the whole text.
#include "rich_box.h"

#include <string>
#include <vector>

namespace {

class LongTextTest : public RichBoxTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(RichBoxTest::SetUp());
    for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(100000 + i) + "\r\n";  // 260,000 bytes
    ASSERT_GT(text.size(), 200000u);
  }
  // What the native box holds, with CR LF breaks.
  std::string Native() {
    GETTEXTLENGTHEX len = {GTL_USECRLF | GTL_PRECISE | GTL_NUMCHARS, 1200};
    LRESULT n = SendMessageW(box, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&len), 0);
    std::wstring wide(static_cast<size_t>(n) + 1, L'\0');
    GETTEXTEX get = {static_cast<DWORD>(wide.size() * sizeof(wchar_t)), GT_USECRLF, 1200, nullptr, nullptr};
    wide.resize(static_cast<size_t>(
        SendMessageW(box, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(&wide[0]))));
    return std::string(wide.begin(), wide.end());
  }
  std::string text;
};

TEST_F(LongTextTest, ReadsAreWholeAtOnceAndTheBoxHoldsAllOnceTheLoopHasRun) {
  SetText(rich, SKIN_PROP_RICH_TEXT, text.c_str());
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), text);
  EXPECT_EQ(api.RichEdit_GetCaret(rich), 0);
  PumpFor(3000);
  EXPECT_EQ(Native(), text);
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), text);
}

TEST_F(LongTextTest, TypingAndCallsBeforeTheEndSeeTheWholeText) {
  SetText(rich, SKIN_PROP_RICH_TEXT, text.c_str());
  Pump();
  // A key at the caret (the start), then a caret set far past the first part.
  SetFocus(box);
  SendMessageW(box, WM_CHAR, L'x', 0);
  EXPECT_EQ(Native(), "x" + text);
  const int last = static_cast<int>(text.size() / 13 * 12) - 3;  // in the last line, a box position per break
  api.RichEdit_SetCaret(rich, last);
  EXPECT_EQ(api.RichEdit_GetCaret(rich), last);
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), "x" + text);
}

TEST_F(LongTextTest, HighlightsSetMeanwhileShowAndTheRestComesWithout) {
  SetText(rich, SKIN_PROP_RICH_TEXT, text.c_str());
  Pump();
  // Each line's number, up to the very end of the text.
  std::vector<int> starts, lengths;
  for (int i = 0; i < 20000; ++i) {
    starts.push_back(i * 12 + 5);
    lengths.push_back(6);
  }
  const CHARFORMAT2W odd = BackgroundFormat(0x0051FF4D), even = BackgroundFormat(0x004D4DFF);
  api.RichEdit_SetHighlights(rich, starts.data(), lengths.data(), 20000, &odd, &even);
  PumpFor(3000);
  EXPECT_EQ(Native(), text);
  // The first line shows its highlight; a line written later has no colour
  // where no stretch is.
  EXPECT_EQ(BackAt(5), 0x0051FF4D);
  EXPECT_EQ(BackAt(15000 * 12 + 2), -1);
}

TEST_F(LongTextTest, TextWithLoneBreaksIsWrittenAtOnce) {
  std::string lone = text;
  lone[5] = '\n';  // the box keeps it as a break of its own, read back as CR LF
  SetText(rich, SKIN_PROP_RICH_TEXT, lone.c_str());
  std::string read = GetText(rich, SKIN_PROP_RICH_TEXT);
  EXPECT_EQ(read, Native());
  EXPECT_EQ(read.substr(0, 8), "line \r\n0");
}

}  // namespace
