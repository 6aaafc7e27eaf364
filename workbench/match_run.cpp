#include "workbench/match_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "platform/codepage.h"
#include "platform/platform.h"
#include "workbench/cell_description.h"
#include "workbench/engine_api.h"
#include "workbench/replace_page.h"
#include "workbench/settings.h"
#include "workbench/workbench_state.h"

namespace workbench {

namespace {

constexpr char kStatusIdle[] = "匹配文本：";
constexpr char kStatusBusy[] = "正在匹配，请稍后...";

std::string PatternBoxText() { return GetTextProperty(controls.patternBox, SKIN_PROP_EDIT_TEXT); }

void SetStatus(const std::string& text) { SetTextProperty(controls.statusLabel, SKIN_PROP_TITLE, text); }

bool restoringSubject = false;

// What the box's last text read lost (SKIN_PROP_LOST_TEXT): empty when nothing.
std::u16string LostText(SkinHandle box) {
  const auto* text = reinterpret_cast<const char16_t*>(GetProperty(box, SKIN_PROP_LOST_TEXT));
  return text ? std::u16string(text) : std::u16string();
}

// Whether each box's lost units have been told; told again only after a text
// that lost nothing.
bool subjectLossTold = false;
bool patternLossTold = false;

// Keeps the box's whole text beside `file` and says so once in the status label.
void KeepLostText(const std::u16string& lost, const std::string& file, bool& told) {
  if (lost.empty()) {
    told = false;
    return;
  }
  KeepWholeText(file, lost);
  if (told) return;
  told = true;
  SetStatus(std::to_string(platform::LoneSurrogates(lost)) + " 个字符无法存入 " + file + "，全文另存于 " +
            file + ".whole-text-utf16.txt");
}

void PutUint32(std::vector<uint8_t>& record, int offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) record[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// One search on its worker. The worker writes results and stopped, then posts;
// the window thread reads them only after joining the worker.
struct MatchJob {
  intptr_t run = 0;
  std::string pattern;
  std::string subject;
  int flags = 0;
  // A run for the result list and the highlights; the replace page's preview
  // comes with it when wanted, or alone.
  bool wantList = true;
  bool wantPreview = false;
  const SkinKitApi* kit = nullptr;
  SkinHandle target = 0;
  engine::SearchControl control;
  engine::SearchResults results;
  // Box positions of the matches, made on the worker.
  BoxPositions positions;
  std::vector<int> starts, lengths;
  PreviewRun preview;
  bool stopped = false;
  void* thread = nullptr;
  std::chrono::steady_clock::time_point began;
};

// Every job whose worker has not been joined yet, by run number. Run numbers
// grow across restarts of the workbench, so an event of an older life finds nothing.
std::map<intptr_t, std::unique_ptr<MatchJob>> jobs;
intptr_t lastRun = 0;
intptr_t runInFlight = 0;  // 0: none
// Highlights are in the subject box: taking them off is needed only then.
bool subjectHighlighted = false;
// What the next tick of the timer starts: a run after an edit of the pattern,
// the subject or the options, or the preview alone after a template edit.
bool matchRunDue = false;
bool previewOnlyDue = false;

void SearchOnWorker(void* argument) {
  auto* job = static_cast<MatchJob*>(argument);
  {
    std::unique_ptr<engine::Regex> regex = engine::Regex::Create();
    if (regex) {
      regex->SetSearchControl(&job->control);
      regex->Compile(job->pattern.c_str(), static_cast<uint32_t>(job->flags));
      const std::u16string subject = platform::AnsiToUtf16(job->subject);
      job->results = regex->SearchAllUtf16(std::u16string_view(subject));
      job->stopped = regex->Stopped();
      if (!job->stopped && job->wantList) {
        job->positions = BoxPositions(subject);
        job->starts.reserve(job->results.size());
        job->lengths.reserve(job->results.size());
        for (const auto& r : job->results) {
          BoxSpan span = job->positions.Span(r->GetMatchStart(), r->GetMatchEnd());
          job->starts.push_back(span.start);
          job->lengths.push_back(span.length);
        }
      }
      if (!job->stopped && job->wantPreview) MakePreview(*regex, subject, job->results, job->preview);
    }
  }
  job->kit->SkinKit_PostEvent(job->target, SKIN_EVENT_POSTED, job->run, 0);
}

// The job is gone from the map once its worker has ended.
std::unique_ptr<MatchJob> FinishJob(intptr_t run) {
  auto found = jobs.find(run);
  if (found == jobs.end()) return nullptr;
  std::unique_ptr<MatchJob> job = std::move(found->second);
  jobs.erase(found);
  platform::JoinThread(job->thread);
  job->thread = nullptr;
  return job;
}

// The run in flight stops and its results, when they come, are thrown away.
void DropRunInFlight() {
  if (runInFlight == 0) return;
  auto found = jobs.find(runInFlight);
  if (found != jobs.end()) found->second->control.stop = true;
  runInFlight = 0;
}

void RemoveHighlights() {
  if (!subjectHighlighted) return;
  subjectHighlighted = false;
  skin->RichEdit_SetHighlights(controls.subjectBox, nullptr, nullptr, 0, nullptr, nullptr);
}

// A step count short enough for the status label: 9999, 1234.5万, 12.34亿.
std::string ShortCount(uint64_t n) {
  char text[32];
  if (n < 10000) {
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(n));
  } else if (n < 100000000) {
    std::snprintf(text, sizeof text, "%.1f万", static_cast<double>(n) / 1e4);
  } else {
    std::snprintf(text, sizeof text, "%.2f亿", static_cast<double>(n) / 1e8);
  }
  return text;
}

std::string ProgressCounts(const MatchJob& job) {
  return " 已找到 " + std::to_string(job.control.matches.load()) + " 处，" + ShortCount(job.control.steps.load()) +
         " 步";
}

void ShowProgress() {
  auto found = jobs.find(runInFlight);
  if (found == jobs.end()) return;
  const MatchJob& job = *found->second;
  auto elapsed = std::chrono::steady_clock::now() - job.began;
  if (elapsed < std::chrono::milliseconds(kProgressDelayMs)) return;
  if (job.wantList) SetStatus(kStatusBusy + ProgressCounts(job));
  if (job.wantPreview) ShowPreviewProgress(ProgressCounts(job));
}

void FinishRows();

// Starts the job's worker; it becomes the run in flight.
void StartJob(std::unique_ptr<MatchJob> job) {
  FinishRows();
  DropRunInFlight();
  job->run = ++lastRun;
  job->pattern = PatternBoxText();
  job->subject = savedSubject;
  job->flags = MatchFlags();
  job->kit = skin;
  job->target = controls.mainWindow;
  job->began = std::chrono::steady_clock::now();
  if (job->wantPreview) {
    job->preview.templateText = TemplateBoxText();
    previewOnlyDue = false;
  }
  MatchJob* started = job.get();
  jobs[job->run] = std::move(job);
  started->thread = platform::StartThread(&SearchOnWorker, started, kMatchThreadStackBytes);
  if (!started->thread) {
    // No thread to be had: the search runs here, as it always could.
    SearchOnWorker(started);
  }
  runInFlight = started->run;
  platform::SetTimerPeriod(kProgressPeriodMs);
}

// The preview, once no run is in flight: at once when the page has just been
// opened or a run has ended, a second after the last template edit.
void FollowWithPreview() {
  if (runInFlight != 0 || matchRunDue || !PreviewWanted()) return;
  if (previewOnlyDue) {
    RestartMatchTimer();
  } else {
    RunPreview();
  }
}

void InsertSubMatchColumn(int index, const std::string& title, int width) {
  const void* font = styleRecord.listFont.data();
  skin->Report_InsertColumn(controls.resultList, index, title.c_str(), width, 100, font, font);
  skin->Control_InsertElement(controls.resultList, index, 0, SKIN_ELEMENT_BUTTON);
}

void WriteCell(const std::string& text, int row, int column) {
  if (OptionOn(kOptionEmptyPrompt)) {
    WriteDescribedCell(text, row, column);
  } else {
    skin->Report_SetCellText(controls.resultList, row, column, text.c_str());
  }
}

void ReplaceSearchResults(std::vector<std::unique_ptr<engine::SearchResult>> results) {
  searchResults.clear();  // destroys the previous run's results
  searchResults = std::move(results);
}

// Rows of the result list are filled a part at a time: 500,000 take Wine a
// quarter of a second that a keystroke would wait for. The first part goes in
// with the results, the rest on ticks of the match timer, which come after
// the keys and clicks waiting; anything else that wants the timer (a run, a
// restart) has the rest filled at once first.
constexpr int kRowsAPart = 50000;
constexpr int kRowsPeriodMs = 1;
int rowsToFill = 0, rowsFilled = 0;

void FillRows(int from, int to) {
  const bool lookSubText = OptionOn(kOptionLookSubText) != 0;
  SkinHandle list = controls.resultList;
  char number[16];
  for (int i = from; i < to; ++i) {
    const engine::SearchResult& r = *searchResults[i];
    std::snprintf(number, sizeof number, "%d", i + 1);
    skin->Report_SetCellText(list, i, 0, number);
    WriteCell(r.GetMatchText(), i, 1);
    if (lookSubText) {
      for (int k = 1; k <= r.GetGroupCount(); ++k) {
        std::string g = r.GetGroupText(k);
        if (g.empty()) {
          WriteEmptyTextBadge(i, k + 1);
        } else {
          WriteCell(g, i, k + 1);
        }
      }
    }
  }
}

bool RowsLeft() { return rowsFilled < rowsToFill; }

void FillMoreRows() {
  const int to = std::min(rowsToFill, rowsFilled + kRowsAPart);
  FillRows(rowsFilled, to);
  rowsFilled = to;
}

void FinishRows() {
  FillRows(rowsFilled, rowsToFill);
  rowsFilled = rowsToFill;
}

// The results of a finished run, in the list and the subject box.
void ShowResults(MatchJob& job) {
  ReplaceSearchResults(std::move(job.results));
  const int n = static_cast<int>(searchResults.size());
  if (n == 0) {
    SetStatus("找到 0 处匹配项：");
    return;
  }
  matchCaretStarts = std::move(job.starts);
  matchSelectionLengths = std::move(job.lengths);
  subjectPositions = std::move(job.positions);
  BuildResultColumns(searchResults[0]->GetGroupCount(), n);
  skin->Report_InsertRows(controls.resultList, 0, n, kResultRowHeight);
  rowsToFill = n;
  rowsFilled = 0;
  FillMoreRows();
  if (RowsLeft()) platform::SetTimerPeriod(kRowsPeriodMs);
  // The two highlights differ only in their background.
  const std::vector<uint8_t> oddFormat = MakeCharFormat("微软雅黑", 12, 0, styleRecord.oddMatchColour, 0);
  const std::vector<uint8_t> evenFormat = MakeCharFormat("微软雅黑", 12, 0, styleRecord.evenMatchColour, 0);
  skin->RichEdit_SetHighlights(controls.subjectBox, matchCaretStarts.data(), matchSelectionLengths.data(), n,
                               oddFormat.data(), evenFormat.data());
  subjectHighlighted = true;
  SetStatus("找到 " + std::to_string(n) + " 处匹配项：");
}

}  // namespace

void RestartMatchTimer() {
  FinishRows();
  platform::SetTimerPeriod(0);
  platform::SetTimerPeriod(kMatchDelayMs);
}

void BeginSubjectRestore() {
  restoringSubject = true;
  subjectLossTold = patternLossTold = false;
}
void EndSubjectRestore() { restoringSubject = false; }

void OnSubjectBoxChanged() {
  std::string text = GetTextProperty(controls.subjectBox, SKIN_PROP_RICH_TEXT);
  std::u16string lost = LostText(controls.subjectBox);
  if (text == savedSubject) {
    // One lone surrogate for another reads the same; the kept text follows.
    if (!lost.empty() && !restoringSubject) KeepWholeText("source.dat", lost);
    return;  // otherwise the program's own write of the saved text
  }
  ReplaceSavedSubject(std::move(text));
  if (restoringSubject) return;
  SaveSavedSubject();
  // The box was not rewritten, so its caret is still where the user left it.
  if (ResetMatchView()) {
    RestartMatchTimer();
  } else {
    platform::SetTimerPeriod(0);
  }
  KeepLostText(lost, "source.dat", subjectLossTold);
}

void OnPatternBoxChanged() {
  std::string pattern = PatternBoxText();
  std::u16string lost = LostText(controls.patternBox);
  WriteSetting("Pattern", pattern);
  if (ResetMatchView()) {
    SetProperty(controls.clearButton, SKIN_PROP_VISIBLE, 1);
    RestartMatchTimer();
  } else {
    SetProperty(controls.clearButton, SKIN_PROP_VISIBLE, 0);
    platform::SetTimerPeriod(0);
  }
  KeepLostText(lost, "config.ini", patternLossTold);
}

bool ResetMatchView() {
  DropRunInFlight();
  matchRunDue = false;
  NotePreviewInputsChanged();
  // Rows first: a column goes from every row that is left.
  skin->Report_DeleteRows(controls.resultList, -1);
  skin->Report_DeleteColumn(controls.resultList, -1);
  rowsToFill = rowsFilled = 0;
  SetStatus(kStatusIdle);
  if (savedSubject.empty()) return false;
  RemoveHighlights();
  matchRunDue = !PatternBoxText().empty();
  return matchRunDue;
}

void OnMatchTimer() {
  if (RowsLeft()) {
    FillMoreRows();
    if (!RowsLeft()) platform::SetTimerPeriod(0);
    return;
  }
  if (runInFlight != 0) {
    ShowProgress();
    return;
  }
  if (previewOnlyDue && !matchRunDue) {
    RunPreview();
    return;
  }
  SetStatus(kStatusBusy);
  RunMatch();
}

int MatchFlags() {
  int flags = 0;
  if (OptionOn(kOptionGlobal)) flags |= engine::GLOBAL;
  if (!OptionOn(kOptionCaseSensitive)) flags |= engine::IGNORE_CASE;
  if (OptionOn(kOptionMultiline)) flags |= engine::DOT_ALL;
  if (OptionOn(kOptionSearchline)) flags |= engine::LINE_ANCHORS;
  return flags;
}

void RunMatch() {
  matchRunDue = false;
  auto job = std::make_unique<MatchJob>();
  job->wantPreview = PreviewWanted();
  StartJob(std::move(job));
}

void RunPreview() {
  FinishRows();
  previewOnlyDue = false;
  if (savedSubject.empty() || PatternBoxText().empty()) {
    // Nothing to match: the subject as it is.
    platform::SetTimerPeriod(0);
    ShowUnreplacedPreview();
    return;
  }
  auto job = std::make_unique<MatchJob>();
  job->wantList = false;
  job->wantPreview = true;
  ShowPreviewProgress("");
  StartJob(std::move(job));
}

void PreviewWhenDue() { FollowWithPreview(); }

void SchedulePreview() {
  previewOnlyDue = true;
  auto found = jobs.find(runInFlight);
  if (found != jobs.end() && found->second->wantList) return;  // the preview follows that run
  DropRunInFlight();
  if (!matchRunDue) RestartMatchTimer();
}

void OnMatchRunPosted(intptr_t run) {
  std::unique_ptr<MatchJob> job = FinishJob(run);
  if (!job || run != runInFlight) return;  // thrown away by an edit, or of an earlier life
  runInFlight = 0;
  platform::SetTimerPeriod(0);
  if (job->wantPreview) ShowPreview(job->preview, job->stopped);
  if (job->wantList) {
    if (job->stopped) {
      ReplaceSearchResults({});
      SetStatus("匹配已停止，停止前找到 " + std::to_string(job->results.size()) + " 处匹配项：");
    } else {
      ShowResults(*job);
    }
  }
  if (!job->stopped) FollowWithPreview();
}

void OnEscapePressed() {
  if (runInFlight == 0) return;
  auto found = jobs.find(runInFlight);
  if (found == jobs.end()) return;
  found->second->control.stop = true;
}

bool MatchRunInFlight() { return runInFlight != 0; }

int MatchThreadsLeft() { return static_cast<int>(jobs.size()); }

void StopAllMatchRuns() {
  for (auto& [run, job] : jobs) job->control.stop = true;
  while (!jobs.empty()) FinishJob(jobs.begin()->first);
  runInFlight = 0;
  subjectHighlighted = false;
  matchRunDue = previewOnlyDue = false;
}

int IndexColumnWidth(int rows) {
  int digits = 1;
  for (int n = rows; n >= 10; n /= 10) ++digits;
  // Four digits fit the column as it is; each more needs about 8 pixels.
  return kIndexColumnWidth + 8 * std::max(0, digits - 4);
}

void BuildResultColumns(int groupCount, int rows) {
  const void* font = styleRecord.listFont.data();
  SkinHandle list = controls.resultList;
  skin->Report_InsertColumn(list, 0, "索引", IndexColumnWidth(rows), 30, font, font);
  skin->Report_InsertColumn(list, 1, "匹配文本", 770, 200, font, font);
  if (OptionOn(kOptionEmptyPrompt)) skin->Control_InsertElement(list, 1, 0, SKIN_ELEMENT_BUTTON);
  if (groupCount <= 0 || !OptionOn(kOptionLookSubText)) return;
  if (groupCount == 1) {
    skin->Report_SetColumnAttributes(list, 1, 561);
    InsertSubMatchColumn(2, "子匹配文本1", 200);
  } else if (groupCount == 2) {
    skin->Report_SetColumnAttributes(list, 1, 361);
    InsertSubMatchColumn(2, "子匹配文本1", 200);
    InsertSubMatchColumn(3, "子匹配文本2", 200);
  } else {
    skin->Report_SetColumnAttributes(list, 1, 261);
    for (int k = 1; k <= groupCount; ++k) InsertSubMatchColumn(k + 1, "子匹配文本" + std::to_string(k), 170);
  }
}

void WriteEmptyTextBadge(int row, int column) {
  static const unsigned char kNoSkin[1] = {0};
  skin->Control_SetButtonElementAttributes(controls.resultList, column, 0, 0, 7, 50, 20, kNoSkin, 1,
                                           styleRecord.listFont.data());
  skin->Control_SetButtonElementData(controls.resultList, row, column, 0, "空文本", kEmptyTextBadgeColour);
}

std::vector<uint8_t> MakeCharFormat(const std::string& faceName, int height, uint32_t textColour,
                                    std::optional<uint32_t> backColour, int effects) {
  std::vector<uint8_t> record(kCharFormatSize, 0);
  PutUint32(record, kCfCbSize, kCharFormatSize);
  std::u16string face = platform::AnsiToUtf16(faceName.empty() ? std::string("微软雅黑") : faceName);
  if (face.size() > 31) face.resize(31);  // keep the terminating NUL inside the field
  for (size_t i = 0; i < face.size(); ++i) {
    record[kCfFaceName + 2 * i] = static_cast<uint8_t>(face[i] & 0xFF);
    record[kCfFaceName + 2 * i + 1] = static_cast<uint8_t>(face[i] >> 8);
  }
  if (height < 1) height = 12;
  int twips = std::abs(platform::MulDiv(height, 1440, platform::ScreenDpiY()));
  PutUint32(record, kCfHeight, static_cast<uint32_t>(twips));
  PutUint32(record, kCfTextColour, textColour);
  uint32_t mask = 0;
  if (backColour) {
    mask = kCfmBackColour;
    PutUint32(record, kCfBackColour, *backColour);
  }
  mask += kCfmSizeColourFace;
  if (effects != 0) {
    mask += static_cast<uint32_t>(effects);
    PutUint32(record, kCfEffects, static_cast<uint32_t>(effects));
  }
  PutUint32(record, kCfMask, mask);
  return record;
}

}  // namespace workbench
