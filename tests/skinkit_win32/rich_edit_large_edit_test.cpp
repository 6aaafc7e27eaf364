// Edits over many lines of the rich-text box are done by swapping in a new
// native box that takes the resulting text a part at a time, and a text past
// 100,000 lines lives in the box's own view: either way the text, the change
// event, the caret and Ctrl+Z must be what the box's own edit gives.
#include <string>
#include <vector>

#include "rich_box.h"

namespace {

// Lines of the text: 3,000 for the native box, 120,000 for the view.
class LinesTest : public RichBoxTest {
 protected:
  void MakeText(int lines) {
    for (int i = 0; i < lines; ++i) text += "line " + std::to_string(10000 + i) + "\r\n";
  }
  std::string text;
};

class LargeEditTest : public LinesTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(RichBoxTest::SetUp());
    MakeText(3000);
  }
};

class WholeTextEditTest : public LinesTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(RichBoxTest::SetUp());
    MakeText(GetParam());
  }
};

INSTANTIATE_TEST_SUITE_P(NativeBoxAndView, WholeTextEditTest, ::testing::Values(3000, 120000));

TEST_P(WholeTextEditTest, EachWayOfReplacingEverythingGivesItsTextAndCtrlZBringsTheOldBack) {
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
    // The view raises a change once typing pauses.
    PumpFor(600);
    EXPECT_EQ(ChangeEvents(), 1);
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

TEST_P(WholeTextEditTest, ALongCopyPutsThePlainTextOnTheClipboard) {
  SetText(rich, SKIN_PROP_RICH_TEXT, text.c_str());
  PumpFor(1500);
  Press('A', true);
  Press('C', true);
  EXPECT_EQ(ClipboardUnicode(), std::wstring(text.begin(), text.end()));
  EXPECT_EQ(GetText(rich, SKIN_PROP_RICH_TEXT), text);
}

// The whole text replaced as the user's edit, short or long: one change event
// and one Ctrl+Z step, which brings the old text back.
TEST_P(WholeTextEditTest, ATypedWholeTextIsOneUndoStep) {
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
TEST_P(WholeTextEditTest, AReadOnlyBoxCopiesButTakesNoEdit) {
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
  EXPECT_EQ(ClipboardUnicode(), std::wstring(text.begin(), text.end()));
}

}  // namespace
