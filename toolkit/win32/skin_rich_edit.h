// SkinRichEdit: a native rich-edit box (RichEdit 4.1 "RICHEDIT50W" when
// Msftedit.dll is there, else RichEdit 2.0 "RichEdit20W") in a drawn border.
//
// The box holds one character per line break and hands its text out with CR LF;
// every position here is a box position. Writing the whole text resets every
// stretch to the default format, puts the caret at 0 and raises CHANGED.
//
// Wine's rich edit is slow where a workbench is busiest, so the control does
// four things around the native box, each in a file of its own:
// - Long texts in parts (rich_edit_long_text.cpp): a long text goes into an
//   empty box 32 KB at a time between the window's other work; reads answer
//   from what is still to come meanwhile.
// - Batching (rich_edit_batch.cpp): Wine lays out, measures and scrolls on
//   every selection and format, so a caller that formats stretches one call at
//   a time has them recorded, on a box whose text carries no formats of its
//   own: the first call turns drawing off and posts a message to the host;
//   when it comes (after the batch, before the next paint), or when anything
//   else reaches the box first (a read, a key, a click), the stretches go in
//   at once, backgrounds through the box's text object model, which neither
//   scrolls nor lays out per stretch. Reads are exact at any moment.
// - Highlights in view (rich_edit_highlights.cpp): of the highlights given,
//   the box gets only those that show and those a page away, more as they
//   scroll into view, and they move with the user's edits; Wine formats a
//   stretch in time that grows with its distance from the start.
// - Large edits (rich_edit_large_edits.cpp): Wine removes text in time that
//   grows with the square of the lines removed (a select-all Delete of 1 MB
//   runs for minutes) and copies 1 MB in seconds. An edit that removes or
//   inserts many lines, a copy of a long selection, and a whole-text write
//   over a long text swap in a new, empty box that takes the resulting text a
//   part at a time; such an edit is one step of an undo list kept here, used
//   when the box's own has nothing left.
// - A very long text (rich_edit_view.cpp) is not given to Wine's rich edit at
//   all: past a size the box shows it through its own view (text_view.h),
//   which keeps only the text and draws the rows in view.
#pragma once

#include <richedit.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/win32/control.h"
#include "toolkit/win32/text_view.h"

namespace skinkit {

class SkinRichEdit final : public Control {
 public:
  SkinRichEdit() : Control(Kind::RichEdit, L"SkinRichEdit") {}
  bool Set(int number, intptr_t value) override;
  bool Get(int number, intptr_t* value) override;

  int Caret();
  int SelectionLength();
  void SetCaret(int pos);
  void SetSelectionLength(int length);
  void EnsureVisible(int pos);
  void SetSelectionFormat(const void* charFormat2W);
  void SetHighlights(const int* starts, const int* lengths, int count, const void* oddFormat,
                     const void* evenFormat);

 private:
  void OnCreated() override;
  void Layout() override;
  void Paint(HDC dc, const RECT& client) override;
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  bool OnInnerMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
  // Drawing off until the message loop runs again.
  void Quiet();
  // Drawing on again, the scroll bars brought up to date.
  void RedrawOn();
  // The view's place in the text, in pixels.
  POINT ScrollPos();
  void NoteOrigin();
  POINTL unscrolledOrigin_ = {};  // where the first character shows unscrolled
  // True when selections and formats may be recorded instead of sent.
  bool Batching();
  // Puts the recorded stretches and the kept selection into the box.
  void Flush();
  bool RangeRuns();
  void ReplayRuns();
  void Select(const CHARRANGE& r);
  CHARFORMAT2W ResetFormat();
  void SetText(const std::wstring& text);
  // Nothing recorded, placed or highlighted is left: a new text is coming.
  void ForgetFormats();
  std::wstring Text();
  CHARRANGE Selection();
  int TextLength();
  void WriteMore(bool all);
  // The box's own text with CR LF breaks, without what is still pending.
  std::wstring BoxText();
  // The native box, made (again) with this control's settings.
  void MakeBox();
  // Text into the empty box: at once, or its first part now and the rest
  // between the window's other work.
  void WriteIntoEmptyBox(const std::wstring& text);

