// The match run: typing, the timer, positions in GBK subjects with CR LF,
// highlights, columns, cells and the files written on the way.
#include "workbench_fixture.h"

#include "workbench/file_writer.h"
#include "workbench/match_run.h"

namespace workbench::testing {
namespace {

// Background of the first, third, fifth… match in the subject box, counting from one; kEven is the
// background of the second, fourth… match, and unmatched positions read -1.
constexpr int64_t kOdd = 0x0051FF4D;
constexpr int64_t kEven = 0x004D4DFF;

class MatchRunTest : public WorkbenchFixture {
 protected:
  // Writes each key to the config file before Start, so the values are read at start-up rather
  // than set afterwards.
  void StartWith(std::initializer_list<std::pair<const char*, const char*>> config) {
    for (const auto& [key, value] : config) WriteConfig(key, value);
    Start();
  }
};

// Where each match lands in the box, for subjects with CR LF and two-byte characters.
TEST_F(MatchRunTest, BoxPositionsOfMatches) {
  struct Case {
    const char* name;
    const char* subject;
    const char* pattern;
    std::vector<int> starts;
    std::vector<int> lengths;
  } cases[] = {
      {"line starts", "a\r\nb\r\nc", "[bc]", {2, 4}, {1, 1}},
      {"two-byte before a break", "中\r\n文", "文", {2}, {1}},
      {"match across a break", "xa\r\nby", "a\\r\\nb", {1}, {3}},
      {"group of breaks", "a\r\nb\r\nc", "\\s+b\\s+", {1}, {3}},
      {"several breaks passed", "\r\n\r\n中a\r\n文a", "a", {3, 6}, {1, 1}},
      {"no break at all", "中文中文ab中", "b", {5}, {1}},
      {"two-byte matches", "中文\r\n中文", "[^\\r\\n]+", {0, 3}, {2, 2}},
      // GB18030 four-byte sequences: an emoji is a pair (two positions), the
      // kana and the Korean syllables one each.
      {"emoji at the start", "\x94\x39\xFC\x36 ok", "ok", {3}, {2}},
      {"emoji matched, then Korean on the next line",
       "emoji \x94\x39\xFC\x36 ok\r\nkorean \x83\x36\x84\x33\x82\x37\xF4\x30\x83\x32\xEB\x35 ok",
       "\\uD83D\\uDE00|[\\uAC00-\\uD7A3]+", {6, 19}, {2, 3}},
      {"Extension B between matches", "a\x95\x32\x82\x36" "b\r\n\x95\x32\x82\x36" "b", "b", {3, 7}, {1, 1}},
      {"kana at the end of a line", "\x81\x39\xA7\x35\r\nx\x81\x39\xA7\x35", "x|\\u30F7", {0, 2, 3}, {1, 1, 1}},
      {"half of a pair", "a\x94\x39\xFC\x36\r\nb\x94\x39\xFC\x36", "\\uDE00", {2, 6}, {1, 1}},
      {"pair after a break in the match", "\x94\x39\xFC\x36\r\n\x94\x39\xFC\x36", "\\r\\n\\uD83D\\uDE00", {2}, {3}},
      {"euro is one byte", "\x80\r\nb", "b", {2}, {1}},
  };
  // One start serves every case: each case retypes both boxes, so nothing from the previous case
  // survives into its run.
  Start();
  // The box counts a CR LF as one position, a GBK two-byte character as one, and a GB18030
  // four-byte character outside the BMP as two. For example, "\r\n\r\n中a\r\n文a" lays out as break0
  // break1 中2 a3 break4 文5 a6, so the two "a" matches start at 3 and 6.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TypeSubject(c.subject);
    TypePattern(c.pattern);
    int caret = Caret();
    // Typing only arms the timer; the tick is what runs the match and fills matchCaretStarts and
    // matchSelectionLengths.
    Tick();
    ASSERT_EQ(RowCount(), static_cast<int>(c.starts.size()));
    EXPECT_EQ(matchCaretStarts, c.starts);
    EXPECT_EQ(matchSelectionLengths, c.lengths);
    EXPECT_EQ(Caret(), caret);  // where the typing left it
    EXPECT_EQ(SelectionLength(), 0);
  }
}

TEST_F(MatchRunTest, MatchesAreHighlightedGreenThenRed) {
  Start();
  RunWith("[bc]", "a\r\nb\r\nc");
  EXPECT_EQ(BackColourAt(0), -1);
  EXPECT_EQ(BackColourAt(1), -1);
  // Only the matched positions change colour, and the two matches alternate colours, so each row's
  // span can be told apart from its neighbour.
  EXPECT_EQ(BackColourAt(2), kOdd);
  EXPECT_EQ(BackColourAt(3), -1);
  EXPECT_EQ(BackColourAt(4), kEven);
  // The character format at the first match is read back as a 116-byte record, and single bytes
  // are checked at fixed offsets inside it.
  std::string format = kit::FormatAt(controls.subjectBox, 2);
  ASSERT_EQ(format.size(), 116u);
  EXPECT_EQ(static_cast<unsigned char>(format[kCfMask + 3]), 0xE4);
  EXPECT_EQ(static_cast<unsigned char>(format[kCfHeight]), 180);  // 12 px at 96 dpi
}

TEST_F(MatchRunTest, HighlightsCoverTwoByteCharactersAndBreaks) {
  Start();
  RunWith("文\\r\\n中|b", "中文\r\n中ab");
  ASSERT_EQ(RowCount(), 2);
  // Box: 中0 文1 break2 中3 a4 b5.
  EXPECT_EQ(BackColourAt(0), -1);
  // The first match, "文\r\n中", takes three box positions, because the CR LF inside it counts as
  // one.
  EXPECT_EQ(BackColourAt(1), kOdd);
  EXPECT_EQ(BackColourAt(2), kOdd);
  EXPECT_EQ(BackColourAt(3), kOdd);
  EXPECT_EQ(BackColourAt(4), -1);
  EXPECT_EQ(BackColourAt(5), kEven);
}

TEST_F(MatchRunTest, AnEditBeforeTheLastMatchShiftsTheNextRun) {
  Start();
  RunWith("b", "ab\r\nab");
  ASSERT_EQ(matchCaretStarts, (std::vector<int>{1, 4}));
  // Two two-byte characters inserted at position 3 add two box positions, so the second "b" moves
  // from 4 to 6.
  InsertIntoSubject(3, "中中");  // before the second line's "ab"
  Tick();
  ASSERT_EQ(RowCount(), 2);
  EXPECT_EQ(matchCaretStarts, (std::vector<int>{1, 6}));
  EXPECT_EQ(BackColourAt(6), kEven);
  // Position 4 is now inside the inserted text, so the highlight from the earlier run must not
  // stay behind there.
  EXPECT_EQ(BackColourAt(4), -1);
}

TEST_F(MatchRunTest, RowsCellsAndStatus) {
  Start();
  // Column 0 holds the one-based index and column 1 the whole match, so "22" is row 1's match
  // while its index cell reads "2".
  RunWith("(\\d+)", "a1b22");
  ASSERT_EQ(RowCount(), 2);
  EXPECT_EQ(Status(), "找到 2 处匹配项：");
  const auto& rows = State(controls.resultList).reportRows;
  EXPECT_EQ(rows[0].height, 38);
  EXPECT_EQ(Cell(0, 0), "1");
  EXPECT_EQ(Cell(1, 0), "2");
  EXPECT_EQ(Cell(0, 1), "1");
  EXPECT_EQ(Cell(1, 1), "22");
  ASSERT_EQ(ColumnCount(), 2);  // LookSubText off: no group columns
  EXPECT_EQ(Column(0).title, "索引");
  EXPECT_EQ(Column(0).width, 45);
  EXPECT_EQ(Column(0).minWidth, 30);
  EXPECT_EQ(Column(1).title, "匹配文本");
  EXPECT_EQ(Column(1).width, 770);
  EXPECT_EQ(Column(1).minWidth, 200);
  EXPECT_TRUE(Column(1).hasFont);
  EXPECT_TRUE(Column(1).elements.empty());  // no badge without EmptyPrompt
}

TEST_F(MatchRunTest, IndexColumnWidensOnceTheCountHasFiveDigits) {
  Start();
  // The index column is 45 wide up to four digits and widens by 8 for each further digit: 10000
  // gives 53, and 123456 gives 61.
  RunWith("a", std::string(9999, 'a'));
  EXPECT_EQ(Column(0).width, 45);
  RunWith("a", std::string(10000, 'a'));
  EXPECT_EQ(Column(0).width, 53);
  RunWith("a", std::string(123456, 'a'));
  EXPECT_EQ(Column(0).width, 61);
}

// 120,000 rows go in 50,000 at a time, the rest on ticks that come after
// input.
TEST_F(MatchRunTest, ManyRowsAreFilledAPartAtATimeBetweenInput) {
  Start();
  const std::string subject(120000, 'a');
  // Only the first 50,000 rows have cells after the run. Later ticks fill the next 50,000 each,
  // and the timer stays armed (period above zero) until the last part is in.
  RunWith("a", subject);
  ASSERT_EQ(RowCount(), 120000);
  EXPECT_EQ(Status(), "找到 120000 处匹配项：");
  EXPECT_EQ(Cell(49999, 0), "50000");
  EXPECT_EQ(Cell(50000, 0), "");
  EXPECT_GT(TimerPeriod(), 0);
  TickOnly();
  EXPECT_EQ(Cell(99999, 0), "100000");
  EXPECT_EQ(Cell(100000, 0), "");
  TickOnly();
  EXPECT_EQ(Cell(119999, 0), "120000");
  EXPECT_EQ(Cell(119999, 1), "a");
  EXPECT_EQ(TimerPeriod(), 0);
  // An edit while rows are left empties the list; the next run fills its own.
  RunWith("a", subject);
  // An edit while rows are still waiting clears the list at once, so the old run's pending parts
  // never land in the new list.
  TypePattern("aa");
  EXPECT_EQ(RowCount(), 0);
  Tick();
  // The new run's 60,000 rows start again at 50,000 filled, so row 50000 stays empty until the
  // following tick.
  ASSERT_EQ(RowCount(), 60000);
  EXPECT_EQ(Cell(50000, 0), "");
  TickOnly();
  EXPECT_EQ(Cell(50000, 0), "50001");
  EXPECT_EQ(Cell(59999, 1), "aa");
  // A run that takes the timer (the replace page's preview) fills the rest first.
  RunWith("a", subject);
  // The replace page takes the timer for its preview, so the rows still waiting must be filled
  // before it does; after Settle, the last row already has its index.
  ASSERT_TRUE(Click(controls.replaceButton));
  Settle();
  EXPECT_EQ(Cell(119999, 0), "120000");
}

TEST_F(MatchRunTest, NoMatchShowsZeroAndNoColumns) {
  Start();
  RunWith("z", "abc");
  EXPECT_EQ(Status(), "找到 0 处匹配项：");
  // With no match, not even the index and match columns are built.
  EXPECT_EQ(ColumnCount(), 0);
  EXPECT_EQ(RowCount(), 0);
  EXPECT_TRUE(searchResults.empty());
}

// The match column shrinks as group columns are added: 770, 561, 361. From three groups on, each
// group column is 170 and the match column stays 261, so a fourth group widens the list instead of
// narrowing the rest.
TEST_F(MatchRunTest, SubMatchColumnsByGroupCount) {
  struct Case {
    const char* pattern;
    int matchWidth;
    std::vector<std::string> titles;
    int groupWidth;
  } cases[] = {
      {"a", 770, {}, 0},
      {"(a)", 561, {"子匹配文本1"}, 200},
      {"(a)(b)", 361, {"子匹配文本1", "子匹配文本2"}, 200},
      {"(a)(b)(c)", 261, {"子匹配文本1", "子匹配文本2", "子匹配文本3"}, 170},
      {"(a)(b)(c)(d)", 261, {"子匹配文本1", "子匹配文本2", "子匹配文本3", "子匹配文本4"}, 170},
  };
  StartWith({{"LookSubText", "1"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    RunWith(c.pattern, "abcd");
    ASSERT_EQ(ColumnCount(), 2 + static_cast<int>(c.titles.size()));
    EXPECT_EQ(Column(1).width, c.matchWidth);
    for (size_t k = 0; k < c.titles.size(); ++k) {
      const kit::ReportColumn& column = Column(2 + static_cast<int>(k));
      EXPECT_EQ(column.title, c.titles[k]);
      EXPECT_EQ(column.width, c.groupWidth);
      EXPECT_EQ(column.minWidth, 100);
      ASSERT_EQ(column.elements.size(), 1u);
      EXPECT_EQ(column.elements[0].kind, SKIN_ELEMENT_BUTTON);
      EXPECT_EQ(Cell(0, 2 + static_cast<int>(k)), std::string(1, static_cast<char>('a' + k)));
    }
  }
}

TEST_F(MatchRunTest, GroupThatTookNoPartShowsTheEmptyTextBadge) {
  StartWith({{"LookSubText", "1"}});
  // "(x)?" takes no part in matching "a", so group 1 has no text. Its cell is empty and its badge
  // reads the empty-text label.
  RunWith("a(x)?", "a");
  ASSERT_EQ(RowCount(), 1);
  EXPECT_EQ(BadgeText(0, 2), "空文本");
  EXPECT_EQ(BadgeColour(0, 2), 0xFF808080u);
  EXPECT_EQ(Cell(0, 2), "");
  const kit::Element& badge = Column(2).elements.at(0);
  EXPECT_EQ(badge.y, 7);
  EXPECT_EQ(badge.width, 50);
  EXPECT_EQ(badge.skin, std::string(1, '\0'));
}

TEST_F(MatchRunTest, GroupColumnsOffWithoutLookSubText) {
  Start();
  RunWith("a(x)?", "a");
  EXPECT_EQ(ColumnCount(), 2);
}

// A worked trace of the table: with nothing checked the flags are 0x08, and CaseSensitive clears
// it. Global adds 0x04, Multiline adds 0x01 and Searchline adds 0x02. The other options change
// nothing, as the last case shows (0x08 | 0x01 = 0x09).
TEST_F(MatchRunTest, CompileFlagsFromTheOptions) {
  struct Case {
    std::vector<int> on;
    int flags;
  } cases[] = {
      {{}, 0x08},
      {{kOptionCaseSensitive}, 0x00},
      {{kOptionGlobal}, 0x0C},
      {{kOptionGlobal, kOptionCaseSensitive, kOptionMultiline, kOptionSearchline}, 0x07},
      {{kOptionMultiline, kOptionLookSubText, kOptionSuspendLst, kOptionAutoline, kOptionEmptyPrompt}, 0x09},
  };
  Start();
  for (const Case& c : cases) {
    // Every entry is cleared first, so the options checked for one case never carry into the next.
    for (OptionEntry& entry : optionTable) entry.checked = 0;
    for (int i : c.on) optionTable[i].checked = 1;
    EXPECT_EQ(MatchFlags(), c.flags);
  }
}

TEST_F(MatchRunTest, CaseSensitivityFollowsTheOption) {
  struct Case {
    const char* caseSensitive;
    const char* status;
  } cases[] = {{"0", "找到 1 处匹配项："}, {"1", "找到 0 处匹配项："}};
  // Each case restarts from files alone, so the option is only seen through config.ini and the
  // pattern and subject loaded from disk.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caseSensitive);
    WriteConfig("Pattern", "a");
    WriteConfig("CaseSensitive", c.caseSensitive);
    WriteDataFile("source.dat", "A");
    Restart();
    Tick();
    EXPECT_EQ(Status(), c.status);
  }
}

TEST_F(MatchRunTest, TypingSavesAtOnceAndRunsOneSecondAfterTheLastKey) {
  WriteConfig("Pattern", "b+");
  WriteDataFile("source.dat", "ab");
  Start();
  Tick();
  ASSERT_EQ(RowCount(), 1);
  // The edit is saved to source.dat and to savedSubject straight away. It clears the results and
  // sets the timer to 1000, so the match waits for the next tick.
  InsertIntoSubject(2, "b");
  EXPECT_EQ(ReadDataFile("source.dat"), "abb");
  EXPECT_EQ(savedSubject, "abb");
  EXPECT_EQ(Caret(), 3);  // the rewrite of the box did not move it
  EXPECT_EQ(RowCount(), 0);
  EXPECT_EQ(Status(), "匹配文本：");
  EXPECT_EQ(TimerPeriod(), 1000);
  // A second key before the tick keeps the period at 1000, so a single run follows the last key.
  InsertIntoSubject(0, "b");
  EXPECT_EQ(Caret(), 1);
  EXPECT_EQ(TimerPeriod(), 1000);
  Tick();
  EXPECT_EQ(TimerPeriod(), 0);
  ASSERT_EQ(RowCount(), 2);
  EXPECT_EQ(Cell(0, 1), "b");
  EXPECT_EQ(Cell(1, 1), "bb");
  Tick();  // a stopped timer delivers nothing more
  EXPECT_EQ(RowCount(), 2);
}

TEST_F(MatchRunTest, PatternEditsAreWrittenThrough) {
  Start();
  TypeSubject("abc");
  TypePattern("b");
  EXPECT_EQ(ConfigValue("Pattern"), "b");
  EXPECT_TRUE(State(controls.clearButton).visible);
  Tick();
  // An empty pattern is saved as empty, hides the clear button and clears rows, columns and status
  // without arming the timer.
  TypePattern("");
  EXPECT_EQ(ConfigValue("Pattern"), "");
  EXPECT_FALSE(State(controls.clearButton).visible);
  EXPECT_EQ(RowCount(), 0);
  EXPECT_EQ(ColumnCount(), 0);
  EXPECT_EQ(Status(), "匹配文本：");
  EXPECT_EQ(TimerPeriod(), 0);  // no run follows
}

TEST_F(MatchRunTest, EmptySubjectIsSavedEmptyAndNothingRuns) {
  WriteConfig("Pattern", "a");
  WriteDataFile("source.dat", "a");
  Start();
  Tick();
  ASSERT_EQ(RowCount(), 1);
  TypeSubject("");
  // The file is still there after emptying the box; it is rewritten with no bytes rather than
  // removed.
  EXPECT_TRUE(DataFileExists("source.dat"));
  EXPECT_EQ(ReadDataFile("source.dat"), "");
  EXPECT_EQ(RowCount(), 0);
  EXPECT_EQ(Status(), "匹配文本：");
}

TEST_F(MatchRunTest, WritesLeaveNoOtherFilesInTheDataFolder) {
  Start();
  TypeSubject("one\r\ntwo");
  TypePattern("o");
  TypeSubject("three");
  // Writes go off the window thread, so the flush waits for them before the folder is listed.
  workbench::FlushPendingWrites();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Folder() / "Data"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // Only the two data files remain: any temporary file used while writing has gone.
  EXPECT_EQ(names, (std::vector<std::string>{"config.ini", "source.dat"}));
  EXPECT_EQ(ReadDataFile("source.dat"), "three");
}

TEST_F(MatchRunTest, WithoutDataFolderWritesFailSilentlyAndRunsGoOn) {
  NoDataFolder();
  Start();
  // The run still counts matches and keeps savedSubject, though no write can land on disk.
  RunWith("b", "ab\r\nb");
  EXPECT_EQ(Status(), "找到 2 处匹配项：");
  EXPECT_EQ(matchCaretStarts, (std::vector<int>{1, 3}));
  EXPECT_EQ(savedSubject, "ab\r\nb");
  EXPECT_FALSE(std::filesystem::exists(Folder() / "Data"));
}

// A subject saved with lone LFs comes back from the box with CR LF; the saved
// copy follows the box, so positions still agree.
TEST_F(MatchRunTest, LoneLineFeedsInTheSavedSubject) {
  WriteConfig("Pattern", "c");
  WriteDataFile("source.dat", "a\nb\nc");
  Start();
  // The box turns each lone LF into CR LF, and savedSubject is taken from the box, so the "c" is
  // found at 4 (a0 break1 b2 break3 c4).
  EXPECT_EQ(SubjectText(), "a\r\nb\r\nc");
  EXPECT_EQ(savedSubject, SubjectText());
  Tick();
  ASSERT_EQ(RowCount(), 1);
  EXPECT_EQ(matchCaretStarts, (std::vector<int>{4}));
  EXPECT_EQ(BackColourAt(4), kOdd);
}

// Texts the box cannot hold as saved: the box shows what it can, the file stays
// as it was until the user edits the subject.
TEST_F(MatchRunTest, StartNeverRewritesTheSavedSubject) {
  struct Case {
    const char* name;
    std::string saved;
    std::string shown;
  } cases[] = {
      {"NUL byte", std::string("ab\0cd", 5), "ab"},
      {"broken two-byte character at the end", "ab\xD6", "ab?"},
      {"lone LF", "a\nb", "a\r\nb"},
  };
  // On each restart the box shows what it can hold: text after a NUL is dropped, a broken trailing
  // byte becomes "?", and a lone LF becomes CR LF. savedSubject follows the box, but source.dat
  // keeps its bytes until the first edit writes "x" plus the shown text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteConfig("Pattern", "b");
    WriteDataFile("source.dat", c.saved);
    Restart();
    EXPECT_EQ(SubjectText(), c.shown);
    EXPECT_EQ(savedSubject, c.shown);
    EXPECT_EQ(ReadDataFile("source.dat"), c.saved);
    // Start arms the timer, so a run follows without any typing.
    EXPECT_EQ(TimerPeriod(), 1000);
    Tick();
    EXPECT_EQ(RowCount(), 1);
    InsertIntoSubject(0, "x");
    EXPECT_EQ(ReadDataFile("source.dat"), "x" + c.shown);
  }
}

TEST_F(MatchRunTest, StatusWhileTheRunIsBusy) {
  Start();
  TypeSubject("aaa");
  TypePattern("a");
  // TickOnly starts the run without waiting for it. The status shows the busy text and no rows
  // until the results are taken in, and Status() then waits for the final count.
  TickOnly();
  EXPECT_EQ(StatusNow(), "正在匹配，请稍后...");
  EXPECT_EQ(RowCountNow(), 0);
  EXPECT_EQ(Status(), "找到 3 处匹配项：");
}

// The results of a run that an edit overtook are thrown away; the next run
// matches what the boxes hold then.
TEST_F(MatchRunTest, AnEditDuringARunThrowsItsResultsAwayAndTheNextRunShowsTheNewTexts) {
  Start();
  TypeSubject("aaa");
  TypePattern("a");
  TickOnly();
  // Inserting text while the run is in flight drops that run straight away, and the timer is armed
  // again for the edited subject.
  InsertIntoSubject(0, "aa");
  EXPECT_FALSE(MatchRunInFlight());
  Settle();
  EXPECT_EQ(StatusNow(), "匹配文本：");
  EXPECT_EQ(RowCountNow(), 0);
  EXPECT_EQ(TimerPeriod(), 1000);
  EXPECT_EQ(ReadDataFile("source.dat"), "aaaaa");
  TypePattern("aa");
  Tick();
  EXPECT_EQ(Status(), "找到 2 处匹配项：");
  EXPECT_EQ(Cell(1, 1), "aa");
}

TEST_F(MatchRunTest, EmptyMatchesEndTheCollection) {
  Start();
  // "x*" on "abc" gives no rows, while "(?=b)" on "ab" gives one zero-length row at position 1.
  RunWith("x*", "abc");
  EXPECT_EQ(Status(), "找到 0 处匹配项：");
  RunWith("(?=b)", "ab");
  ASSERT_EQ(RowCount(), 1);
  EXPECT_EQ(matchCaretStarts, (std::vector<int>{1}));
  EXPECT_EQ(matchSelectionLengths, (std::vector<int>{0}));
}

TEST_F(MatchRunTest, MalformedPatternsStillRunAndCount) {
  Start();
  // Each pattern here is malformed. The run must still finish with a count status, as many rows as
  // results, and a stopped timer.
  for (const char* pattern : {"(", "[", "a{2,1}", "(?<", "\\", "*a", "a)", "(?(1)x)"}) {
    SCOPED_TRACE(pattern);
    RunWith(pattern, "a(b[c]*a)\r\n");
    EXPECT_EQ(Status().rfind("找到 ", 0), 0u) << Status();
    EXPECT_EQ(static_cast<size_t>(RowCount()), searchResults.size());
    EXPECT_EQ(TimerPeriod(), 0);
  }
}

TEST_F(MatchRunTest, PreviousResultsAreReplaced) {
  Start();
  RunWith("a", "aaaa");
  ASSERT_EQ(searchResults.size(), 4u);
  RunWith("aa", "aaaa");
  EXPECT_EQ(searchResults.size(), 2u);
  RunWith("z", "aaaa");
  EXPECT_TRUE(searchResults.empty());
  // A run with no match clears searchResults but not the position vectors. With zero rows, nothing
  // reads their stale entries.
  EXPECT_EQ(matchCaretStarts.size(), 2u);  // left as they were; no row reads them
}

}  // namespace
}  // namespace workbench::testing
