// Highlights of a long text: what scrolls into view shows its highlights, and
// taking them off leaves none behind, also where the user typed after them.
#include "rich_box.h"

#include <string>
#include <vector>

namespace {

constexpr COLORREF kGreen = 0x0051FF4D, kRed = 0x004D4DFF;
constexpr int kLines = 3000;
constexpr int kLine = 14;  // box positions per line: "line 00000 ab" and the break

class HighlightViewTest : public RichBoxTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(RichBoxTest::SetUp());
    std::string text;
    char line[32];
    for (int i = 0; i < kLines; ++i) {
      snprintf(line, sizeof line, "line %05d ab\r\n", i);
      text += line;
    }
    SetText(rich, SKIN_PROP_RICH_TEXT, text.c_str());
    for (int i = 0; i < kLines; ++i) {
      starts.push_back(i * kLine + 5);  // the number
      lengths.push_back(5);
    }
    odd = BackgroundFormat(kGreen);
    even = BackgroundFormat(kRed);
    Pump();
  }
  void Highlight() {
    api.RichEdit_SetHighlights(rich, starts.data(), lengths.data(), kLines, &odd, &even);
  }
  // The view moved by the scroll bar or the wheel, then drawn.
  void Scroll(WPARAM how) {
    SendMessageW(box, WM_VSCROLL, how, 0);
    UpdateWindow(box);
    Pump();
  }
  void ScrollTo(int y) {
    POINT to = {0, y};
    SendMessageW(box, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&to));
    UpdateWindow(box);
    Pump();
  }
  int FirstLineShown() { return static_cast<int>(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0)); }

  std::vector<int> starts, lengths;
  CHARFORMAT2W odd{}, even{};
};

TEST_F(HighlightViewTest, StretchesScrolledIntoViewShowTheirColoursAndAllGoTogether) {
  Highlight();
  Pump();
  EXPECT_EQ(BackAt(5), static_cast<LONG>(kGreen));
  EXPECT_EQ(BackAt(kLine + 5), static_cast<LONG>(kRed));
  EXPECT_EQ(BackAt(kLine + 4), -1);

  for (int step = 0; step < 3; ++step) {
    if (step == 0) {
      ScrollTo(20000);
    } else {
      ScrollTo(step == 1 ? 8000 : 30000);
      Scroll(SB_LINEDOWN);
    }
    int line = FirstLineShown() + 1;
    ASSERT_GT(line, 30);
    EXPECT_EQ(BackAt(line * kLine + 5), static_cast<LONG>(line % 2 == 0 ? kGreen : kRed)) << "line " << line;
    EXPECT_EQ(BackAt(line * kLine + 10), -1) << "line " << line;
  }
  const int seenLine = FirstLineShown() + 1;

  api.RichEdit_SetHighlights(rich, nullptr, nullptr, 0, &odd, &even);
  ScrollTo(0);
  for (int line : {0, 1, seenLine, kLines - 1}) EXPECT_EQ(BackAt(line * kLine + 5), -1) << "line " << line;
}

TEST_F(HighlightViewTest, TextTypedBesideAHighlightKeepsNoColourOnceHighlightsGo) {
  Highlight();
  Pump();
  SetFocus(box);
  // Typed right after the first number: the new letters take its format.
  CHARRANGE after = {10, 10};
  SendMessageW(box, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&after));
  SendMessageW(box, WM_CHAR, L'x', 0);
  SendMessageW(box, WM_CHAR, L'y', 0);
  api.RichEdit_SetHighlights(rich, nullptr, nullptr, 0, &odd, &even);
  for (int pos : {5, 9, 10, 11, kLine + 2 + 5}) EXPECT_EQ(BackAt(pos), -1) << "at " << pos;
  EXPECT_EQ(api.RichEdit_GetCaret(rich), 12);

  // Undo brings the letters back as they were typed, and no highlight with them.
  Highlight();
  SendMessageW(box, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&after));
  SendMessageW(box, WM_KEYDOWN, VK_DELETE, 0);
  api.RichEdit_SetHighlights(rich, nullptr, nullptr, 0, &odd, &even);
  SendMessageW(box, EM_UNDO, 0, 0);
  api.RichEdit_SetHighlights(rich, nullptr, nullptr, 0, &odd, &even);
  for (int pos = 0; pos < 2 * kLine; ++pos) EXPECT_EQ(BackAt(pos), -1) << "at " << pos;
}

}  // namespace
