/*
 * Builds and shows the replace page's preview: the subject with every listed match replaced by the
 * template. MakePreview runs on a match worker and fills a PreviewRun. ShowPreview takes that
 * PreviewRun back on the window thread after the run is posted. replacePreview is the shared
 * state: current means no edit has outdated it, and usable means its text may be copied or
 * applied. An edit of the pattern, subject, options or template clears both flags, and the next
 * finished run sets them again.
 */
#include "workbench/replace_page.h"

#include <string>

#include "platform/codepage.h"
#include "platform/platform.h"
#include "workbench/box_positions.h"
#include "workbench/match_run.h"
#include "workbench/settings.h"
#include "workbench/workbench_state.h"

namespace workbench {

namespace {

constexpr char kReplaceTitle[] = "替换";
constexpr char kBackTitle[] = "返回";
constexpr char kDonateRestTitle[] = "···";
constexpr char kBusy[] = "正在替换，请稍后...";
constexpr uint32_t kButtonHoverColour = 0xFF16649E;
constexpr uint32_t kButtonRestColour = 0xFF383838;

// Set only around RestoreTemplate's write, so a change event raised by that write neither saves
// the setting nor schedules a preview.
bool restoringTemplate = false;

void SetReplaceStatus(const std::string& text) {
  SetTextProperty(controls.replaceStatusLabel, SKIN_PROP_TITLE, text);
}

bool PageShown() { return GetProperty(controls.tabs, SKIN_PROP_CURRENT) == kReplacePage; }

// The pattern and the match options as the work page has them.
std::string UsesText() {
  std::string options;
  // The four options that change what a run finds, always in this order and joined by 、, or 无 when
  // none is on.
  for (int i : {kOptionGlobal, kOptionCaseSensitive, kOptionMultiline, kOptionSearchline}) {
    if (!OptionOn(i)) continue;
    if (!options.empty()) options += "、";
    options += optionTable[i].title;
  }
  return "表达式：" + GetTextProperty(controls.patternBox, SKIN_PROP_EDIT_TEXT) + "　　选项：" +
         (options.empty() ? std::string("无") : options);
}

void ShowUses() { SetTextProperty(controls.usesLabel, SKIN_PROP_TITLE, UsesText()); }

std::string TemplateErrorText(const engine::TemplateProblem& problem) {
  std::string what;
  switch (problem.error) {
    case engine::TemplateError::kNoSuchGroup: what = "表达式中没有这个分组"; break;
    case engine::TemplateError::kUnclosedBrace: what = "“${”缺少“}”"; break;
    case engine::TemplateError::kEmptyBraces: what = "“${}”中缺少分组"; break;
    case engine::TemplateError::kBareName: what = "命名分组请写作 ${名称}"; break;
    // No position here: the pattern failed to compile, not the template.
    case engine::TemplateError::kNotCompiled: return "表达式无法编译";
    case engine::TemplateError::kNone: break;
  }
  // position counts from zero, so an error at the template's first character reads 第 1 个字符.
  return "替换模板第 " + std::to_string(problem.position + 1) + " 个字符处：" + what;
}

void ShowPreviewText(const std::string& text, const std::vector<int>& starts, const std::vector<int>& lengths) {
  SetTextProperty(controls.previewBox, SKIN_PROP_RICH_TEXT, text);
  if (starts.empty()) return;  // a new text carries no highlight
  const std::vector<uint8_t> odd = MakeCharFormat("微软雅黑", 12, 0, styleRecord.oddMatchColour, 0);
  const std::vector<uint8_t> even = MakeCharFormat("微软雅黑", 12, 0, styleRecord.evenMatchColour, 0);
  skin->RichEdit_SetHighlights(controls.previewBox, starts.data(), lengths.data(), static_cast<int>(starts.size()),
                               odd.data(), even.data());
}

}  // namespace

void MakePreview(const engine::Regex& regex, std::u16string_view subject, const engine::SearchResults& matches,
                 PreviewRun& preview) {
  engine::Replacement with;
  // On failure problem records where and why, and the preview is left with no text or spans.
  preview.templateOk = with.Prepare(regex, platform::AnsiToUtf16(preview.templateText), &preview.problem);
  if (!preview.templateOk) return;
  std::vector<const engine::SearchResult*> listed;
  listed.reserve(matches.size());
  for (const auto& match : matches) listed.push_back(match.get());
  engine::ReplaceResult replaced = engine::ReplaceMatches(subject, listed, with);
  // Replaced spans count UTF-16 units of the replaced text, not of the subject, so box positions
  // are built over that text before it is converted for the box.
  const BoxPositions positions(replaced.text);
  preview.starts.reserve(replaced.spans.size());
  preview.lengths.reserve(replaced.spans.size());
  for (const engine::ReplacedSpan& span : replaced.spans) {
    BoxSpan box = positions.Span(span.start, span.end);
    preview.starts.push_back(box.start);
    preview.lengths.push_back(box.length);
  }
  preview.text = platform::Utf16ToAnsi(replaced.text);
}

std::string TemplateBoxText() { return GetTextProperty(controls.templateBox, SKIN_PROP_EDIT_TEXT); }

// True only while the page is visible and the preview shown is out of date; the match run and the
// page opening both ask this.
bool PreviewWanted() { return PageShown() && !replacePreview.current; }

void ShowPreview(PreviewRun& preview, bool stopped) {
  if (preview.templateText != TemplateBoxText()) return;  // another run follows for the new one
  // A stopped run leaves current false, so PreviewWanted stays true and a later run or page
  // opening makes the preview again.
  if (stopped) {
    SetReplaceStatus("替换已停止");
    return;
  }
  replacePreview.current = true;
  // A template error empties the box and disables copy and apply, yet counts as current: the same
  // inputs would fail the same way.
  if (!preview.templateOk) {
    replacePreview.text.clear();
    replacePreview.usable = false;
    ShowPreviewText("", {}, {});
    SetReplaceStatus(TemplateErrorText(preview.problem));
    return;
  }
  ShowPreviewText(preview.text, preview.starts, preview.lengths);
  SetReplaceStatus("替换 " + std::to_string(preview.starts.size()) + " 处");
  replacePreview.text = std::move(preview.text);
  replacePreview.usable = true;
}

// Reached when the subject or the pattern is empty: nothing is replaced, and the subject itself
// can be copied or applied.
void ShowUnreplacedPreview() {
  ShowPreviewText(savedSubject, {}, {});
  SetReplaceStatus("替换 0 处");
  replacePreview.text = savedSubject;
  replacePreview.usable = replacePreview.current = true;
}

void ShowPreviewProgress(const std::string& counts) { SetReplaceStatus(kBusy + counts); }

void NotePreviewInputsChanged() {
  replacePreview.current = replacePreview.usable = false;
  // Only the uses label needs the new pattern and options now; the preview waits for the next run.
  if (PageShown()) ShowUses();
}

void RestoreTemplate() {
  restoringTemplate = true;
  SetTextProperty(controls.templateBox, SKIN_PROP_EDIT_TEXT, ReadSetting("Replace", ""));
  restoringTemplate = false;
}

void OnTemplateBoxChanged() {
  if (restoringTemplate) return;
  WriteSetting("Replace", TemplateBoxText());
  replacePreview.current = replacePreview.usable = false;
  SchedulePreview();
}

void OnReplaceButtonClicked() {
  if (PageShown()) {
    SetProperty(controls.tabs, SKIN_PROP_CURRENT, kWorkPage);
    NoteReplacePageLeft();
    return;
  }
  SetProperty(controls.tabs, SKIN_PROP_CURRENT, kReplacePage);
  SetTextProperty(controls.replaceButton, SKIN_PROP_TITLE, kBackTitle);
  SetTextProperty(controls.donateButton, SKIN_PROP_TITLE, kDonateRestTitle);
  ShowUses();
  // The preview is started only when it is stale and no match run is due or in flight.
  PreviewWhenDue();
}

void OnReplaceButtonHover(int flag) {
  SetProperty(controls.replaceButton, SKIN_PROP_TEXT_COLOUR,
              static_cast<intptr_t>(flag == 1 ? kButtonHoverColour : kButtonRestColour));
}

void NoteReplacePageLeft() { SetTextProperty(controls.replaceButton, SKIN_PROP_TITLE, kReplaceTitle); }

void OnCopyResultClicked() {
  if (replacePreview.usable) platform::CopyToClipboard(replacePreview.text);
}

void OnApplyResultClicked() {
  if (!replacePreview.usable) return;
  // The subject box's change handling saves it and runs the match again.
  std::string result = replacePreview.text;
  SetTextProperty(controls.subjectBox, SKIN_PROP_TYPED_TEXT, result);
}

}  // namespace workbench
