/*
 * Drives the skin rich-edit control through its API and checks the result both there and in the
 * native rich-text window it wraps, which tests reach with rich-edit messages. SetUp creates the
 * control in the fixture's window, finds that inner window and clears the recorded events, so each
 * test counts only what it causes. Text goes in and out through SetText and GetText on
 * SKIN_PROP_RICH_TEXT. Caret, selection and formats go through the RichEdit_ calls, and event
 * tests read what EventsOf recorded. FormatAt reads a format by moving the native selection, so
 * each call to it here comes after the test's own selection work is done.
 */
#include "kit.h"

#include <richedit.h>

namespace {

class RichEditTest : public KitTest {
 protected:
  void SetUp() override {
    // The base SetUp makes window, which the control is created in, so it has to run first.
    KitTest::SetUp();
    rich = api.CreateControl_SkinRichEdit(window, -1, 10, 10, 400, 200);
    // A fatal failure in SetUp keeps the test body from running, so no test sends messages to a
    // missing control or window.
    ASSERT_NE(rich, 0);
    box = Inner(rich, L"rich");
    ASSERT_NE(box, nullptr);
    // Clearing here lets tests such as ProgramSetTextRaisesOneChangeEachTime count only events
    // raised after setup, and so expect exactly two.
    ClearEvents();
  }
  CHARFORMAT2W FormatAt(int pos) {
    // Selects the single position pos and reads the selection's format, which leaves the native
    // selection on that position afterwards.
    CHARRANGE r = {pos, pos + 1};
    SendMessageW(box, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
    CHARFORMAT2W cf = {};
    // The native box uses cbSize to tell which CHARFORMAT structure it was given.
    cf.cbSize = sizeof cf;
    SendMessageW(box, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    return cf;
  }
  // A background format: with dwEffects left at zero, CFE_AUTOBACKCOLOR is off, so crBackColor is
  // applied rather than the automatic background.
  static CHARFORMAT2W Highlight(COLORREF back) {
    CHARFORMAT2W cf = {};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_BACKCOLOR | CFM_COLOR;
    cf.crBackColor = back;
    return cf;
  }
  // Handle of the control under test; 0 until SetUp succeeds.
  SkinHandle rich = 0;
  // The native rich-text window inside rich, messaged directly so its state can be compared with
  // what the API reports.
  HWND box = nullptr;
};

// One text written with SetText and the text GetText must return for it.
struct RoundTrip {
  const char* in;
  const char* out;
};

TEST_F(RichEditTest, TextGoesOutWithCrLfWhateverItCameInAs) {
  // A lone LF and a lone CR each read back as CR LF, while empty text, text already in CR LF form
  // and multi-byte text come back unchanged.
  const RoundTrip cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"a\r\nb\r\nc", "a\r\nb\r\nc"},
      {"中\r\n文", "中\r\n文"},
      {"末尾\r\n", "末尾\r\n"},
      {"\r\n\r\n", "\r\n\r\n"},
      {"x\ny", "x\r\ny"},
      {"x\ry", "x\r\ny"},
      // GB18030's four-byte sequences: an emoji, Korean.
      {"emoji \x94\x39\xFC\x36 ok\r\n\x83\x36\x84\x33", "emoji \x94\x39\xFC\x36 ok\r\n\x83\x36\x84\x33"},
  };
  for (const RoundTrip& c : cases) {
    SetText(rich, SKIN_PROP_RICH_TEXT, c.in);
    // Streaming c.in names the failing case in the output.
    EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), c.out) << c.in;
  }
}

// A lone surrogate pasted into the box reads as "?"; the whole text is still
// to be had as UTF-16 until the next read, and a whole text clears it.
TEST_F(RichEditTest, ATextReadThatLosesUnitsKeepsThemAsUtf16) {
  SetText(rich, SKIN_PROP_RICH_TEXT, "ab");
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), "ab");
  // Before any read has lost a unit, the lost-text property is 0.
  EXPECT_EQ(api.Control_SendMessage(rich, SKIN_MSG_GET, SKIN_PROP_LOST_TEXT, 0), 0);
  api.RichEdit_SetCaret(rich, 1);
  // With the caret at 1, between a and b, this inserts a high surrogate with no low half, followed
  // by a CR that the box keeps as a break.
  SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\xD83D\r"));
  // The lone surrogate reads as ?, and the CR comes out as CR LF.
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), "a?\r\nb");
  // The same read left the full UTF-16 text in the control, with the surrogate in place and the
  // break also given as CR LF.
  const auto* lost =
      reinterpret_cast<const wchar_t*>(api.Control_SendMessage(rich, SKIN_MSG_GET, SKIN_PROP_LOST_TEXT, 0));
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(std::wstring(lost), L"a\xD83D\r\nb");
  SetText(rich, SKIN_PROP_RICH_TEXT, "whole");
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), "whole");
  EXPECT_EQ(api.Control_SendMessage(rich, SKIN_MSG_GET, SKIN_PROP_LOST_TEXT, 0), 0);
}

