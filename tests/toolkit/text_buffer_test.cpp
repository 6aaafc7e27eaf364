// The text model behind the rich-text box's view of very long texts: line
// starts kept by splices, breaks, undo steps, highlights and words.
#include "toolkit/text_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace skinkit {
namespace {

// Makes text printable in failure messages: CR and LF as escapes, ASCII as is, and any other unit
// as its decimal value in angle brackets, each surrogate half separately.
std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    if (c == u'\r') {
      out += "\\r";
    } else if (c == u'\n') {
      out += "\\n";
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out += "<" + std::to_string(c) + ">";
    }
  }
  return out;
}

// The line index checked against the characters themselves, not against how
// the buffer keeps it.
void ExpectLinesMatchChars(const TextBuffer& buffer) {
  const std::u16string& chars = buffer.Chars();
  // CR is the only break the buffer keeps, so a line starts at 0 or right after a CR.
  std::vector<int> starts = {0};
  for (size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] == u'\r') starts.push_back(static_cast<int>(i + 1));
  }
  ASSERT_EQ(buffer.LineCount(), static_cast<int>(starts.size())) << Narrow(chars);
  for (int line = 0; line < buffer.LineCount(); ++line) {
    ASSERT_EQ(buffer.LineStart(line), starts[line]) << "line " << line << " of " << Narrow(chars);
    // A line ends at its own break, one before the next line's start; the last line ends at the
    // text's end.
    int end = line + 1 < buffer.LineCount() ? starts[line + 1] - 1 : buffer.Length();
    ASSERT_EQ(buffer.LineEnd(line), end) << "line " << line << " of " << Narrow(chars);
  }
  int breaksBefore = 0;
  // Checked for every position up to Length: a CR belongs to the line it ends, since the count
  // rises only after it.
  for (int pos = 0; pos <= buffer.Length(); ++pos) {
    ASSERT_EQ(buffer.LineOf(pos), breaksBefore) << "pos " << pos << " of " << Narrow(chars);
    if (pos < buffer.Length() && chars[pos] == u'\r') ++breaksBefore;
  }
}

// Short random edits that add and remove breaks and surrogate pairs, now and
// then a long removal.
struct RandomEdits {
  std::mt19937 random;
  explicit RandomEdits(unsigned seed) : random(seed) {}

  // n must be positive.
  int Below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

  std::u16string Text() {
    // CR is listed twice to make breaks more common; the emoji is a surrogate pair, so edits can
    // land between its halves.
    static const std::u16string pieces[] = {u"a", u"b", u" ", u"\r", u"\r", u"\U0001F600", u"\x4e2d"};
    std::u16string text;
    // Zero to five pieces, so some edits only remove text.
    for (int n = Below(6); n > 0; --n) text += pieces[Below(7)];
    return text;
  }

  void Edit(TextBuffer& buffer) {
    int start = Below(buffer.Length() + 1);
    // One edit in ten spans the whole length and, after clamping, removes everything from start
    // onwards.
    int span = Below(10) == 0 ? buffer.Length() : Below(6);
    int end = std::min(buffer.Length(), start + span);
    // Half the time start and end are swapped, so Replace is also given reversed ranges.
    if (Below(2)) std::swap(start, end);
    // The kind is any of the values 0 to 3 of EditKind.
    buffer.Replace(start, end, Text(), static_cast<EditKind>(Below(4)));
  }
};

TEST(TextBufferTest, LineStartsAfterRandomEditsUndoAndRedoMatchARebuiltIndex) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    RandomEdits edits(seed);
    TextBuffer buffer;
    // The starting text has a CR LF, a lone CR, a lone LF and two LFs in a row, each of which
    // becomes one break.
    buffer.Assign(u"first\r\nsecond\rthird\n\nlast");
    ExpectLinesMatchChars(buffer);
    for (int step = 0; step < 1500; ++step) {
      // One step in ten is an undo and one a redo, even when there is nothing to undo or redo.
      int what = edits.Below(10);
      int start, end;
      if (what == 0) {
        buffer.Undo(&start, &end);
      } else if (what == 1) {
        buffer.Redo(&start, &end);
      } else {
        edits.Edit(buffer);
      }
      SCOPED_TRACE(step);
      ExpectLinesMatchChars(buffer);
      // After the first failure this seed stops, rather than repeating the failure at every later
      // step.
      if (HasFailure()) return;
    }
  }
}

