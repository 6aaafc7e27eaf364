/*
 * Builds the main window from a design table and routes the toolkit's events to the workbench's
 * handlers. CreateMainWindow stores the toolkit API, registers the event and timer handlers, makes
 * every control from kDesign, then fills the donate page and runs OnWindowCreated, which loads
 * settings, restores the saved subject, pattern and template, and sets formats, colours and
 * titles. OnSkinEvent picks a handler by the control that raised the event and the event's kind.
 * InitGlobals and ExitCleanup reset the shared workbench state; ExitCleanup also stops the file
 * writer.
 */
#include "workbench/main_window.h"

#include "platform/platform.h"
#include "workbench/edit_menu.h"
#include "workbench/engine_api.h"
#include "workbench/file_writer.h"
#include "workbench/match_run.h"
#include "workbench/options_list.h"
#include "workbench/pattern_lists.h"
#include "workbench/replace_page.h"
#include "workbench/result_list.h"
#include "workbench/settings.h"
#include "workbench/window_buttons.h"
#include "workbench/workbench_state.h"

namespace workbench {

namespace {

// Nonzero on purpose: in kDesign a text colour of 0 means the toolkit's own.
constexpr uint32_t kDonateButtonColour = 0xFF383838;
constexpr uint32_t kCloseButtonColour = 0xFE000000;
constexpr uint32_t kClearButtonColour = 0xFF808080;

// Control kinds of the design table.
enum Kind { kWindow, kTabs, kPicture, kLabel, kButton, kEdit, kList, kReport, kRichEdit };

// Indexes the factory array by Kind, so its order must follow the enum's: kRichEdit, the ninth
// kind, takes the ninth entry. skin must already be set.
SkinHandle Make(Kind kind, SkinHandle parent, int page, int x, int y, int w, int h) {
  using Factory = SkinHandle(SKINKIT_CALL*)(SkinHandle, int, int, int, int, int);
  const Factory factories[] = {skin->CreateControl_SkinWindow, skin->CreateControl_SkinTabs,
                               skin->CreateControl_SkinPicture,  skin->CreateControl_SkinLabel,
                               skin->CreateControl_SkinButton,   skin->CreateControl_SkinEdit,
                               skin->CreateControl_SkinList,     skin->CreateControl_SkinReport,
                               skin->CreateControl_SkinRichEdit};
  return factories[kind](parent, page, x, y, w, h);
}

// One row per control of the design, in creation order: a parent comes before
// its children. Positions are relative to the parent and never scaled.
struct ControlDesign {
  // The Controls field that receives the created handle; later rows read it back through `parent`.
  SkinHandle Controls::*handle;
  Kind kind;
  SkinHandle Controls::*parent;  // nullptr: the main window itself
  int page;                      // the tab page, -1 for none
  int x, y, width, height;
  const char* title;             // nullptr: none
  uint32_t textColour;           // 0: the toolkit's own
  const char* face;              // nullptr: the toolkit's own
  bool hidden;
};

using C = Controls;
// Order matters: CreateControls reads a parent's handle from controls, so each parent's row must
// come earlier, as patternBox does before clearButton and tabs before every page control.
const ControlDesign kDesign[] = {
    {&C::mainWindow, kWindow, nullptr, -1, 50, 50, 1000, 673, nullptr, 0, nullptr, false},
    {&C::windowFrame, kWindow, &C::mainWindow, -1, 4, 4, 24, 24, nullptr, 0, nullptr, false},
    {&C::titleLabel, kLabel, &C::mainWindow, -1, 433, 19, 150, 16, nullptr, 0, nullptr, false},
    {&C::donateButton, kButton, &C::mainWindow, -1, 892, 11, 48, 30, "···", kDonateButtonColour, "微软雅黑", false},
    {&C::closeButton, kButton, &C::mainWindow, -1, 941, 11, 48, 30, "×", kCloseButtonColour, "宋体", false},
    {&C::tabs, kTabs, &C::mainWindow, -1, 11, 124, 976, 520, nullptr, 0, nullptr, false},
    {&C::commonListButton, kButton, &C::tabs, kWorkPage, 75, 3, 56, 32, "常用", 0, nullptr, false},
    {&C::patternBox, kEdit, &C::tabs, kWorkPage, 131, 3, 536, 32, nullptr, 0, nullptr, false},
    // Shown only while both boxes hold text (the pattern box's change handling).
    {&C::clearButton, kButton, &C::patternBox, -1, 502, 0, 32, 28, "×", kClearButtonColour, "微软雅黑", true},
    {&C::syntaxListButton, kButton, &C::tabs, kWorkPage, 667, 3, 120, 32, "语法参考", 0, nullptr, false},
    {&C::optionsButton, kButton, &C::tabs, kWorkPage, 787, 3, 120, 32, "选项", 0, nullptr, false},
    // Hidden while no list is open.
    {&C::popupList, kList, &C::tabs, kWorkPage, 4, 36, 128, 248, nullptr, 0, nullptr, true},
    {&C::subjectLabel, kLabel, &C::tabs, kWorkPage, 75, 64, 162, 20, "欲匹配的文本：", 0, nullptr, false},
    {&C::subjectBox, kRichEdit, &C::tabs, kWorkPage, 75, 84, 832, 202, nullptr, 0, nullptr, false},
    {&C::statusLabel, kLabel, &C::tabs, kWorkPage, 75, 304, 330, 20, "匹配文本：", 0, nullptr, false},
    {&C::resultList, kReport, &C::tabs, kWorkPage, 75, 324, 832, 180, nullptr, 0, nullptr, false},
    {&C::donatePicture, kPicture, &C::tabs, kDonatePage, 309, 7, 360, 360, nullptr, 0, nullptr, false},
    {&C::thanksLabel, kLabel, &C::tabs, kDonatePage, 309, 406, 424, 24,
     "工具完全免费！如果你觉得还不错，可以打赏支持一下~~~", 0, nullptr, false},
    {&C::otherToolsLabel, kLabel, &C::tabs, kDonatePage, 268, 452, 120, 24, "其他工具：", 0, nullptr, false},
    // Its text comes with the donate page (FillDonatePage).
    {&C::linkLabel, kLabel, &C::tabs, kDonatePage, 388, 452, 100, 24, nullptr, 0, nullptr, false},
    // The replace page, and the button beside "···" that shows it.
    {&C::replaceButton, kButton, &C::mainWindow, -1, 843, 11, 48, 30, "替换", kDonateButtonColour, "微软雅黑", false},
    {&C::templateLabel, kLabel, &C::tabs, kReplacePage, 75, 9, 56, 20, "替换为：", 0, nullptr, false},
    {&C::templateBox, kEdit, &C::tabs, kReplacePage, 131, 3, 536, 32, nullptr, 0, nullptr, false},
    {&C::copyResultButton, kButton, &C::tabs, kReplacePage, 667, 3, 120, 32, "复制结果", 0, nullptr, false},
    {&C::applyResultButton, kButton, &C::tabs, kReplacePage, 787, 3, 120, 32, "应用到文本", 0, nullptr, false},
    {&C::usesLabel, kLabel, &C::tabs, kReplacePage, 75, 40, 832, 20, nullptr, 0, nullptr, false},
    {&C::previewLabel, kLabel, &C::tabs, kReplacePage, 75, 64, 162, 20, "替换结果：", 0, nullptr, false},
    {&C::previewBox, kRichEdit, &C::tabs, kReplacePage, 75, 84, 832, 400, nullptr, 0, nullptr, false},
    {&C::replaceStatusLabel, kLabel, &C::tabs, kReplacePage, 75, 492, 832, 20, nullptr, 0, nullptr, false},
};

// Passed to platform::SetTimerHandler in CreateMainWindow.
void OnMatchTimerTick() { OnMatchTimer(); }

void CreateControls() {
  for (const ControlDesign& d : kDesign) {
    // A null parent gives handle 0, which makes the control a child of no other.
    SkinHandle parent = d.parent ? controls.*d.parent : 0;
    SkinHandle c = Make(d.kind, parent, d.page, d.x, d.y, d.width, d.height);
    // Stored at once so rows further down can name this control as their parent.
    controls.*d.handle = c;
    if (d.title) SetProperty(c, SKIN_PROP_TITLE, reinterpret_cast<intptr_t>(d.title));
    if (d.textColour) SetProperty(c, SKIN_PROP_TEXT_COLOUR, static_cast<intptr_t>(d.textColour));
    if (d.face) SetProperty(c, SKIN_PROP_FACE, reinterpret_cast<intptr_t>(d.face));
    // Hidden rows are made visible first and then hidden through SKIN_PROP_VISIBLE 0.
    if (d.hidden) SetProperty(c, SKIN_PROP_VISIBLE, 0);
    // The pages are inserted right after the tabs are made, before any later row places a control
    // on kWorkPage, kReplacePage or kDonatePage.
    if (d.handle == &C::tabs) {
      skin->Tabs_InsertPage(c, kWorkPage, "正则调试");
      skin->Tabs_InsertPage(c, kReplacePage, "替换");
      skin->Tabs_InsertPage(c, kDonatePage, "打赏");
    }
  }
}

}  // namespace

// Match runs are stopped before the state they report into is cleared; the control handles are
// reset as well.
void InitGlobals() {
  StopAllMatchRuns();
  controls = Controls{};
  menuItemTable.clear();
  styleRecord = StyleRecord{};
  savedSubject.clear();
  checkPicture.clear();
  optionTable.clear();
  syntaxListEntries.clear();
  commonListEntries.clear();
  searchResults.clear();
  matchCaretStarts.clear();
  matchSelectionLengths.clear();
  listMode = kListNone;
  subjectPositions = BoxPositions();
  replacePreview = ReplacePreview{};
}

// StopFileWriter flushes the last subject write before the state goes; shrink_to_fit also returns
// savedSubject's memory, and the control handles are cleared last.
void ExitCleanup() {
  StopAllMatchRuns();
  StopFileWriter();
  menuItemTable.clear();
  styleRecord = StyleRecord{};
  savedSubject.clear();
  savedSubject.shrink_to_fit();
  checkPicture.clear();
  optionTable.clear();
  syntaxListEntries.clear();
  commonListEntries.clear();
  searchResults.clear();
  matchCaretStarts.clear();
  matchSelectionLengths.clear();
  listMode = kListNone;
  subjectPositions = BoxPositions();
  replacePreview = ReplacePreview{};
  controls = Controls{};
}

SkinHandle CreateMainWindow(const SkinKitApi* kit) {
  // Set before anything else, since Make and every SetProperty go through skin.
  skin = kit;
  // Both handlers are registered before any control exists.
  skin->SkinKit_SetEventHandler(OnSkinEvent);
  platform::SetTimerHandler(OnMatchTimerTick);
  CreateControls();
  // After CreateControls, because the link label's text comes with the donate page.
  FillDonatePage();
  OnWindowCreated();
  return controls.mainWindow;
}

void OnWindowCreated() {
  styleRecord.listFont = BuiltinListFont();
  LoadSettings();
  LoadSavedSubject();
  // The saved subject is put into the box between BeginSubjectRestore and EndSubjectRestore, and
  // noted as shown only once both boxes hold their text.
  BeginSubjectRestore();
  SetTextProperty(controls.patternBox, SKIN_PROP_EDIT_TEXT, ReadSetting("Pattern", ""));
  SetTextProperty(controls.subjectBox, SKIN_PROP_RICH_TEXT, savedSubject);
  EndSubjectRestore();
  NoteSubjectAsShown();
  // One format buffer serves both rich boxes; only its address is passed, so it must outlive both
  // SetProperty calls below.
  std::vector<uint8_t> format = MakeCharFormat("", 0, 0, std::nullopt, 0x40);
  SetProperty(controls.subjectBox, SKIN_PROP_DEFAULT_FORMAT, reinterpret_cast<intptr_t>(format.data()));
  SetProperty(controls.previewBox, SKIN_PROP_DEFAULT_FORMAT, reinterpret_cast<intptr_t>(format.data()));
  // The preview shows the replaced text only; the user cannot type into it.
  SetProperty(controls.previewBox, SKIN_PROP_READ_ONLY, 1);
  RestoreTemplate();
  // A Window setting of "1" reopens on the donate page, with the donate button titled "返回"; any
  // other value opens the work page.
  if (ReadSetting("Window", "0") == "1") {
    SetProperty(controls.tabs, SKIN_PROP_CURRENT, kDonatePage);
    SetTextProperty(controls.donateButton, SKIN_PROP_TITLE, "返回");
  } else {
    SetProperty(controls.tabs, SKIN_PROP_CURRENT, kWorkPage);
  }
  // On a failed read checkPicture stays as it was.
  if (platform::FileExists(CheckPicturePath())) {
    std::string bytes;
    if (platform::ReadWholeFile(CheckPicturePath(), bytes)) checkPicture = std::move(bytes);
  }
  styleRecord.evenMatchColour = kEvenMatchColour;
  styleRecord.oddMatchColour = kOddMatchColour;
  styleRecord.entryTitleColour = 0xFF696969;
  styleRecord.twoFieldNoteColour = 0xFF16649E;
  styleRecord.threeFieldNoteColour = 0xFFDD2E91;
  SetTextProperty(controls.titleLabel, SKIN_PROP_TITLE, kProgramTitle);
  // The window's own title is copied from the label, so both show kProgramTitle.
  SetTextProperty(controls.mainWindow, SKIN_PROP_TITLE, GetTextProperty(controls.titleLabel, SKIN_PROP_TITLE));
  BuildEditMenu();
}

// Events from control 0 are ignored; otherwise the control is compared with each known handle in
// turn, `a` narrowed to int serves as the row, item or hover flag, and the result is 0 for every
// event.
intptr_t SKINKIT_CALL OnSkinEvent(SkinHandle control, int event, intptr_t a, intptr_t) {
  const Controls& c = controls;
  const int flag = static_cast<int>(a);
  if (control == 0) return 0;
  if (control == c.mainWindow) {
    // Posted events on the main window carry a match run's message in `a`, handed on unchanged.
    if (event == SKIN_EVENT_POSTED) OnMatchRunPosted(a);
    if (event == SKIN_EVENT_DESTROYED) {
      // Closed another way than by the close button (Alt+F4, the taskbar): the
      // box may hold a last edit whose change event still waits.
      OnSubjectBoxChanged();
      // The process ends soon: no search may outlive the state it reports to.
      StopAllMatchRuns();
    }
  } else if (control == c.patternBox) {
    if (event == SKIN_EVENT_CHANGED) OnPatternBoxChanged();
    if (event == SKIN_EVENT_RIGHT_CLICK) OnPatternBoxRightClicked();
    if (event == SKIN_EVENT_ESCAPE) OnEscapePressed();
  } else if (control == c.subjectBox) {
    if (event == SKIN_EVENT_CHANGED) OnSubjectBoxChanged();
    if (event == SKIN_EVENT_RIGHT_CLICK) OnSubjectBoxRightClicked();
    if (event == SKIN_EVENT_ESCAPE) OnEscapePressed();
  } else if (control == c.popupList) {
    // flag is the chosen item's index from the toolkit event.
    if (event == SKIN_EVENT_ITEM_CHOSEN) OnPopupItemChosen(flag);
    if (event == SKIN_EVENT_FOCUS_LOST) OnPopupFocusLost();
  } else if (control == c.resultList) {
    // flag is the clicked row of the result list.
    if (event == SKIN_EVENT_ROW_CLICKED) OnResultRowClicked(flag);
  } else if (control == c.commonListButton) {
    if (event == SKIN_EVENT_CLICKED) OnCommonListClicked();
  } else if (control == c.syntaxListButton) {
    if (event == SKIN_EVENT_CLICKED) OnSyntaxListClicked();
  } else if (control == c.optionsButton) {
    if (event == SKIN_EVENT_CLICKED) OnOptionsClicked();
  } else if (control == c.closeButton) {
    if (event == SKIN_EVENT_CLICKED) OnCloseClicked();
    if (event == SKIN_EVENT_PRESSED) OnClosePressed();
    if (event == SKIN_EVENT_HOVER) OnCloseHover(flag);
  } else if (control == c.clearButton) {
    if (event == SKIN_EVENT_CLICKED) OnClearClicked();
    if (event == SKIN_EVENT_PRESSED) OnClearPressed();
    if (event == SKIN_EVENT_HOVER) OnClearHover(flag);
  } else if (control == c.donateButton) {
    if (event == SKIN_EVENT_CLICKED) OnDonateClicked();
    if (event == SKIN_EVENT_HOVER) OnDonateHover(flag);
  } else if (control == c.linkLabel) {
    if (event == SKIN_EVENT_CLICKED) OnLinkClicked();
  } else if (control == c.replaceButton) {
    if (event == SKIN_EVENT_CLICKED) OnReplaceButtonClicked();
    if (event == SKIN_EVENT_HOVER) OnReplaceButtonHover(flag);
  } else if (control == c.templateBox) {
    if (event == SKIN_EVENT_CHANGED) OnTemplateBoxChanged();
    if (event == SKIN_EVENT_ESCAPE) OnEscapePressed();
  } else if (control == c.copyResultButton) {
    if (event == SKIN_EVENT_CLICKED) OnCopyResultClicked();
  } else if (control == c.applyResultButton) {
    if (event == SKIN_EVENT_CLICKED) OnApplyResultClicked();
  }
  return 0;
}

}  // namespace workbench