  // Large edits (rich_edit_large_edits.cpp).
  struct TextState {
    std::wstring text;
    int caret;
  };
  // True when the message was an edit or copy done here.
  bool LargeEditMessage(UINT msg, WPARAM wp, LRESULT* result);
  bool IsLarge(const CHARRANGE& r);
  // The selection in whole-text positions: one that reaches the end of the
  // part written so far reaches the end of the text.
  CHARRANGE WholeSelection();
  bool ReplaceSelection(const std::wstring& with, bool force);
  // The whole text replaced as the user's edit: one step that Ctrl+Z takes back.
  void ReplaceAllAsEdit(const std::wstring& text);
  bool CopySelection(bool force);
  bool UndoStep(bool redo);
  // WM_COPY, WM_CUT, WM_CLEAR or WM_PASTE, or its key; true when done here.
  bool ClipboardCommand(UINT command);
  // A new box holding `text` with the caret at `caret`; the old one goes once
  // the message loop runs again. userEdit: raised as the user's edit.
  void SwapIn(const std::wstring& text, int caret, bool userEdit);
  // The inner window hidden and destroyed once the loop runs again, with
  // whatever the native box still had to do.
  void RetireInner();
  std::vector<TextState> undoSteps_, redoSteps_;

  // The box's own view of a very long text (rich_edit_view.cpp).
  static bool WantsView(const std::wstring& text);
  // The text shown through the view, in place of the native box or of an earlier view.
  void ShowInView(const std::wstring& text, int caret, bool userEdit);
  // The view goes; the caller makes the native box again.
  void LeaveView();
  bool ViewSet(int number, intptr_t value);
  bool ViewGet(int number, intptr_t* value);
  std::unique_ptr<TextView> view_;
  std::vector<std::unique_ptr<TextView>> oldViews_;  // their windows wait in oldBoxes_
  static constexpr UINT_PTR kWriteTimer = 1;
  // A user's edit of a long text raised once the keys waiting behind it are typed.
  static constexpr UINT_PTR kChangedTimer = 2;
  // In the view: the change of a run of keys is raised 200 to 400 ms after the last.
  static constexpr UINT kViewChangeLeast = 200, kViewChangeMost = 400;
  DWORD lastViewEdit_ = 0;
  void RaiseChanged();
  // Swapped-out boxes, destroyed one a tick once no input waits: destroying
  // 1 MB takes Wine a few tenths of a second, and a timer comes after input.
  static constexpr UINT_PTR kDestroyTimer = 3;
  std::vector<HWND> oldBoxes_;
  wchar_t swallowChar_ = 0;  // the WM_CHAR of a key already handled at WM_KEYDOWN
  int caretWanted_ = -1;     // a caret beyond the part written so far
  // A long text written into an empty box goes in a part at a time; the rest
  // waits here, from pendingAt_ on. Reads of the text answer from it.
  std::wstring pending_;
  size_t pendingAt_ = 0;

  // Highlights: the box gets only the stretches that show and those a page
  // away, and more as they scroll into view (checked before each paint).
  // Wine formats a stretch in time that grows with its distance from the
  // start and lays out again after each, so 50,000 at once take minutes.
  struct Span {
    int start, end;
  };
  struct Stretch {
    int start, end;
    bool odd;
  };
  class Formatting;
  std::vector<Span> WantedSpans();
  void ShowHighlights();
  void RemoveHighlights();
  void AddPlaced(Span s);
  void NoteEdit();
  void EditDone();
  std::vector<Stretch> stretches_;  // ordered by start
  int longestStretch_ = 0;
  CHARFORMAT2W highlight_[2] = {};  // odd, even
  bool backOnly_ = true;            // the highlights set only a background
  std::vector<Span> placed_;        // ordered, apart: where the box may hold highlights
  bool highlighted_ = false;        // since the last text write
  bool showing_ = false;
  // The view that the placed highlights were last made for: Wine answers
  // line questions by walking every line (0.1 s a paint for 50,000).
  struct ShownView {
    POINT scroll;
    RECT view;
    int length;
  };
  ShownView shown_ = {};
  bool shownValid_ = false;
  bool formattingRedrawOff_ = false;
  bool editNoted_ = false;
  int editLength_ = 0;
  CHARRANGE editSelection_ = {0, 0};

  CHARFORMAT2W defaultFormat_{};
  int programWrites_ = 0;
  bool quiet_ = false;
  bool caretMoved_ = false;  // since the quiet time began or the last EnsureVisible
  bool wrap_ = false;
  bool readOnly_ = false;
  bool formatted_ = false;  // stretches formatted since the last text write
  // The whole text has the reset format: nothing typed, pasted or formatted
  // since the last text write.
  bool uniform_ = false;

  struct Run {
    int start, end;
    size_t format;  // into formats_
  };
  bool batch_ = false;
  int batchLength_ = 0;  // the text's length in box positions
  CHARRANGE selection_ = {0, 0};
  std::vector<CHARFORMAT2W> formats_;
  std::vector<Run> runs_;
  bool focused_ = false;
};

// The window class of the rich-edit library loaded at start-up; null if none.
const wchar_t* RichEditClass();
bool LoadRichEdit();

}  // namespace skinkit
