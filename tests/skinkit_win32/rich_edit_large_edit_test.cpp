// Edits over many lines of the rich-text box are done by swapping in a new
// native box that takes the resulting text a part at a time: the text, the
// change event, the caret and Ctrl+Z must be what the box's own edit gives.
#include <string>
#include <vector>

#include "rich_box.h"

namespace {

void SetKeyDown(int vk, bool down) {
  BYTE state[256];
  GetKeyboardState(state);
  state[vk] = down ? 0x80 : 0;
  SetKeyboardState(state);
}

class LargeEditTest : public RichBoxTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(RichBoxTest::SetUp());
    for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(10000 + i) + "\r\n";  // 3,000 lines
  }
  // The box the user sees: after a swap the old one lingers hidden until the loop runs.
  HWND Box() {
    for (HWND child = GetWindow(Host(rich), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (IsWindowVisible(child)) return child;
    }
    return nullptr;
  }
  // A key as the keyboard sends it, under the given Ctrl state.
  void Press(int vk, bool ctrl = false, wchar_t character = 0) {
    HWND box = Box();
    SetFocus(box);
    SetKeyDown(VK_CONTROL, ctrl);
    SendMessageW(box, WM_KEYDOWN, vk, 1);
    if (character) SendMessageW(box, WM_CHAR, character, 1);
    SendMessageW(box, WM_KEYUP, vk, 1 | 0xC0000000);
    SetKeyDown(VK_CONTROL, false);
  }
  void PumpFor(DWORD ms) {
    DWORD end = GetTickCount() + ms;
    while (GetTickCount() < end) {
      Pump();
      Sleep(5);
    }
  }
  int ChangeEvents() {
    int n = 0;
    for (const auto& e : EventsOf(rich)) n += e.event == SKIN_EVENT_CHANGED ? 1 : 0;
    return n;
  }
  std::string text;
};

TEST_F(LargeEditTest, EachWayOfReplacingEverythingGivesItsTextAndCtrlZBringsTheOldBack) {
  struct Case {
    const char* name;
    int vk;
    wchar_t character;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"Delete", VK_DELETE, 0, ""},
      {"Backspace", VK_BACK, L'\b', ""},
      {"a letter", 'Q', L'Q', "Q"},
      {"Enter", VK_RETURN, L'\r', "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetText(rich, SKIN_PROP_RICH_TEXT, text.c_str());
    PumpFor(200);
    Press('A', true);
    ClearEvents();
    Press(c.vk, false, c.character);
    EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), c.after);
    EXPECT_EQ(ChangeEvents(), 1);
    PumpFor(200);
    Press('Z', true);
    EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), text);
    PumpFor(1500);
    EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), text);
    // Ctrl+Y does it again.
    Press('Y', true);
    EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), c.after);
  }
}

TEST_F(LargeEditTest, ASelectionOverManyLinesIsReplacedInPlaceWithTheCaretAfterIt) {
  SetText(rich, SKIN_PROP_RICH_TEXT, text.c_str());
  PumpFor(1500);
  // From the second character of line 1, 2,500 lines on (a line is 12 bytes,
  // 11 box positions: one per break).
  api.RichEdit_SetCaret(rich, 12);
  api.RichEdit_SetSelectionLength(rich, 2500 * 11);
  Pump();
  Press('X', false, L'x');
  const std::string want = text.substr(0, 13) + "x" + text.substr(13 + 2500 * 12);
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), want);
  EXPECT_EQ(api.RichEdit_GetCaret(rich), 13);
  PumpFor(1500);
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), want);
  // Typing goes on in the new box with the box's own undo, which comes first.
  Press('Y', false, L'y');
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), text.substr(0, 13) + "xy" + text.substr(13 + 2500 * 12));
  Press('Z', true);
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), want);
  Press('Z', true);
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), text);
}

TEST_F(LargeEditTest, SelectAllWhileTheTextGoesInCoversTheWholeText) {
  std::string longer;
  for (int i = 0; i < 20000; ++i) longer += "line " + std::to_string(100000 + i) + "\r\n";
  SetText(rich, SKIN_PROP_RICH_TEXT, longer.c_str());
  Pump();
  Press('A', true);
  // More parts go in after the select-all; the selection grows with them.
  PumpFor(100);
  Press(VK_DELETE);
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), "");
  PumpFor(500);
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), "");
}

TEST_F(LargeEditTest, ALongCopyPutsThePlainTextOnTheClipboard) {
  SetText(rich, SKIN_PROP_RICH_TEXT, text.c_str());
  PumpFor(1500);
  Press('A', true);
  Press('C', true);
  ASSERT_TRUE(OpenClipboard(nullptr));
  std::wstring copied;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    copied = static_cast<const wchar_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  EXPECT_EQ(copied, std::wstring(text.begin(), text.end()));
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), text);
}

// The whole text replaced as the user's edit, short or long: one change event
// and one Ctrl+Z step, which brings the old text back.
TEST_F(LargeEditTest, ATypedWholeTextIsOneUndoStep) {
  const std::string longer = text + text + text;  // past the swap's threshold
  for (const std::string& before : {std::string("one\r\ntwo"), longer}) {
    SCOPED_TRACE(before.size());
    SetText(rich, SKIN_PROP_RICH_TEXT, before.c_str());
    PumpFor(300);
    Press('X');  // an edit of the user's own before it
    ClearEvents();
    SetText(rich, SKIN_PROP_TYPED_TEXT, "new\r\ntext");
    EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), "new\r\ntext");
    EXPECT_EQ(ChangeEvents(), 1);
    PumpFor(200);
    Press('Z', true);
    EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), before);
  }
}

// A read-only box takes no typing, paste or deletion, but still copies a long
// selection the fast way.
TEST_F(LargeEditTest, AReadOnlyBoxCopiesButTakesNoEdit) {
  SetText(rich, SKIN_PROP_RICH_TEXT, text.c_str());
  api.Control_SendMessage(rich, SKIN_MSG_SET, SKIN_PROP_READ_ONLY, 1);
  EXPECT_EQ(api.Control_SendMessage(rich, SKIN_MSG_GET, SKIN_PROP_READ_ONLY, 0), 1);
  PumpFor(1500);
  Press('A', true);
  Press(VK_DELETE);
  Press('Q', false, L'Q');
  Press('V', true);
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), text);
  Press('C', true);
  ASSERT_TRUE(OpenClipboard(nullptr));
  std::wstring copied;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    copied = static_cast<const wchar_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  EXPECT_EQ(copied, std::wstring(text.begin(), text.end()));
}

}  // namespace