// The text to write, the caret and selection length to set in box positions, and the text the
// native box must then report as selected.
struct Stretch {
  const char* text;
  int caret, length;
  const wchar_t* selected;
};

// For xa CR LF by, caret 1 with length 3 covers a, the break as one position, and b; EM_GETSELTEXT
// reports that break as a lone CR, hence a, CR, b. In the case starting with 中, that character is
// position 0 and the break is 1, so caret 2 starts at 文.
TEST_F(RichEditTest, CaretAndSelectionAreBoxPositions) {
  // One position per line break and per two-byte character.
  const Stretch cases[] = {
      {"a\r\nb\r\nc", 2, 1, L"b"},
      {"a\r\nb\r\nc", 4, 1, L"c"},
      {"中\r\n文abc", 2, 2, L"文a"},
      {"xa\r\nby", 1, 3, L"a\rb"},
      {"abc", 0, 0, L""},
      // An emoji is a pair: two positions, as the engine counts it.
      {"\x94\x39\xFC\x36\r\nab", 3, 1, L"a"},
      {"x\x94\x39\xFC\x36y", 1, 2, L"\U0001F600"},
  };
  for (const Stretch& c : cases) {
    SetText(rich, SKIN_PROP_RICH_TEXT, c.text);
    api.RichEdit_SetCaret(rich, c.caret);
    api.RichEdit_SetSelectionLength(rich, c.length);
    EXPECT_EQ(api.RichEdit_GetCaret(rich), c.caret) << c.text;
    EXPECT_EQ(api.RichEdit_GetSelectionLength(rich), c.length) << c.text;
    // Zero-filled and large enough for every selected text here; EM_GETSELTEXT writes its text
    // with a terminating null.
    wchar_t selected[64] = {};
    SendMessageW(box, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(selected));
    EXPECT_STREQ(selected, c.selected) << c.text;
  }
}

// Writing text resets the caret to 0 and clears the selection, even after both were set on the old
// text.
TEST_F(RichEditTest, WritingTheTextPutsTheCaretAtTheStart) {
  SetText(rich, SKIN_PROP_RICH_TEXT, "hello");
  api.RichEdit_SetCaret(rich, 3);
  api.RichEdit_SetSelectionLength(rich, 2);
  SetText(rich, SKIN_PROP_RICH_TEXT, "world");
  EXPECT_EQ(api.RichEdit_GetCaret(rich), 0);
  EXPECT_EQ(api.RichEdit_GetSelectionLength(rich), 0);
}

TEST_F(RichEditTest, SelectionFormatReadsBackOnlyOnTheSelection) {
  // Positions are a0, b1, the break 2, c3 and d4, so caret 3 with length 2 selects c and d.
  SetText(rich, SKIN_PROP_RICH_TEXT, "ab\r\ncd");
  CHARFORMAT2W green = Highlight(0x0051FF4D);
  api.RichEdit_SetCaret(rich, 3);
  api.RichEdit_SetSelectionLength(rich, 2);
  api.RichEdit_SetSelectionFormat(rich, &green);
  // FormatAt moves the native selection, so every read here comes after the format was applied
  // through the API.
  CHARFORMAT2W inside = FormatAt(3);
  EXPECT_TRUE(inside.dwMask & CFM_BACKCOLOR);
  EXPECT_FALSE(inside.dwEffects & CFE_AUTOBACKCOLOR);
  EXPECT_EQ(inside.crBackColor, 0x0051FF4Du);
  EXPECT_EQ(FormatAt(4).crBackColor, 0x0051FF4Du);
  CHARFORMAT2W before = FormatAt(1);
  // Outside the selection the background is either automatic or some other colour; either one
  // shows the format stayed on the selection.
  EXPECT_TRUE((before.dwEffects & CFE_AUTOBACKCOLOR) || before.crBackColor != 0x0051FF4Du);
}

TEST_F(RichEditTest, RewritingTheTextRemovesEveryHighlight) {
  SetText(rich, SKIN_PROP_RICH_TEXT, "abcdef");
  CHARFORMAT2W red = Highlight(0x004D4DFF);
  api.RichEdit_SetCaret(rich, 0);
  api.RichEdit_SetSelectionLength(rich, 6);
  api.RichEdit_SetSelectionFormat(rich, &red);
  // The same text written again over a fully highlighted box leaves positions 0, 3 and 5 without
  // the red background.
  SetText(rich, SKIN_PROP_RICH_TEXT, "abcdef");
  for (int pos : {0, 3, 5}) {
    CHARFORMAT2W cf = FormatAt(pos);
    EXPECT_TRUE((cf.dwEffects & CFE_AUTOBACKCOLOR) || cf.crBackColor != 0x004D4DFFu) << pos;
  }
}

TEST_F(RichEditTest, ProgramSetTextRaisesOneChangeEachTime) {
  // Each program write raises a change even when the text is the same, so two identical writes
  // give two events.
  SetText(rich, SKIN_PROP_RICH_TEXT, "same");
  SetText(rich, SKIN_PROP_RICH_TEXT, "same");
  std::vector<Event> got = EventsOf(rich);
  ASSERT_EQ(got.size(), 2u);
  for (const Event& e : got) EXPECT_EQ(e.event, SKIN_EVENT_CHANGED);
}

