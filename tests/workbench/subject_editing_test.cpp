// Editing the subject as in any text box: every keystroke kept, at the caret,
// in the box and in source.dat, whatever the runs do meanwhile; a subject file
// the box cannot hold is kept before the first save would cut it.
#include "workbench_fixture.h"

namespace workbench::testing {
namespace {

constexpr int kCtrl = 0x11, kDelete = 0x2E, kBackspace = 0x08;

void Stroke(int key, bool ctrl = false) {
  if (ctrl) platform::SendKey(kCtrl, false);
  platform::SendKey(key, false);
  platform::SendKey(key, true);
  if (ctrl) platform::SendKey(kCtrl, true);
}

class SubjectEditingTest : public WorkbenchFixture {};

TEST_F(SubjectEditingTest, EditPathsKeepTextCaretAndFile) {
  enum Action { kTypeEach, kTypeEachWithRuns, kPaste, kDeleteKey, kBackspaceKey };
  struct Case {
    const char* name;
    const char* subject;
    const char* pattern;
    bool runFirst;
    int start, length;  // the selection before the edit
    Action action;
    const char* input;
    const char* text;
    int caret;
  } cases[] = {
      {"typing before any pattern", "", "", false, 0, 0, kTypeEach, "abc 123", "abc 123", 7},
      {"typing with a pattern, no run yet", "x1", "\\d", false, 2, 0, kTypeEach, "23", "x123", 4},
      {"typing on after each run", "x1", "\\d", true, 2, 0, kTypeEachWithRuns, "23", "x123", 4},
      {"typing inside a highlighted match", "word003", "\\d+", true, 5, 0, kTypeEachWithRuns, "uvwx",
       "word0uvwx03", 9},
      {"typing on the first line of many", "a\r\nb\r\nc", "b", true, 1, 0, kTypeEach, "xy", "axy\r\nb\r\nc", 3},
      {"paste in the middle", "abcd", "b", true, 2, 0, kPaste, "X\r\nY", "abX\r\nYcd", 5},
      {"paste over a selection", "abcd", "b", true, 1, 2, kPaste, "Z", "aZd", 2},
      {"delete a selection", "abcdef", "c", true, 1, 3, kDeleteKey, "", "aef", 1},
      {"backspace", "abc", "c", true, 2, 0, kBackspaceKey, "", "ac", 1},
      {"select all and type", "abc\r\ndef", "e", true, 0, 100, kTypeEach, "z", "z", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    TypePattern("");
    TypeSubject(c.subject);
    TypePattern(c.pattern);
    if (c.runFirst) {
      Tick();
      ASSERT_GT(RowCount(), 0);
    }
    kit::SelectText(controls.subjectBox, c.start, c.length);
    std::string input = c.input;
    switch (c.action) {
      case kTypeEach:
      case kTypeEachWithRuns:
        for (char ch : input) {
          kit::TypeText(controls.subjectBox, std::string(1, ch));
          if (c.action == kTypeEachWithRuns) Tick();
        }
        break;
      case kPaste:
        platform::posix::SetClipboardText(input);
        Stroke('V', true);
        break;
      case kDeleteKey: Stroke(kDelete); break;
      case kBackspaceKey: Stroke(kBackspace); break;
    }
    EXPECT_EQ(SubjectText(), c.text);
    EXPECT_EQ(Caret(), c.caret);
    EXPECT_EQ(SelectionLength(), 0);
    EXPECT_EQ(savedSubject, c.text);
    EXPECT_EQ(ReadDataFile("source.dat"), c.text);
    // The run that follows leaves the caret where it is.
    Tick();
    EXPECT_EQ(Caret(), c.caret);
  }
}

// Keystrokes that the message loop hands over right after a run's results,
// one per run, as a fast typist's would.
TEST_F(SubjectEditingTest, KeystrokesArrivingWhileMessagesAreProcessedLandAtTheCaret) {
  Start();
  RunWith("\\d+", "word003");
  kit::SelectText(controls.subjectBox, 5, 0);
  const std::string keys = "uvwx";
  size_t next = 1;
  platform::posix::SetPendingMessagesHook([&] {
    if (next < keys.size()) kit::TypeText(controls.subjectBox, std::string(1, keys[next++]));
  });
  kit::TypeText(controls.subjectBox, "u");
  while (next < keys.size()) {
    TickOnly();
    ASSERT_TRUE(MatchRunInFlight());
    ASSERT_TRUE(kit::WaitForPostedEvent(30000));
    platform::ProcessPendingMessages();  // the results, then the next key
    EXPECT_EQ(kit::Caret(controls.subjectBox), 5 + static_cast<int>(next));
  }
  platform::posix::SetPendingMessagesHook(nullptr);
  Tick();
  EXPECT_EQ(SubjectText(), "word0uvwx03");
  EXPECT_EQ(ReadDataFile("source.dat"), "word0uvwx03");
  EXPECT_EQ(Caret(), 9);
  EXPECT_EQ(matchCaretStarts, (std::vector<int>{4, 9}));
  EXPECT_EQ(BackColourAt(4), 0x0051FF4D);
  EXPECT_EQ(BackColourAt(5), -1);
}

TEST_F(SubjectEditingTest, ARunLeavesTheSelectionAndEditsTakeTheHighlightsOff) {
  Start();
  TypeSubject("abcabc");
  kit::SelectText(controls.subjectBox, 2, 3);
  TypePattern("a");
  Tick();
  ASSERT_EQ(RowCount(), 2);
  EXPECT_EQ(Caret(), 2);
  EXPECT_EQ(SelectionLength(), 3);
  EXPECT_EQ(BackColourAt(0), 0x0051FF4D);
  EXPECT_EQ(BackColourAt(3), 0x004D4DFF);
  TypePattern("ab");
  EXPECT_EQ(BackColourAt(0), -1);
  EXPECT_EQ(BackColourAt(3), -1);
  EXPECT_EQ(Caret(), 2);
  EXPECT_EQ(SelectionLength(), 3);
  EXPECT_EQ(SubjectText(), "abcabc");
}

TEST_F(SubjectEditingTest, ASubjectFileTheBoxCannotHoldIsKeptBeforeTheFirstSave) {
  const std::string kept = "source.dat.bytes-the-box-cannot-hold";
  struct Case {
    const char* name;
    std::string saved;
    bool keeps;
  } cases[] = {
      {"NUL byte", std::string("ab\0cd", 5), true},
      {"lone lead byte at the end", "ab\xD6", true},
      {"bytes that are not GBK", "a\xFF\xFFb", true},
      {"lone LF: only the line break is written another way", "a\nb", false},
      {"plain text", "a\r\nb", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(DataPath(kept));
    WriteDataFile("source.dat", c.saved);
    Restart();
    EXPECT_FALSE(DataFileExists(kept));  // nothing written until the user edits
    InsertIntoSubject(0, "x");
    EXPECT_EQ(ReadDataFile("source.dat"), "x" + SubjectText().substr(1));
    EXPECT_EQ(DataFileExists(kept), c.keeps);
    if (c.keeps) EXPECT_EQ(ReadDataFile(kept), c.saved);
    InsertIntoSubject(0, "y");
    if (c.keeps) EXPECT_EQ(ReadDataFile(kept), c.saved);  // kept once, not overwritten
  }
}

TEST_F(SubjectEditingTest, AnEarlierKeptFileWithOtherBytesStaysAndTheNewOneTakesTheNextName) {
  const std::string kept = "source.dat.bytes-the-box-cannot-hold";
  WriteDataFile(kept, "older");
  WriteDataFile("source.dat", std::string("n\0ew", 4));
  Start();
  InsertIntoSubject(0, "x");
  EXPECT_EQ(ReadDataFile(kept), "older");
  EXPECT_EQ(ReadDataFile(kept + ".2"), std::string("n\0ew", 4));
  EXPECT_EQ(ReadDataFile("source.dat"), "xn");
}

// Without a place to keep the bytes, the file is not cut: it stays as it was
// while the box goes on with the edits.
TEST_F(SubjectEditingTest, WhenTheBytesCannotBeKeptTheFileIsLeftAlone) {
  const std::string kept = "source.dat.bytes-the-box-cannot-hold";
  std::filesystem::create_directories(DataPath(kept));  // a folder where the copy would go
  for (int n = 2; n <= 100; ++n) std::filesystem::create_directories(DataPath(kept + "." + std::to_string(n)));
  WriteDataFile("source.dat", std::string("a\0b", 3));
  Start();
  InsertIntoSubject(1, "x");
  EXPECT_EQ(SubjectText(), "ax");
  EXPECT_EQ(ReadDataFile("source.dat"), std::string("a\0b", 3));
}

}  // namespace
}  // namespace workbench::testing
