// TextView: the rich-text box's own view of a very long text.
//
// Wine's rich edit keeps about 3.6 KB a line and takes seconds for each step
// of a 10 MB text (the 32-bit build runs out of memory on it), so past a size
// the box shows its text here instead: the characters live in a TextBuffer and
// only the rows in view are measured and drawn. It edits as a text box does
// (keys, mouse, clipboard, undo) and tells its parent as an edit control
// would: WM_COMMAND with EN_CHANGE after each of the user's edits, and
// kViewUndoBeyond when Ctrl+Z (Ctrl+Y) finds no step of its own left.
#pragma once

#include <richedit.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/text_buffer.h"

namespace skinkit {

// Sent to the parent: wParam 1 for redo.
inline constexpr UINT kViewUndoBeyond = WM_APP + 3;

class TextView {
 public:
  static const wchar_t* ClassName();
  // The window is made by the caller (with ClassName()); this binds it.
  void Attach(HWND hwnd);
  ~TextView();

  // Breaks in any form; the caret goes to `caret`, the undo history goes.
  void SetText(const std::wstring& text, int caret);
  // The text (or [start, end)) with CR LF breaks.
  std::wstring Text() const;
  std::wstring Text(int start, int end) const;
  int Length() const { return buffer_.Length(); }

  void SetFormat(const CHARFORMAT2W& format);
  void SetWrap(bool wrap);
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

  int SelectionStart() const { return std::min(anchor_, caret_); }
  int SelectionEnd() const { return std::max(anchor_, caret_); }
  // The program's selection: the view stays where it is.
  void Select(int anchor, int caret);
  // Scrolls pos into view, a third of the way down when it was out of it.
  void EnsureVisible(int pos);
  void SetHighlights(const int* starts, const int* lengths, int count, const CHARFORMAT2W* odd,
                     const CHARFORMAT2W* even);
  // The whole text replaced as the user's edit would: one undo step, EN_CHANGE.
  void ReplaceAllAsEdit(const std::wstring& text);

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);

  // Measuring.
  int Advance(int pos) const;
  int TabStop(int x) const;
  // Where each row of a line begins (one row unless lines wrap).
  const std::vector<int>& RowStarts(int line) const;
  int RowEnd(int line, const std::vector<int>& rows, size_t row) const;
  int TextWidth(int from, int to) const;
  void Remeasure();
  void NoteWidth(int line);

  // Rows: (line, row of that line).
  struct RowRef {
    int line = 0;
    int row = 0;
  };
  bool NextRow(RowRef* r) const;
  bool PreviousRow(RowRef* r) const;
  RowRef RowOf(int pos) const;
  // Rows from the top of the view to r; false when r is not within `limit` rows below it.
  bool RowsBelowTop(RowRef r, int limit, int* n) const;
  int VisibleRows() const;
  int HitTest(int x, int y) const;
  int XOf(int pos, const RowRef& r) const;
  int PosAtX(const RowRef& r, int x) const;

  // Scrolling.
  void ScrollRows(int n);
  void ScrollTo(RowRef top);
  void ScrollX(int x);
  void ShowCaret(bool third);
  void UpdateScrollBars();

  // Editing.
  void MoveCaret(int pos, bool extend);
  void ReplaceSelection(const std::u16string& with, EditKind kind);
  // After an edit that left [start, end) as the new text.
  void Edited(int start, int end);
  void Undo(bool redo);
  void Copy();
  void Paste();
  void OnKey(WPARAM key);
  void OnChar(wchar_t c);
  int Clamp(int pos) const;
  int NextPos(int pos) const;
  int PreviousPos(int pos) const;

  // Drawing.
  void Paint(HDC dc, const RECT& client);
  void PaintRow(HDC dc, const RowRef& r, int y, int width);
  void PlaceCaret();

  HWND hwnd_ = nullptr;
  TextBuffer buffer_;
  int anchor_ = 0, caret_ = 0;
  int desiredX_ = -1;  // kept through Up and Down
  bool readOnly_ = false;
  bool wrap_ = false;
  bool focused_ = false;
  bool dragging_ = false;
  wchar_t highSurrogate_ = 0;
  int wheelRest_ = 0;
  LONG lastDoubleClick_ = -1000000;  // message time, for a third click

  RowRef top_;
  int scrollX_ = 0;
  int widest_ = 0;

  HFONT font_ = nullptr;
  HDC measure_ = nullptr;
  HGDIOBJ measureOld_ = nullptr;
  int lineHeight_ = 16;
  int ascent_ = 12;
  int tabWidth_ = 48;
  COLORREF textColour_ = 0;
  mutable std::vector<short> advances_;  // per BMP unit, -1 not yet measured
  mutable std::unordered_map<int, std::vector<int>> rowCache_;

  struct Look {
    COLORREF back;
    COLORREF text;
    bool hasText;
  };
  Look highlight_[2] = {};  // odd, even
};

}  // namespace skinkit
