// A text past 100,000 lines is shown through the rich-text box's own view:
// what it hands out, how keys, the clipboard and undo edit it, what it draws
// and where it scrolls, and the way back to the native box.
#include <algorithm>
#include <string>

#include "rich_box.h"

namespace {

// Enough lines for SetText to hand the text to the view, which InView checks.
constexpr int kLines = 120000;
// Five for the word and its space, six digits (100000 to 219999 all have six) and one for the
// break; the CR LF is two bytes, so each line is 13 bytes of text but 12 positions.
constexpr int kLinePositions = 12;  // "line NNNNNN" and its break

class TextViewTest : public RichBoxTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(RichBoxTest::SetUp());
    // Each test starts from the same text of kLines lines, built after the base setup.
    for (int i = 0; i < kLines; ++i) text += "line " + std::to_string(100000 + i) + "\r\n";
  }
  // Box() is called on each check rather than kept, since the window behind the control changes
  // between the native box and the view.
  bool InView() { return ClassOf(Box()) == L"SkinKit.TextView"; }
  // The vertical scroll bar's position, which the tests compare with line numbers.
  int ScrollLine() {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_POS;
    GetScrollInfo(Box(), SB_VERT, &si);
    return si.nPos;
  }
  static void PutOnClipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // One more wchar_t for the terminating null, which the copy below includes; once
    // SetClipboardData succeeds the clipboard holds this memory.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* chars = static_cast<wchar_t*>(GlobalLock(data));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, chars);
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
  }
  // Pixels of one colour in a band of the view's rows.
  int ColourPixels(COLORREF colour, int top, int height) {
    // A new snapshot on each call, so the count reflects the latest drawing; rows past the
    // snapshot's height are skipped.
    const Snapshot shot = Shoot(Box());
    int n = 0;
    for (int y = top; y < std::min(shot.height, top + height); ++y) {
      for (int x = 0; x < shot.width; ++x) n += shot.At(x, y) == colour ? 1 : 0;
    }
    return n;
  }
  std::string text;
};

TEST_F(TextViewTest, HoldsTheTextAsWrittenAndALaterShortTextGoesBackToTheNativeBox) {
  // Breaks of every kind come back as CR LF, one position each.
  std::string mixed = text.substr(0, 24) + "a\nb\rc" + text.substr(24);
  // Byte 24 falls inside the second line's number, before its last digit, so an LF and a CR land
  // in the middle of a line.
  SetText(rich, SKIN_PROP_RICH_TEXT, mixed.c_str());
  ASSERT_TRUE(InView());
  // Each of the two breaks is handed back as CR LF.
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), text.substr(0, 24) + "a\r\nb\r\nc" + text.substr(24));
  EXPECT_EQ(api.RichEdit_GetCaret(rich), 0);
  // A short text written afterwards moves the control back to the native box.
  SetText(rich, SKIN_PROP_RICH_TEXT, "short\r\ntext");
  EXPECT_FALSE(InView());
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), "short\r\ntext");
}

TEST_F(TextViewTest, KeysEditAtTheCaretAndUndoTakesRunsBackAStepAtATime) {
  SetText(rich, SKIN_PROP_RICH_TEXT, text.c_str());
  api.RichEdit_SetCaret(rich, kLinePositions);  // the start of line 1
  // Typing a and b leaves the caret at 14; Backspace removes b, Delete removes the l after the
  // caret, and Enter puts a break after a, leaving a, a break, then ine on the next line.
  Press('A', false, L'a');
  Press('B', false, L'b');
  EXPECT_EQ(api.RichEdit_GetCaret(rich), kLinePositions + 2);
  Press(VK_BACK);
  Press(VK_DELETE);  // the "l" of "line"
  Press(VK_RETURN, false, L'\r');
  const std::string edited = text.substr(0, 13) + "a\r\nine" + text.substr(17);
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), edited);
  Press(VK_END);
  // The new line, ine and its number, is ten positions long and starts at 14.
  EXPECT_EQ(api.RichEdit_GetCaret(rich), kLinePositions + 2 + 10);
  Press(VK_HOME);
  EXPECT_EQ(api.RichEdit_GetCaret(rich), kLinePositions + 2);
  Press(VK_LEFT);
  // Left from a line's start steps onto the break before it, one position back.
  EXPECT_EQ(api.RichEdit_GetCaret(rich), kLinePositions + 1);
  Press(VK_END, true);
  // All 120,000 lines at 12 positions each, plus one for the net change: two typed, two deleted,
  // one break added.
  EXPECT_EQ(api.RichEdit_GetCaret(rich), kLines * kLinePositions + 1);
  // Enter, the Delete, the Backspace and the typed run: one step each.
  const std::string steps[] = {text.substr(0, 13) + "aine" + text.substr(17),
                               text.substr(0, 13) + "aline" + text.substr(17),
                               text.substr(0, 13) + "abline" + text.substr(17), text};
  for (const std::string& want : steps) {
    Press('Z', true);
    EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), want);
  }
  // Redo reverses the last undo, bringing back the typed a and b.
  Press('Y', true);
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), text.substr(0, 13) + "abline" + text.substr(17));
}

