// The replace page: its preview, the template's key, errors, copy and apply.
#include <string>

#include "platform/platform.h"
#include "platform/posix/posix_platform.h"
#include "workbench/replace_page.h"
#include "workbench_fixture.h"

namespace workbench::testing {
namespace {

constexpr int64_t kOdd = 0x0051FF4D;
constexpr int64_t kEven = 0x004D4DFF;

class ReplacePageTest : public WorkbenchFixture {
 protected:
  // Opens the page and lets the preview it starts come back.
  void OpenPage() {
    ASSERT_TRUE(Click(controls.replaceButton));
    Settle();
  }
  void TypeTemplate(const std::string& text) {
    kit::SelectText(controls.templateBox, 0, 1 << 30);
    kit::TypeText(controls.templateBox, text);
  }
  std::string Preview() { return kit::BoxText(controls.previewBox); }
  std::string ReplaceStatus() { return State(controls.replaceStatusLabel).title; }
};

TEST_F(ReplacePageTest, PreviewFollowsTheTemplateOneTickAfterTheEdit) {
  Start();
  RunWith("([a-z])(\\d+)", "a1 b22\r\nc");
  OpenPage();
  EXPECT_EQ(State(controls.tabs).current, kReplacePage);
  EXPECT_EQ(State(controls.replaceButton).title, "返回");
  EXPECT_EQ(Preview(), " \r\nc");  // the empty template removes each match
  EXPECT_EQ(ReplaceStatus(), "替换 2 处");
  EXPECT_EQ(State(controls.usesLabel).title.find("表达式：([a-z])(\\d+)"), 0u);

  TypeTemplate("[$2:$1]");
  EXPECT_EQ(Preview(), " \r\nc");  // not before the tick
  EXPECT_EQ(TimerPeriod(), 1000);
  Tick();
  EXPECT_EQ(Preview(), "[1:a] [22:b]\r\nc");
  EXPECT_EQ(ReplaceStatus(), "替换 2 处");
  EXPECT_EQ(kit::BackColourAt(controls.previewBox, 0), kOdd);
  EXPECT_EQ(kit::BackColourAt(controls.previewBox, 4), kOdd);
  EXPECT_EQ(kit::BackColourAt(controls.previewBox, 5), -1);
  EXPECT_EQ(kit::BackColourAt(controls.previewBox, 6), kEven);
  EXPECT_EQ(kit::BackColourAt(controls.previewBox, 13), -1);
  // The work page's list is the run's, untouched by the template.
  EXPECT_EQ(RowCountNow(), 2);
  EXPECT_EQ(StatusNow(), "找到 2 处匹配项：");
}

TEST_F(ReplacePageTest, EditsOnTheWorkPageReachThePreviewOnlyWhenItShows) {
  Start();
  RunWith("\\d", "a1b2");
  EXPECT_EQ(Preview(), "");  // never made while the page is hidden
  OpenPage();
  TypeTemplate("<$0>");
  Tick();
  ASSERT_EQ(Preview(), "a<1>b<2>");
  ASSERT_TRUE(Click(controls.replaceButton));  // back to the work page
  EXPECT_EQ(State(controls.tabs).current, kWorkPage);
  EXPECT_EQ(State(controls.replaceButton).title, "替换");
  TypePattern("[a-z]");
  Tick();
  EXPECT_EQ(Preview(), "a<1>b<2>");
  OpenPage();
  EXPECT_EQ(Preview(), "<a>1<b>2");
}

TEST_F(ReplacePageTest, TemplateErrorsAreShownWithTheirPositionAndLeaveNothingToApply) {
  Start();
  RunWith("(?<word>\\w+)", "one two");
  OpenPage();
  platform::posix::SetClipboardText("keep");
  struct Case {
    const char* templateText;
    const char* status;
  } cases[] = {
      {"x$2", "替换模板第 2 个字符处：表达式中没有这个分组"},
      {"${word", "替换模板第 1 个字符处：“${”缺少“}”"},
      {"${nope}", "替换模板第 1 个字符处：表达式中没有这个分组"},
      {"$word", "替换模板第 1 个字符处：命名分组请写作 ${名称}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateText);
    TypeTemplate(c.templateText);
    Tick();
    EXPECT_EQ(ReplaceStatus(), c.status);
    EXPECT_EQ(Preview(), "");
    Click(controls.copyResultButton);
    Click(controls.applyResultButton);
    EXPECT_EQ(platform::ClipboardText(), "keep");
    EXPECT_EQ(SubjectText(), "one two");
  }
  TypeTemplate("${word}!");
  Tick();
  EXPECT_EQ(Preview(), "one! two!");
}

TEST_F(ReplacePageTest, CopyAndApplyTheResultAndUndoTheApply) {
  Start();
  RunWith("中(\\d)", "中1 中2\r\n文");
  OpenPage();
  TypeTemplate("$1文");
  Tick();
  ASSERT_EQ(Preview(), "1文 2文\r\n文");
  ASSERT_TRUE(Click(controls.copyResultButton));
  EXPECT_EQ(platform::ClipboardText(), "1文 2文\r\n文");

  ASSERT_TRUE(Click(controls.applyResultButton));
  EXPECT_EQ(SubjectText(), "1文 2文\r\n文");
  EXPECT_EQ(ReadDataFile("source.dat"), "1文 2文\r\n文");
  Tick();  // the match runs again over the new subject, the preview with it
  EXPECT_EQ(ReplaceStatus(), "替换 0 处");
  EXPECT_EQ(Preview(), "1文 2文\r\n文");
  EXPECT_EQ(RowCountNow(), 0);
  EXPECT_EQ(StatusNow(), "找到 0 处匹配项：");

  ASSERT_TRUE(Click(controls.replaceButton));  // Ctrl+Z in the subject box
  ASSERT_TRUE(kit::Undo(controls.subjectBox));
  EXPECT_EQ(SubjectText(), "中1 中2\r\n文");
  EXPECT_EQ(ReadDataFile("source.dat"), "中1 中2\r\n文");
  EXPECT_FALSE(kit::Undo(controls.subjectBox));  // one step, taken back
}

TEST_F(ReplacePageTest, TemplateIsWrittenThroughAndRestored) {
  Start();
  EXPECT_EQ(ConfigValue("Replace"), "<absent>");  // a start writes no key
  TypeSubject("x");
  OpenPage();
  TypeTemplate("[$0]");
  EXPECT_EQ(ConfigValue("Replace"), "[$0]");
  Restart();
  EXPECT_EQ(kit::BoxText(controls.templateBox), "[$0]");
  EXPECT_EQ(ConfigValue("Replace"), "[$0]");
}

TEST_F(ReplacePageTest, PreviewIsReadOnlyAndShowsTheSubjectWithoutAPattern) {
  Start();
  TypeSubject("abc");
  OpenPage();
  EXPECT_EQ(Preview(), "abc");
  EXPECT_EQ(ReplaceStatus(), "替换 0 处");
  kit::SelectText(controls.previewBox, 0, 0);
  kit::TypeText(controls.previewBox, "typed");
  EXPECT_EQ(Preview(), "abc");
}

TEST_F(ReplacePageTest, EscInTheTemplateBoxStopsTheRunAndItsPreview) {
  Start();
  // A back-reference keeps the matcher from remembering failures: it runs for ever.
  TypeSubject(std::string(40, 'a'));
  TypePattern("(a+?)+?\\1b");
  ASSERT_TRUE(Click(controls.replaceButton));  // the run due brings the preview with it
  EXPECT_FALSE(MatchRunInFlight());
  TypeTemplate("-");
  TickOnly();
  ASSERT_TRUE(MatchRunInFlight());
  ASSERT_TRUE(kit::PressEscape(controls.templateBox));
  Settle();
  EXPECT_EQ(ReplaceStatus(), "替换已停止");
  EXPECT_EQ(StatusNow().find("匹配已停止"), 0u);
  EXPECT_EQ(Preview(), "");
}

}  // namespace
}  // namespace workbench::testing
