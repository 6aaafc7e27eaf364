// Events posted from another thread, the rich-text box's highlights and Esc.
#include <thread>

#include "rich_box.h"

namespace {

// The worker posts twenty events and is joined before this thread pumps, so the empty read right
// after it shows that posting alone delivers nothing; the events arrive only through Pump, and the
// a field, counting 0 to 19, shows they keep their posting order.
TEST_F(KitTest, EventsPostedFromAnotherThreadArriveThroughTheMessageLoopInOrder) {
  SkinHandle rich = api.CreateControl_SkinRichEdit(window, -1, 10, 10, 200, 100);
  ASSERT_NE(rich, 0);
  Pump();
  // Drops what creating the box and the first Pump raised, so only the posted events are counted.
  ClearEvents();
  std::thread worker([&] {
    for (int i = 0; i < 20; ++i) api.SkinKit_PostEvent(rich, SKIN_EVENT_POSTED, i, 0);
  });
  worker.join();
  EXPECT_TRUE(EventsOf(rich).empty());
  Pump();
  std::vector<Event> got = EventsOf(rich);
  ASSERT_EQ(got.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(got[i].event, SKIN_EVENT_POSTED);
    EXPECT_EQ(got[i].a, i);
  }
}

class HighlightTest : public RichBoxTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(RichBoxTest::SetUp());
    // These formats also name the text colour, which BackgroundFormat leaves at zero, so these
    // highlights set more than the background.
    odd = BackgroundFormat(0x0051FF4D, CFM_BACKCOLOR | CFM_COLOR);
    even = BackgroundFormat(0x004D4DFF, CFM_BACKCOLOR | CFM_COLOR);
  }
  CHARFORMAT2W odd{}, even{};
};

TEST_F(HighlightTest, StretchesAlternateAndLeaveTextSelectionScrollAndEventsAlone) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\r\n";
  SetText(rich, SKIN_PROP_RICH_TEXT, text.c_str());
  // The view scrolled down and a backwards-free selection in it.
  POINT down = {0, 300};
  SendMessageW(box, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&down));
  // Caret 100 with four characters selected; the checks below show that setting highlights puts
  // this selection and the scroll position back.
  CHARRANGE selection = {100, 104};
  SendMessageW(box, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  POINT before = {};
  SendMessageW(box, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&before));
  Pump();
  ClearEvents();

  // Three stretches, each line break being one box position: 0 to 3, 7 to 10 and 300 to 304. They
  // alternate by their place in the list, so the first and third take odd's green and the second
  // even's red, as the reads at 0, 8 and 302 show, while 4 lies just past the first.
  const int starts[] = {0, 7, 300};
  const int lengths[] = {4, 4, 5};
  api.RichEdit_SetHighlights(rich, starts, lengths, 3, &odd, &even);
  Pump();

  EXPECT_TRUE(EventsOf(rich).empty());
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), text);
  EXPECT_EQ(api.RichEdit_GetCaret(rich), 100);
  EXPECT_EQ(api.RichEdit_GetSelectionLength(rich), 4);
  POINT after = {};
  SendMessageW(box, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&after));
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(BackAt(0), 0x0051FF4D);
  EXPECT_EQ(BackAt(4), -1);
  EXPECT_EQ(BackAt(8), 0x004D4DFF);
  EXPECT_EQ(BackAt(302), 0x0051FF4D);

  // A new set replaces the old; none at all takes every highlight off.
  const int moved[] = {8};
  const int one[] = {1};
  // One stretch at 8: the old three are gone, and as the first of the new list it takes the odd
  // colour.
  api.RichEdit_SetHighlights(rich, moved, one, 1, &odd, &even);
  EXPECT_EQ(BackAt(0), -1);
  EXPECT_EQ(BackAt(8), 0x0051FF4D);
  EXPECT_EQ(BackAt(9), -1);
  api.RichEdit_SetHighlights(rich, nullptr, nullptr, 0, &odd, &even);
  EXPECT_EQ(BackAt(8), -1);
  EXPECT_EQ(api.RichEdit_GetCaret(rich), 100);
  EXPECT_TRUE(EventsOf(rich).empty());
}

TEST_F(HighlightTest, HighlightsAreNoUndoStep) {
  SetText(rich, SKIN_PROP_RICH_TEXT, "abc");
  SetFocus(box);
  CHARRANGE end = {3, 3};
  SendMessageW(box, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
  SendMessageW(box, WM_CHAR, L'x', 0);
  const int starts[] = {0};
  const int lengths[] = {2};
  // The text is now "abcx"; had the highlight been an undo step, one undo would take it off and
  // leave "abcx", so reading "abc" shows the typing was the last step.
  api.RichEdit_SetHighlights(rich, starts, lengths, 1, &odd, &even);
  // One undo takes the typing back, not the highlight.
  SendMessageW(box, EM_UNDO, 0, 0);
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), "abc");
}

TEST_F(KitTest, EscapeInEitherBoxRaisesEscape) {
  SkinHandle edit = api.CreateControl_SkinEdit(window, -1, 10, 10, 200, 30);
  SkinHandle rich = api.CreateControl_SkinRichEdit(window, -1, 10, 50, 200, 100);
  ASSERT_NE(edit, 0);
  ASSERT_NE(rich, 0);
  Pump();
  ClearEvents();
  for (SkinHandle c : {edit, rich}) {
    HWND inner = c == edit ? Inner(edit, L"edit") : Inner(rich, L"rich");
    ASSERT_NE(inner, nullptr);
    SetFocus(inner);
    // Escape comes as a key-down and then its character, and the pair must raise exactly one
    // escape event for that box.
    SendMessageW(inner, WM_KEYDOWN, VK_ESCAPE, 0);
    SendMessageW(inner, WM_CHAR, VK_ESCAPE, 0);
    std::vector<Event> got = EventsOf(c);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].event, SKIN_EVENT_ESCAPE);
  }
}

}  // namespace