TEST_F(RichEditTest, SelectingFormattingAndScrollingRaiseNoChange) {
  SetText(rich, SKIN_PROP_RICH_TEXT, "one\r\ntwo\r\nthree");
  // SetText raised a change of its own; clearing it leaves only the calls below to be counted.
  ClearEvents();
  CHARFORMAT2W green = Highlight(0x0051FF4D);
  api.RichEdit_SetCaret(rich, 4);
  api.RichEdit_SetSelectionLength(rich, 3);
  api.RichEdit_SetSelectionFormat(rich, &green);
  api.RichEdit_EnsureVisible(rich, 8);
  // Pump lets any work queued by these calls run, so an event raised late would still be seen.
  Pump();
  EXPECT_TRUE(EventsOf(rich).empty());
}

TEST_F(RichEditTest, TypingRaisesChange) {
  SetFocus(box);
  // The box has the focus, so the character goes in as typed input.
  SendMessageW(box, WM_CHAR, L'x', 0);
  std::vector<Event> got = EventsOf(rich);
  ASSERT_FALSE(got.empty());
  // Only the last event is checked, and it must be the change.
  EXPECT_EQ(got.back().event, SKIN_EVENT_CHANGED);
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), "x");
}

TEST_F(RichEditTest, RightClickComesAfterTheBoxTookTheFocus) {
  // The host holds the focus first, so the recorded focus shows the box took it before the
  // right-click event was raised.
  SetFocus(Host(window));
  SendMessageW(box, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
  SendMessageW(box, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  std::vector<Event> got = EventsOf(rich);
  // Exactly one event: the button pair raises no change or any other event.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].event, SKIN_EVENT_RIGHT_CLICK);
  EXPECT_EQ(got[0].focus, box);
}

TEST_F(RichEditTest, DefaultFormatRoundTrips) {
  CHARFORMAT2W cf = {};
  cf.cbSize = sizeof cf;
  cf.dwMask = CFM_SIZE | CFM_COLOR | CFM_FACE;
  cf.yHeight = 360;
  cf.crTextColor = RGB(0x12, 0x34, 0x56);
  wcscpy(cf.szFaceName, L"Tahoma");
  // The format is passed by address; the GET hands back a pointer to a format the control holds,
  // read here field by field.
  api.Control_SendMessage(rich, SKIN_MSG_SET, SKIN_PROP_DEFAULT_FORMAT, reinterpret_cast<intptr_t>(&cf));
  auto* back = reinterpret_cast<const CHARFORMAT2W*>(
      api.Control_SendMessage(rich, SKIN_MSG_GET, SKIN_PROP_DEFAULT_FORMAT, 0));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->yHeight, 360);
  EXPECT_EQ(back->crTextColor, RGB(0x12, 0x34, 0x56));
  EXPECT_STREQ(back->szFaceName, L"Tahoma");
  // Text written afterwards takes it.
  SetText(rich, SKIN_PROP_RICH_TEXT, "abc");
  // yHeight is in twips, so 360 is 18 points; text written after the default was set takes that
  // size.
  EXPECT_EQ(FormatAt(1).yHeight, 360);
}

TEST_F(RichEditTest, LineWrapBreaksLongLinesAndUndoes) {
  // Three hundred characters with no space or break, so without wrapping they stay on one line.
  SetText(rich, SKIN_PROP_RICH_TEXT, std::string(300, 'w').c_str());
  EXPECT_EQ(api.Control_SendMessage(rich, SKIN_MSG_GET, SKIN_PROP_LINE_WRAP, 0), 0);
  EXPECT_EQ(SendMessageW(box, EM_GETLINECOUNT, 0, 0), 1);
  api.Control_SendMessage(rich, SKIN_MSG_SET, SKIN_PROP_LINE_WRAP, 1);
  EXPECT_EQ(api.Control_SendMessage(rich, SKIN_MSG_GET, SKIN_PROP_LINE_WRAP, 0), 1);
  // At a width of 400 pixels the same text takes more than one line once wrapping is on, and one
  // line again once it is off.
  EXPECT_GT(SendMessageW(box, EM_GETLINECOUNT, 0, 0), 1);
  api.Control_SendMessage(rich, SKIN_MSG_SET, SKIN_PROP_LINE_WRAP, 0);
  EXPECT_EQ(SendMessageW(box, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(RichEditTest, EnsureVisibleScrollsToThePositionAndBack) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line\r\n";
  SetText(rich, SKIN_PROP_RICH_TEXT, text.c_str());
  const int line150 = 150 * 5;  // five box positions per line
  api.RichEdit_EnsureVisible(rich, line150);
  Pump();
  LRESULT first = SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0);
  EXPECT_GT(first, 100);
  EXPECT_LE(first, 150);
  api.RichEdit_EnsureVisible(rich, 0);
  Pump();
  // Scrolling to position 0 must bring the first line back to the top.
  EXPECT_EQ(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

}  // namespace
