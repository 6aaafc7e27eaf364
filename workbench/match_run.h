// The match run: an edit of either box resets the result view and restarts
// the match timer; one second after the last edit the pattern is compiled with
// the option table's flags, every match is listed in the result list and
// highlighted in the subject box in two alternating colours.
//
// Threads: the search runs on a worker thread of its own, with its own copies
// of the pattern, the flags and the subject and its own Regex; it hands its
// results back as one posted event (SKIN_EVENT_POSTED on the main window,
// a = the run's number). Only the window thread touches controls and
// workbench state, and it never waits for a search. An edit, a toggle or Esc
// stops the run in flight; an edit or toggle also throws its results away.
// No run is ever stopped for taking long. While a run is in flight the match
// timer ticks every kProgressPeriodMs and the status label shows the matches
// and steps so far once the run has taken kProgressDelayMs.
//
// Positions: the engine counts UTF-16 code units of the converted subject and
// the subject box one position per CR LF (and two for a pair outside the BMP,
// as the engine does); the worker converts them (box_positions.h), so the
// window thread gets box positions ready to use.
//
// The replace page's preview (replace_page.h) runs on the same workers: with
// the match run when the page is shown, or alone after an edit of the
// template or when the page is opened; an edit stops it as it stops a run.
//
// The subject box's text is written only by the start-up restore: removing
// highlights is formatting only, so the caret, the selection, the scroll
// position and the undo history stay the user's, and no handler lets pending
// messages through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace workbench {

// The timer's period while armed.
constexpr int kMatchDelayMs = 1000;
// The timer's period while a run is in flight, and how long a run goes before
// the status label shows its progress.
constexpr int kProgressPeriodMs = 250;
constexpr int kProgressDelayMs = 500;
// The worker's native stack: room for the matcher's own stack budget and more.
constexpr size_t kMatchThreadStackBytes = 16u << 20;
// Highlight colours (COLORREF 0x00BBGGRR).
constexpr uint32_t kOddMatchColour = 0x0051FF4D;
constexpr uint32_t kEvenMatchColour = 0x004D4DFF;
// The empty-text badge's text colour (ARGB).
constexpr uint32_t kEmptyTextBadgeColour = 0xFF808080;
constexpr int kResultRowHeight = 38;

// Byte offsets of the fields of a CHARFORMAT2W record that the workbench sets.
enum CharFormatField {
  kCharFormatSize = 116,
  kCfCbSize = 0,
  kCfMask = 4,
  kCfEffects = 8,
  kCfHeight = 12,
  kCfTextColour = 20,
  kCfFaceName = 26,  // 32 UTF-16 code units
  kCfBackColour = 96,
};
constexpr uint32_t kCfmBackColour = 0x04000000;
constexpr uint32_t kCfmSizeColourFace = 0xE0000000;

void OnSubjectBoxChanged();
// While the window's creation event restores the boxes, a subject box change
// only takes the box's text into savedSubject: a saved text the box cannot
// hold as it is (a NUL byte, a broken two-byte character) is not written back
// over Data\source.dat before the user edits anything.
void BeginSubjectRestore();
void EndSubjectRestore();
void OnPatternBoxChanged();
// Period 0, then kMatchDelayMs: one run one second after the last edit.
void RestartMatchTimer();

// Stops and forgets the run in flight, empties the result list, resets the
// status label and takes the highlights off; true when a run may follow (both
// boxes hold text).
bool ResetMatchView();
// With no run in flight, starts one (RunMatch, or RunPreview when only the
// preview is due); with one, shows its progress.
void OnMatchTimer();
// Starts a run on a worker thread with copies of the pattern box's text,
// savedSubject and the flags (and the template while the replace page shows).
void RunMatch();
// Starts a run for the replace page's preview alone (the list stays).
void RunPreview();
// After an edit of the template: the preview alone one second later, unless a
// run that the preview can follow is due or in flight.
void SchedulePreview();
// The page has just been opened: its preview at once when it is out of date
// and no run is due or in flight.
void PreviewWhenDue();
// The posted event of run `run`: shows its results if it is still the run in
// flight, and releases it either way.
void OnMatchRunPosted(intptr_t run);
// Esc in either box: the run in flight stops; the status label says how many
// matches it had found.
void OnEscapePressed();
// A run was started and its results have not come back yet.
bool MatchRunInFlight();
// Worker threads not yet released, the one in flight and those stopped or
// thrown away.
int MatchThreadsLeft();
// Stops every run and waits for its worker: the window is closing or gone.
void StopAllMatchRuns();

// The compile flags the option table asks for.
int MatchFlags();
// The columns for `rows` results with `groupCount` groups each.
void BuildResultColumns(int groupCount, int rows);
// The index column: 45 pixels, wider once the row count has five digits or more.
constexpr int kIndexColumnWidth = 45;
int IndexColumnWidth(int rows);
// Writes the "空文本" badge into cell (row, column).
void WriteEmptyTextBadge(int row, int column);

// A CHARFORMAT2W record: face (empty: "微软雅黑"), height in pixels (< 1: 12)
// turned into twips for the screen's DPI, text colour, optional background.
std::vector<uint8_t> MakeCharFormat(const std::string& faceName, int height, uint32_t textColour,
                                    std::optional<uint32_t> backColour, int effects);

}  // namespace workbench