TEST_F(TextViewTest, ADoubleClickSelectsAWordAndAThirdClickItsLine) {
  SetText(rich, SKIN_PROP_RICH_TEXT, text.c_str());
  // A point on the first line's first word.
  const LPARAM onFirstWord = MAKELPARAM(10, 5);
  SendMessageW(Box(), WM_LBUTTONDOWN, MK_LBUTTON, onFirstWord);
  SendMessageW(Box(), WM_LBUTTONUP, 0, onFirstWord);
  // Down, up, double-click, up: the messages Windows sends for a double click.
  SendMessageW(Box(), WM_LBUTTONDBLCLK, MK_LBUTTON, onFirstWord);
  SendMessageW(Box(), WM_LBUTTONUP, 0, onFirstWord);
  EXPECT_EQ(api.RichEdit_GetCaret(rich), 0);
  // The word alone, four positions from 0, without the space after it.
  EXPECT_EQ(api.RichEdit_GetSelectionLength(rich), 4);
  SendMessageW(Box(), WM_LBUTTONDOWN, MK_LBUTTON, onFirstWord);
  SendMessageW(Box(), WM_LBUTTONUP, 0, onFirstWord);
  // A further click selects the whole line with its break, 12 positions.
  EXPECT_EQ(api.RichEdit_GetSelectionLength(rich), kLinePositions);
}

TEST_F(TextViewTest, AReadOnlyViewMovesTheCaretButNeitherDeletesNorSelects) {
  SetText(rich, SKIN_PROP_RICH_TEXT, text.c_str());
  api.Control_SendMessage(rich, SKIN_MSG_SET, SKIN_PROP_READ_ONLY, 1);
  api.RichEdit_SetCaret(rich, 5);
  for (int key : {VK_BACK, VK_DELETE}) {
    Press(key);
    // With the view read-only, Backspace and Delete change neither the caret nor the selection.
    EXPECT_EQ(api.RichEdit_GetCaret(rich), 5);
    EXPECT_EQ(api.RichEdit_GetSelectionLength(rich), 0);
  }
  Press(VK_DOWN);
  // Down moves one line; all lines have the same length, so the column stays 5 and the caret gains
  // 12.
  EXPECT_EQ(api.RichEdit_GetCaret(rich), 5 + kLinePositions);
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), text);
}

TEST_F(TextViewTest, CopiesAndPastesUnicodeTextWithItsBreaks) {
  SetText(rich, SKIN_PROP_RICH_TEXT, text.c_str());
  api.RichEdit_SetCaret(rich, 5);
  api.RichEdit_SetSelectionLength(rich, kLinePositions);  // "100000" CR LF "line "
  Press('X', true);
  EXPECT_EQ(ClipboardUnicode(), L"100000\r\nline ");
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), "line 100001\r\n" + text.substr(26));
  PutOnClipboard(L"x\ny\x4E2D\xD83D\xDE00");
  Press('V', true);
  // The paste adds x, the LF as one break, y, the CJK character and the two-unit pair: six
  // positions after 5.
  EXPECT_EQ(api.RichEdit_GetCaret(rich), 5 + 6);
  // GBK out, with GB18030's four bytes for what GBK lacks.
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT).substr(0, 15), "line x\r\ny\xD6\xD0\x94\x39\xFC\x36");
}

TEST_F(TextViewTest, DrawsTheHighlightsInViewWhereverItScrolls) {
  SetText(rich, SKIN_PROP_RICH_TEXT, text.c_str());
  const COLORREF green = RGB(0, 200, 0);
  const CHARFORMAT2W format = BackgroundFormat(green);
  const int distant = 60000 * kLinePositions;
  const int starts[] = {5, distant + 5}, lengths[] = {6, 6};
  api.RichEdit_SetHighlights(rich, starts, lengths, 2, &format, &format);
  // A 14-pixel band at the top holds the first line's highlight.
  EXPECT_GT(ColourPixels(green, 0, 14), 20);
  api.RichEdit_EnsureVisible(rich, distant);
  const int line = ScrollLine();
  EXPECT_LT(line, 60000);
  // EnsureVisible leaves the target a few lines below the top, so the top band shows no green
  // while the 80-pixel band does.
  EXPECT_GT(line, 60000 - 6);
  EXPECT_EQ(ColourPixels(green, 0, 14), 0);
  EXPECT_GT(ColourPixels(green, 0, 80), 20);
  // The wheel scrolls the view, not the caret, and the scroll bar follows.
  SendMessageW(Box(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  EXPECT_GT(ScrollLine(), line);
  EXPECT_EQ(api.RichEdit_GetCaret(rich), 0);
  // Null arrays with a count of 0 remove all highlights.
  api.RichEdit_SetHighlights(rich, nullptr, nullptr, 0, nullptr, nullptr);
  api.RichEdit_EnsureVisible(rich, 0);
  EXPECT_EQ(ScrollLine(), 0);
  EXPECT_EQ(ColourPixels(green, 0, 80), 0);
}

TEST_F(TextViewTest, APasteThatMakesTheTextLongMovesItToTheViewAndCtrlZBack) {
  SetText(rich, SKIN_PROP_RICH_TEXT, "before");
  ASSERT_FALSE(InView());
  // The text is ASCII, so widening each byte gives the same characters and the same length, which
  // the next line checks.
  PutOnClipboard(std::wstring(text.begin(), text.end()));
  ASSERT_EQ(ClipboardUnicode().size(), text.size());
  // Position 6 is the end of the word before, where the paste goes.
  api.RichEdit_SetCaret(rich, 6);
  Pump();  // the native box draws again after a program's caret move
  Press('V', true);
  // The paste makes the text long enough to move to the view, and undo and redo move it back and
  // forth along with the text.
  EXPECT_TRUE(InView());
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), "before" + text);
  Press('Z', true);
  EXPECT_FALSE(InView());
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), "before");
  Press('Y', true);
  EXPECT_TRUE(InView());
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), "before" + text);
}

}  // namespace