TEST(TextBufferTest, RandomEditsAllUndoneGiveBackTheTextAndAllRedoneMakeItAgain) {
  for (unsigned seed : {7u, 8u}) {
    SCOPED_TRACE(seed);
    RandomEdits edits(seed);
    TextBuffer buffer;
    buffer.Assign(u"one\r\ntwo \U0001F600 three\nfour");
    const std::u16string original = buffer.Chars();
    std::vector<std::u16string> states = {original};
    for (int step = 0; step < 150; ++step) {
      // A group break now and then keeps runs from joining across it.
      if (edits.Below(8) == 0) buffer.BreakUndoGroup();
      edits.Edit(buffer);
      // Every text an edit made, after the starting one.
      states.push_back(buffer.Chars());
    }
    const std::u16string edited = buffer.Chars();
    // Joined steps skip states, but every undo lands on an earlier one.
    size_t latest = states.size() - 1;
    int start, end;
    while (buffer.Undo(&start, &end)) {
      // Looks back from the last state matched for an earlier one equal to the current text;
      // joined steps can skip several states.
      size_t found = latest;
      while (found > 0 && states[found - 1] != buffer.Chars()) --found;
      ASSERT_GT(found, 0u) << "undo made a text no edit made: " << Narrow(buffer.Chars());
      // The next undo must land earlier still.
      latest = found - 1;
      ASSERT_LE(0, start);
      ASSERT_LE(start, end);
      ASSERT_LE(end, buffer.Length());
    }
    EXPECT_EQ(Narrow(buffer.Chars()), Narrow(original));
    ExpectLinesMatchChars(buffer);
    while (buffer.Redo(&start, &end)) {
    }
    // Redoing to the end must rebuild the text exactly as the last edit left it.
    EXPECT_EQ(Narrow(buffer.Chars()), Narrow(edited));
    ExpectLinesMatchChars(buffer);
  }
}

