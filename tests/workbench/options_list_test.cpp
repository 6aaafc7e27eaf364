// The options list: its rows and ticks, toggles written to config.ini, and
// what each toggle applies at once.
#include <string>

#include "png_check.h"
#include "workbench/options_list.h"
#include "workbench_fixture.h"

namespace workbench::testing {
namespace {

using OptionsListTest = WorkbenchFixture;

// The config.ini key each options row writes, in row order, so kKeys[row] pairs with
// optionTable[row]. The tests below treat rows 0 to 4 as match options and SuspendLst, Autoline
// and EmptyPrompt as rows that apply without a run.
const char* const kKeys[] = {"Global",   "CaseSensitive", "Multiline", "Searchline",
                             "LookSubText", "SuspendLst",  "Autoline",  "EmptyPrompt"};

// Builds a string from the built-in tick picture's bytes so it compares directly with a row's icon
// bytes.
std::string BuiltinTick() {
  return std::string(reinterpret_cast<const char*>(kBuiltinTickPng), kBuiltinTickPngSize);
}

// Colour type 2 is truecolour RGB with no alpha channel in the PNG standard, at 8 bits per sample.
TEST(BuiltinTick, IsAValid16By16RgbPngOf1717Bytes) {
  ASSERT_EQ(kBuiltinTickPngSize, 1717);
  PngInfo png = ReadPng(BuiltinTick());
  EXPECT_TRUE(png.valid);
  EXPECT_EQ(png.width, 16u);
  EXPECT_EQ(png.height, 16u);
  EXPECT_EQ(png.bitDepth, 8);
  EXPECT_EQ(png.colourType, 2);  // RGB
}

// Fresh configuration: no row is checked, so none carries an icon. The list opens at the options
// button's x of 787 and just below the button row, which ends at y 35. Eight rows of 30 make 240,
// inside the list's height of 242.
TEST_F(OptionsListTest, FreshConfigurationOpensEightUncheckedRowsAtTheOptionsButton) {
  Start();
  ASSERT_TRUE(Click(controls.optionsButton));
  const kit::ControlState& list = State(controls.popupList);
  EXPECT_EQ(listMode, kListOptions);
  EXPECT_TRUE(kit::IsShown(controls.popupList));
  EXPECT_EQ(kit::Focused(), controls.popupList);
  EXPECT_EQ(list.x, 787);
  EXPECT_EQ(list.y, 36);
  EXPECT_EQ(list.width, 140);
  EXPECT_EQ(list.height, 242);
  ASSERT_EQ(list.rows.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(list.rows[i].title, optionTable[i].title);
    EXPECT_EQ(list.rows[i].height, 30);
    EXPECT_EQ(list.rows[i].colour, 0u);
    EXPECT_TRUE(list.rows[i].icon.empty()) << i;
  }
}

// writeFile false means no Check.png exists at all. file holds the bytes written when it does.
// expectBuiltin says whether checked rows show the built-in tick instead of those bytes.
struct CheckPictureCase {
  const char* name;
  bool writeFile;
  std::string file;
  bool expectBuiltin;
};

class CheckPictureTest : public WorkbenchFixture, public ::testing::WithParamInterface<CheckPictureCase> {};

// Only CaseSensitive and Autoline are on in config.ini, so exactly those two rows carry the
// picture and the other six carry an empty icon.
TEST_P(CheckPictureTest, CheckedRowsShowIt) {
  const CheckPictureCase& c = GetParam();
  WriteConfig("CaseSensitive", "1");
  WriteConfig("Autoline", "1");
  if (c.writeFile) WriteDataFile("Check.png", c.file);
  Start();
  ASSERT_TRUE(Click(controls.optionsButton));
  const kit::ControlState& list = State(controls.popupList);
  ASSERT_EQ(list.rows.size(), 8u);
  std::string expected = c.expectBuiltin ? BuiltinTick() : c.file;
  for (int i = 0; i < 8; ++i) {
    bool checked = i == kOptionCaseSensitive || i == kOptionAutoline;
    EXPECT_EQ(list.rows[i].icon, checked ? expected : std::string()) << c.name << " row " << i;
  }
}

// A missing file and an empty file both fall back to the built-in tick. A non-empty file is used
// byte for byte even though "\x89PNG own picture" is not a whole PNG. The lambda turns each case's
// name into the test's parameter name.
INSTANTIATE_TEST_SUITE_P(Pictures, CheckPictureTest,
                         ::testing::Values(CheckPictureCase{"none", false, "", true},
                                           CheckPictureCase{"empty", true, "", true},
                                           CheckPictureCase{"own", true, "\x89PNG own picture", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first choice of a row turns it on: key "1", checked 1, icon set. The second turns it off
// again. The list stays open in options mode with no current row. The check after both passes
// shows all eight rows back at 0, so a choice touches only its own row.
TEST_F(OptionsListTest, EveryRowTogglesItsOwnKeyAndTickTwiceInARow) {
  Start();
  ASSERT_TRUE(Click(controls.optionsButton));
  for (int row = 0; row < 8; ++row) {
    for (const char* expected : {"1", "0"}) {
      ASSERT_TRUE(kit::ChooseListItem(controls.popupList, row)) << row;
      EXPECT_EQ(ConfigValue(kKeys[row]), expected) << kKeys[row];
      EXPECT_EQ(optionTable[row].checked, expected[0] == '1' ? 1 : 0) << kKeys[row];
      EXPECT_EQ(State(controls.popupList).rows[row].icon.empty(), expected[0] == '0') << kKeys[row];
      EXPECT_EQ(State(controls.popupList).current, -1) << kKeys[row];
      EXPECT_EQ(listMode, kListOptions);
      EXPECT_TRUE(kit::IsShown(controls.popupList));
    }
    for (int other = 0; other < 8; ++other) EXPECT_EQ(optionTable[other].checked, 0) << other;
  }
}

// The subject box, result list and subject label keep the x of 75 and width of 832 they have
// without the list, so opening it moves nothing aside.
TEST_F(OptionsListTest, TheOptionsListNeverDocks) {
  Start();
  ASSERT_TRUE(Click(controls.optionsButton));
  EXPECT_EQ(State(controls.subjectBox).x, 75);
  EXPECT_EQ(State(controls.subjectBox).width, 832);
  EXPECT_EQ(State(controls.resultList).x, 75);
  EXPECT_EQ(State(controls.resultList).width, 832);
  EXPECT_EQ(State(controls.subjectLabel).x, 75);
}

// Without case sensitivity "a" matches "A" once. Turning the option on drops to zero matches with
// no Tick in between, and turning it off brings the row back at once.
TEST_F(OptionsListTest, CaseSensitiveRerunsAtOnce) {
  Start();
  RunWith("a", "A");
  ASSERT_EQ(RowCount(), 1);
  ASSERT_TRUE(Click(controls.optionsButton));
  ASSERT_TRUE(kit::ChooseListItem(controls.popupList, kOptionCaseSensitive));
  EXPECT_EQ(RowCount(), 0);
  EXPECT_EQ(Status(), "找到 0 处匹配项：");
  EXPECT_EQ(ConfigValue("CaseSensitive"), "1");
  ASSERT_TRUE(kit::ChooseListItem(controls.popupList, kOptionCaseSensitive));
  EXPECT_EQ(RowCount(), 1);
}

// "(a)" has one group, so the added third column is titled with group number 1 and holds that
// group's text.
TEST_F(OptionsListTest, LookSubTextAddsAndRemovesTheSubMatchColumnAtOnce) {
  Start();
  RunWith("(a)", "a");
  ASSERT_EQ(ColumnCount(), 2);
  ASSERT_TRUE(Click(controls.optionsButton));
  ASSERT_TRUE(kit::ChooseListItem(controls.popupList, kOptionLookSubText));
  ASSERT_EQ(ColumnCount(), 3);
  EXPECT_EQ(Column(2).title, "子匹配文本1");
  EXPECT_EQ(Cell(0, 2), "a");
  ASSERT_TRUE(kit::ChooseListItem(controls.popupList, kOptionLookSubText));
  EXPECT_EQ(ColumnCount(), 2);
}

// With a pattern but an empty subject, each of the five match options leaves no rows and the idle
// status: nothing is run.
TEST_F(OptionsListTest, MatchOptionsWithAnEmptySubjectOnlyResetTheView) {
  Start();
  TypePattern("a");
  ASSERT_TRUE(Click(controls.optionsButton));
  for (int row = 0; row < 5; ++row) {
    ASSERT_TRUE(kit::ChooseListItem(controls.popupList, row));
    EXPECT_EQ(RowCount(), 0) << kKeys[row];
    EXPECT_EQ(Status(), "匹配文本：") << kKeys[row];
  }
}

// These three rows only write their key. The two result rows and the status stay, and the timer
// stays at 0, so no run is armed.
TEST_F(OptionsListTest, LaterOptionsChangeOnlyTheirKeyAndTickWithoutARun) {
  Start();
  RunWith("a", "aa");
  ASSERT_EQ(RowCount(), 2);
  ASSERT_TRUE(Click(controls.optionsButton));
  for (int row : {kOptionSuspendLst, kOptionAutoline, kOptionEmptyPrompt}) {
    ASSERT_TRUE(kit::ChooseListItem(controls.popupList, row));
    EXPECT_EQ(ConfigValue(kKeys[row]), "1");
    EXPECT_EQ(RowCount(), 2) << kKeys[row];
    EXPECT_EQ(Status(), "找到 2 处匹配项：") << kKeys[row];
    EXPECT_EQ(TimerPeriod(), 0) << kKeys[row];
  }
}

TEST_F(OptionsListTest, AutolineSwitchesTheSubjectBoxWrapAtOnce) {
  Start();
  ASSERT_FALSE(State(controls.subjectBox).lineWrap);
  ASSERT_TRUE(Click(controls.optionsButton));
  ASSERT_TRUE(kit::ChooseListItem(controls.popupList, kOptionAutoline));
  EXPECT_TRUE(State(controls.subjectBox).lineWrap);
  ASSERT_TRUE(kit::ChooseListItem(controls.popupList, kOptionAutoline));
  EXPECT_FALSE(State(controls.subjectBox).lineWrap);
}

// NoDataFolder makes the config write fail. The flag still turns on, and the write does not create
// the Data folder.
TEST_F(OptionsListTest, AFailedWriteStillChangesTheFlag) {
  NoDataFolder();
  Start();
  ASSERT_TRUE(Click(controls.optionsButton));
  ASSERT_TRUE(kit::ChooseListItem(controls.popupList, kOptionGlobal));
  EXPECT_EQ(optionTable[kOptionGlobal].checked, 1);
  EXPECT_FALSE(std::filesystem::exists(Folder() / "Data"));
}

// Losing focus both resets listMode to kListNone and hides the list.
TEST_F(OptionsListTest, FocusLossClosesTheOptionsList) {
  Start();
  ASSERT_TRUE(Click(controls.optionsButton));
  kit::LoseFocus();
  EXPECT_EQ(listMode, kListNone);
  EXPECT_FALSE(State(controls.popupList).visible);
}

}  // namespace
}  // namespace workbench::testing