TEST(TextBufferTest, BreaksBecomeOneCharAndComeBackAsCrLf) {
  struct Case {
    std::u16string given, kept, handedOut;
    int lines;
  };
  // In the case of CR, CR LF, LF, each of the three breaks becomes one CR: three breaks, four
  // lines.
  const Case cases[] = {
      {u"", u"", u"", 1},
      {u"abc", u"abc", u"abc", 1},
      {u"a\r\nb", u"a\rb", u"a\r\nb", 2},
      {u"a\nb", u"a\rb", u"a\r\nb", 2},
      {u"a\rb", u"a\rb", u"a\r\nb", 2},
      {u"\n\r", u"\r\r", u"\r\n\r\n", 3},
      {u"\r\r\n\n", u"\r\r\r", u"\r\n\r\n\r\n", 4},
      {u"x\r\n", u"x\r", u"x\r\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.given));
    // OneCharPerBreak is checked on its own as well as through Assign.
    EXPECT_EQ(Narrow(TextBuffer::OneCharPerBreak(c.given)), Narrow(c.kept));
    TextBuffer buffer;
    buffer.Assign(c.given);
    EXPECT_EQ(Narrow(buffer.Chars()), Narrow(c.kept));
    EXPECT_EQ(buffer.LineCount(), c.lines);
    EXPECT_EQ(Narrow(buffer.WithCrLf(0, buffer.Length())), Narrow(c.handedOut));
  }

  TextBuffer buffer;
  // Kept as a0, b1, break 2, c3, d4, break 5, e6, f7.
  buffer.Assign(u"ab\ncd\r\nef");
  struct Part {
    int start, end;
    std::u16string handedOut;
  };
  // A reversed range reads as the same text; -5 is clamped to 0 and 99 to the length 8; a range
  // over just the break gives CR LF.
  const Part parts[] = {{1, 4, u"b\r\nc"}, {2, 3, u"\r\n"}, {4, 1, u"b\r\nc"}, {-5, 2, u"ab"}, {6, 99, u"ef"}};
  for (const Part& p : parts) {
    EXPECT_EQ(Narrow(buffer.WithCrLf(p.start, p.end)), Narrow(p.handedOut)) << p.start << ", " << p.end;
  }
}

// Assign drops the undo history and the highlights along with the old text.
TEST(TextBufferTest, AssignForgetsTheUndoHistoryAndTheHighlights) {
  TextBuffer buffer;
  buffer.Assign(u"abc");
  buffer.Replace(0, 1, u"x", EditKind::Other);
  int starts[] = {0}, lengths[] = {2};
  buffer.SetHighlights(starts, lengths, 1);
  buffer.Assign(u"def");
  EXPECT_FALSE(buffer.CanUndo());
  EXPECT_EQ(buffer.HighlightCount(), 0);
  EXPECT_TRUE(buffer.HighlightsIn(0, 3).empty());
}

TEST(TextBufferTest, EditsNeverSplitASurrogatePair) {
  // a, the pair at 1 and 2, b
  const std::u16string text = u"a\U0001F600b";
  struct Case {
    int start, end;
    std::u16string inserted, after;
    int returned;
  };
  // A start between the pair's halves moves to 1 and an end between them moves to 3, so the pair
  // goes whole or not at all: 0 to 2 becomes 0 to 3 and leaves b, and 3 to 2 is swapped to 2 to 3,
  // then 1 to 3, giving a, z, b.
  const Case cases[] = {
      {2, 2, u"x", u"ax\U0001F600b", 2},  // inside the pair: goes before it
      {1, 2, u"", u"ab", 1},
      {2, 3, u"", u"ab", 1},
      {2, 4, u"y", u"ay", 2},
      {0, 2, u"", u"b", 0},
      {3, 2, u"z", u"azb", 2},
      {2, 2, u"", text, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << ", " << c.end << " <- " << Narrow(c.inserted));
    TextBuffer buffer;
    buffer.Assign(text);
    // The returned position is the adjusted start plus the inserted length: 1 + 1 = 2 for x put
    // before the pair.
    int returned = buffer.Replace(c.start, c.end, c.inserted, EditKind::Other);
    EXPECT_EQ(Narrow(buffer.Chars()), Narrow(c.after));
    // The last case changes nothing, and its returned value is left unchecked.
    if (buffer.Chars() != text) {
      EXPECT_EQ(returned, c.returned);
    }
    int start, end;
    // Undo is tried only if the edit left a step; when it did, the text comes back whole.
    if (buffer.Undo(&start, &end)) {
      EXPECT_EQ(Narrow(buffer.Chars()), Narrow(text));
    }
  }
}

TEST(TextBufferTest, TypingAndDeletingRunsAreOneUndoStepEach) {
  struct Edit {
    int start, end;
    std::u16string text;
    EditKind kind;
    // When set, BreakUndoGroup is called before the edit.
    bool breakBefore = false;
  };
  constexpr EditKind kType = EditKind::Typing, kBack = EditKind::DeleteBack, kForward = EditKind::DeleteForward;
  struct Case {
    const char* what;
    std::u16string initial;
    std::vector<Edit> edits;
    // The text after each undo until none is left, and the first undo's selection.
    std::vector<std::u16string> undone;
    int selectedStart, selectedEnd;
  };
  // The cases show which edits join. Typing over a selection starts a step that later typing
  // joins: x over hello and then y come off together, giving hello! with hello selected, 0 to 5.
  // Letters at 0 after a letter at 0, a group break, or a change of kind each start a new step. In
  // the pair case both backspaces start between halves and widen, so the run stays continuous and
  // undoes as one, selecting 1 to 5. Other edits never join.
  const Case cases[] = {
      {"letters typed one after another",
       u"",
       {{0, 0, u"a", kType}, {1, 1, u"b", kType}, {2, 2, u"c", kType}},
       {u""},
       0,
       0},
      {"a letter over a selection, then more",
       u"hello",
       {{5, 5, u"!", kType}, {0, 5, u"x", kType}, {1, 1, u"y", kType}},
       {u"hello!", u"hello"},
       0,
       5},
      {"the caret moved between letters", u"", {{0, 0, u"a", kType}, {0, 0, u"b", kType}}, {u"a", u""}, 0, 0},
      {"a group break between letters",
       u"",
       {{0, 0, u"a", kType}, {1, 1, u"b", kType, true}, {2, 2, u"c", kType}},
       {u"a", u""},
       1,
       1},
      {"backspaces", u"abcd", {{3, 4, u"", kBack}, {2, 3, u"", kBack}, {1, 2, u"", kBack}}, {u"abcd"}, 1, 4},
      {"backspace over a pair",
       u"a\U0001F600\U0001F601",
       {{4, 5, u"", kBack}, {2, 3, u"", kBack}},
       {u"a\U0001F600\U0001F601"},
       1,
       5},
      {"deletes", u"abcd", {{1, 2, u"", kForward}, {1, 2, u"", kForward}}, {u"abcd"}, 1, 3},
      {"delete after the caret moved",
       u"abcd",
       {{1, 2, u"", kForward}, {0, 1, u"", kForward}},
       {u"acd", u"abcd"},
       0,
       1},
      {"typing then backspace",
       u"",
       {{0, 0, u"a", kType}, {1, 1, u"b", kType}, {1, 2, u"", kBack}},
       {u"ab", u""},
       1,
       2},
      {"backspace then delete", u"abc", {{2, 3, u"", kBack}, {1, 2, u"", kForward}}, {u"ab", u"abc"}, 1, 2},
      {"other edits", u"", {{0, 0, u"a", EditKind::Other}, {1, 1, u"b", EditKind::Other}}, {u"a", u""}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextBuffer buffer;
    buffer.Assign(c.initial);
    for (const Edit& e : c.edits) {
      if (e.breakBefore) buffer.BreakUndoGroup();
      buffer.Replace(e.start, e.end, e.text, e.kind);
    }
    std::vector<std::u16string> undone;
    int start = -1, end = -1, firstStart = -1, firstEnd = -1;
    // Undo is repeated until it fails, recording each text; the first call's range is kept apart.
    while (buffer.Undo(&start, &end)) {
      if (undone.empty()) firstStart = start, firstEnd = end;
      undone.push_back(buffer.Chars());
    }
    ASSERT_EQ(undone.size(), c.undone.size());
    for (size_t i = 0; i < undone.size(); ++i) EXPECT_EQ(Narrow(undone[i]), Narrow(c.undone[i])) << i;
    EXPECT_EQ(firstStart, c.selectedStart);
    EXPECT_EQ(firstEnd, c.selectedEnd);
  }
}

TEST(TextBufferTest, UndoAndRedoSelectWhatTheyPutBackAndANewEditEndsRedo) {
  TextBuffer buffer;
  buffer.Assign(u"one two");
  int start = -1, end = -1;
  EXPECT_FALSE(buffer.Redo(&start, &end));
  buffer.Replace(4, 7, u"three", EditKind::Other);
  ASSERT_TRUE(buffer.Undo(&start, &end));
  EXPECT_EQ(Narrow(buffer.Chars()), "one two");
  // Undo selects the text it put back: two, positions 4 to 7.
  EXPECT_EQ(start, 4);
  EXPECT_EQ(end, 7);
  EXPECT_FALSE(buffer.Undo(&start, &end));
  ASSERT_TRUE(buffer.Redo(&start, &end));
  EXPECT_EQ(Narrow(buffer.Chars()), "one three");
  EXPECT_EQ(start, 4);
  // Redo selects three, positions 4 to 9.
  EXPECT_EQ(end, 9);

  // Typing right after an undo starts its own step.
  buffer.Replace(9, 9, u"s", EditKind::Typing);
  ASSERT_TRUE(buffer.Undo(&start, &end));
  // A new typed edit after an undo clears redo; ! then joins with ? typed after it, but not with
  // s, which was undone.
  buffer.Replace(9, 9, u"!", EditKind::Typing);
  EXPECT_FALSE(buffer.CanRedo());
  buffer.Replace(10, 10, u"?", EditKind::Typing);
  ASSERT_TRUE(buffer.Undo(&start, &end));
  EXPECT_EQ(Narrow(buffer.Chars()), "one three");
  ASSERT_TRUE(buffer.Undo(&start, &end));
  // Two undos: first the !? run, then three back to two.
  EXPECT_EQ(Narrow(buffer.Chars()), "one two");
}

TEST(TextBufferTest, TheUndoHistoryKeepsTheLatestStepsWhenItIsFull) {
  TextBuffer buffer;
  std::vector<std::u16string> states = {u""};
  for (int i = 0; i < 500; ++i) {
    // Each insert is Other, so each is its own step: 500 steps.
    buffer.Replace(i, i, std::u16string(1, static_cast<char16_t>(0x4e00 + i)), EditKind::Other);
    states.push_back(buffer.Chars());
  }
  int start, end, undone = 0;
  while (buffer.Undo(&start, &end)) ++undone;
  ASSERT_GT(undone, 0);
  // The history is capped below 500 and keeps the latest steps, so undoing all it holds leaves the
  // text as it was after the first 500 - undone inserts.
  ASSERT_LT(undone, 500);
  EXPECT_EQ(buffer.Chars(), states[500 - undone]);
}

std::vector<std::pair<int, int>> Stretches(const std::vector<Highlight>& highlights) {
  std::vector<std::pair<int, int>> out;
  for (const Highlight& h : highlights) out.emplace_back(h.start, h.end);
  return out;
}

TEST(TextBufferTest, SetHighlightsKeepsNonEmptyStretchesInOrderWithTheirParity) {
  TextBuffer buffer;
  buffer.Assign(std::u16string(20, u'a'));
  // Indices 0 to 5 give [10,13), [2,4), an empty [5,5), [15,16), [-3,2) clamped to [0,2), and
  // [18,118) clamped to [18,20).
  const int starts[] = {10, 2, 5, 15, -3, 18};
  const int lengths[] = {3, 2, 0, 1, 5, 100};
  buffer.SetHighlights(starts, lengths, 6);
  std::vector<Highlight> all = buffer.HighlightsIn(0, 20);
  EXPECT_EQ(Stretches(all), (std::vector<std::pair<int, int>>{{0, 2}, {2, 4}, {10, 13}, {15, 16}, {18, 20}}));
  std::vector<bool> odd;
  for (const Highlight& h : all) odd.push_back(h.odd);
  // Parity follows the input index, counting the dropped empty one: indices 0 and 4 are odd and 1,
  // 3 and 5 even, whatever their order by start.
  EXPECT_EQ(odd, (std::vector<bool>{true, false, true, false, false}));
  EXPECT_EQ(buffer.HighlightCount(), 5);
}

TEST(TextBufferTest, HighlightsMoveWithEditsAndThoseAnEditTouchesGo) {
  // Two stretches that touch, one further on and one near the end.
  const int starts[] = {2, 5, 10, 20}, lengths[] = {3, 3, 5, 5};
  using Stretch = std::pair<int, int>;
  struct Case {
    const char* what;
    int start, end;
    std::u16string text;
    std::vector<Stretch> after;
  };
  // Stretches are [2,5), [5,8), [10,15) and [20,25). An insert at a stretch's end leaves it alone
  // and one at its start shifts it; an insert strictly inside, or a removal reaching into it,
  // drops it, and every later stretch shifts by the change in length.
  const Case cases[] = {
      {"inserted where two touch", 5, 5, u"xyz", {{2, 5}, {8, 11}, {13, 18}, {23, 28}}},
      {"inserted inside one", 12, 12, u"x", {{2, 5}, {5, 8}, {21, 26}}},
      {"inserted at a start", 10, 10, u"x", {{2, 5}, {5, 8}, {11, 16}, {21, 26}}},
      {"inserted at an end", 15, 15, u"x", {{2, 5}, {5, 8}, {10, 15}, {21, 26}}},
      {"removed between", 8, 10, u"", {{2, 5}, {5, 8}, {8, 13}, {18, 23}}},
      {"removed across two", 14, 21, u"", {{2, 5}, {5, 8}}},
      {"replaced where two touch", 4, 6, u"q", {{9, 14}, {19, 24}}},
      {"removed the end of one", 12, 15, u"", {{2, 5}, {5, 8}, {17, 22}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextBuffer buffer;
    buffer.Assign(std::u16string(30, u'a'));
    buffer.SetHighlights(starts, lengths, 4);
    buffer.Replace(c.start, c.end, c.text, EditKind::Other);
    EXPECT_EQ(Stretches(buffer.HighlightsIn(0, buffer.Length())), c.after);
    // Undo moves the survivors back; the gone ones stay gone.
    int start, end;
    ASSERT_TRUE(buffer.Undo(&start, &end));
    std::vector<Stretch> back = Stretches(buffer.HighlightsIn(0, buffer.Length()));
    EXPECT_EQ(back.size(), c.after.size());
    for (const Stretch& s : back) {
      bool original = false;
      // A survivor must match one of the four originals exactly.
      for (int i = 0; i < 4; ++i) original |= s == Stretch{starts[i], starts[i] + lengths[i]};
      EXPECT_TRUE(original) << s.first << ", " << s.second;
    }
  }
}

TEST(TextBufferTest, HighlightsInFindsALongStretchThatStartsFarBefore) {
  TextBuffer buffer;
  buffer.Assign(std::u16string(3000, u'a'));
  std::vector<int> starts = {0}, lengths = {1000};
  // Short stretches every seven positions from 10, one to four long, many of them inside the long
  // first stretch.
  for (int s = 10; s < 3000; s += 7) {
    starts.push_back(s);
    lengths.push_back(1 + s % 4);
  }
  buffer.SetHighlights(starts.data(), lengths.data(), static_cast<int>(starts.size()));
  std::mt19937 random(5);
  for (int i = 0; i < 300; ++i) {
    int start = static_cast<int>(random() % 3000), end = start + static_cast<int>(random() % 40);
    std::vector<std::pair<int, int>> expected;
    for (size_t k = 0; k < starts.size(); ++k) {
      int e = std::min(3000, starts[k] + lengths[k]);
      // Brute force: a stretch is in the range when it ends after start and starts before end.
      if (e > start && starts[k] < end) expected.emplace_back(starts[k], e);
    }
    ASSERT_EQ(Stretches(buffer.HighlightsIn(start, end)), expected) << start << ", " << end;
  }
  // Only the long stretch and [997,999) meet 995 to 999: [990,993) ends before it and [1004,1005)
  // starts after it.
  EXPECT_EQ(Stretches(buffer.HighlightsIn(995, 999)), (std::vector<std::pair<int, int>>{{0, 1000}, {997, 999}}));
}

TEST(TextBufferTest, WordsForDoubleClicksAndCtrlArrows) {
  //                     0         1           2
  //                     0123456789012345 6 789 0 1 2
  const std::u16string text = u"foo_bar  +-, baz\r\rq\x4e2d\x6587\x3002x";
  TextBuffer buffer;
  buffer.Assign(text);
  struct Click {
    int pos, start, end;
  };
  // A click past a line's last character, or at the text's end, takes the word before; on an empty
  // line it takes the break.
  const Click clicks[] = {
      {0, 0, 7},     // a word with an underscore
      {3, 0, 7},     // the same from its middle
      {7, 7, 9},     // spaces
      {10, 9, 12},   // punctuation
      {16, 13, 16},  // past the line's end: the word before
      {17, 17, 18},  // an empty line: its break
      {19, 18, 21},  // CJK letters after a Latin one
      {21, 21, 22},  // CJK punctuation
      {23, 22, 23},  // the text's end: the word before
  };
  for (const Click& c : clicks) {
    EXPECT_EQ(buffer.WordStart(c.pos), c.start) << c.pos;
    EXPECT_EQ(buffer.WordEnd(c.pos), c.end) << c.pos;
  }

  std::vector<int> forward, backward;
  for (int pos = 0; pos < buffer.Length();) {
    int next = buffer.NextWord(pos);
    // Each step must move, or the loop would never end.
    ASSERT_GT(next, pos);
    forward.push_back(pos = next);
  }
  for (int pos = buffer.Length(); pos > 0;) {
    int next = buffer.PreviousWord(pos);
    ASSERT_LT(next, pos);
    backward.push_back(pos = next);
  }
  EXPECT_EQ(forward, (std::vector<int>{9, 13, 16, 17, 18, 21, 22, 23}));
  EXPECT_EQ(backward, (std::vector<int>{22, 21, 18, 17, 16, 13, 9, 0}));
  // From inside foo_bar, NextWord skips the rest of the word and the spaces after it.
  EXPECT_EQ(buffer.NextWord(4), 9);
  // From inside the word, PreviousWord goes to its start.
  EXPECT_EQ(buffer.PreviousWord(5), 0);

  TextBuffer indented;
  indented.Assign(u"a\r   b");
  // a0, break 1, spaces 2 to 4, b5: going back from b stops at the line's start after the break,
  // not on a.
  EXPECT_EQ(indented.PreviousWord(5), 2);
  EXPECT_EQ(indented.NextWord(2), 5);
  EXPECT_EQ(indented.WordStart(6), 5);
  TextBuffer empty;
  // An empty buffer answers 0 to every word query.
  EXPECT_EQ(empty.WordStart(0), 0);
  EXPECT_EQ(empty.WordEnd(0), 0);
  EXPECT_EQ(empty.NextWord(0), 0);
  EXPECT_EQ(empty.PreviousWord(0), 0);
}

}  // namespace
}  // namespace skinkit
