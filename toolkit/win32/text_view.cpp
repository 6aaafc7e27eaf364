/*
 * Shows and edits a text without the native rich edit, keeping it in a TextBuffer with one
 * character per break, one font, one colour and two highlight looks. Each logical line is cut into
 * rows by RowStarts when wrapping, and the cuts are cached per line. The view's top is a RowRef
 * (line, row), and scrolling, hit tests and caret placement walk rows with NextRow and
 * PreviousRow. Widths come from a per-unit advance table filled 256 units at a time, so Attach,
 * which makes the measuring DC, must come before SetText or SetFormat. Every edit passes through
 * ReplaceSelection and Edited, which fix the caches, scroll bars and caret and send EN_CHANGE to
 * the parent.
 */
#include "toolkit/win32/text_view.h"

#include <algorithm>

#include "toolkit/win32/clipboard.h"
#include "toolkit/win32/control.h"
#include "toolkit/win32/theme.h"

namespace skinkit {

namespace {

constexpr int kMargin = 6;  // left and right, as the native box's
constexpr int kTop = 1;
constexpr UINT_PTR kDragTimer = 1;

// wchar_t is 16 bits on Windows, so copying element by element keeps every UTF-16 unit, surrogates
// included, unchanged.
std::u16string U16(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }
std::wstring Wide16(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

// GetKeyState sets the high bit while the key is down when the current message was queued, so a
// pressed key reads negative.
bool Pressed(int key) { return GetKeyState(key) < 0; }

}  // namespace

// Registers the class once per process. If registration fails for any reason other than an
// existing class, the flag stays false and the next call tries again; the name is returned either
// way.
const wchar_t* TextView::ClassName() {
  static const wchar_t kName[] = L"SkinKit.TextView";
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Proc;
    wc.hInstance = Module();
    wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    wc.lpszClassName = kName;
    registered = RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }
  return kName;
}

// The view pointer goes into GWLP_USERDATA so Proc can route messages to it. The empty format then
// gives the defaults: a 12-pixel default face, the system text colour and a first line height.
void TextView::Attach(HWND hwnd) {
  hwnd_ = hwnd;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  measure_ = CreateCompatibleDC(nullptr);
  CHARFORMAT2W none = {};
  none.cbSize = sizeof none;
  SetFormat(none);
}

// Clearing the user data sends any later message for a surviving window to DefWindowProc instead
// of a destroyed view. The DC's original font goes back in before the DC is deleted.
TextView::~TextView() {
  if (hwnd_ && IsWindow(hwnd_)) SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  if (measure_) {
    if (measureOld_) SelectObject(measure_, measureOld_);
    DeleteDC(measure_);
  }
}

// Messages that arrive before Attach, or after the link is cleared, get default handling.
LRESULT CALLBACK TextView::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* view = reinterpret_cast<TextView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!view) return DefWindowProcW(hwnd, msg, wp, lp);
  // On WM_NCDESTROY the link and hwnd_ are dropped, so the view then knows it has no window.
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    view->hwnd_ = nullptr;
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  return view->OnMessage(msg, wp, lp);
}

// ---- Text and looks -------------------------------------------------------

void TextView::SetText(const std::wstring& text, int caret) {
  // The caret is clamped to the new text and the anchor set to it, so a new text never starts with
  // a selection.
  buffer_.Assign(U16(text));
  anchor_ = caret_ = Clamp(caret);
  top_ = RowRef{};
  scrollX_ = 0;
  desiredX_ = -1;
  rowCache_.clear();
  Remeasure();
  // top_ was reset to the first row, so only a caret past 0 needs scrolling; it lands a third of
  // the way down the page.
  if (caret_ > 0) ShowCaret(true);
  UpdateScrollBars();
  PlaceCaret();
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

std::wstring TextView::Text() const { return Wide16(buffer_.WithCrLf(0, buffer_.Length())); }

std::wstring TextView::Text(int start, int end) const { return Wide16(buffer_.WithCrLf(start, end)); }

void TextView::SetFormat(const CHARFORMAT2W& format) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // yHeight is in twips (1/1440 inch). For example, 200 twips at 96 dpi gives 200*96/1440 = 13
  // pixels. Without a size, 12 pixels is used.
  const int pixels = (format.dwMask & CFM_SIZE) && format.yHeight > 0 ? MulDiv(format.yHeight, dpi, 1440) : 12;
  const std::wstring face = (format.dwMask & CFM_FACE) && format.szFaceName[0] ? format.szFaceName : L"";
  const bool bold = (format.dwMask & CFM_BOLD) && (format.dwEffects & CFE_BOLD);
  font_ = theme::Font(face, pixels, bold);
  // The colour is used only when the mask gives it and the automatic colour is not asked for;
  // otherwise the system text colour.
  textColour_ = (format.dwMask & CFM_COLOR) && !(format.dwEffects & CFE_AUTOCOLOR) ? format.crTextColor
                                                                                   : GetSysColor(COLOR_WINDOWTEXT);
  // 720 twips is half an inch, so a tab stop every 48 pixels at 96 dpi; never below 1, because
  // TabStop divides by it.
  tabWidth_ = std::max(1, MulDiv(720, dpi, 1440));
  HGDIOBJ old = SelectObject(measure_, font_);
  // Only the first SelectObject on this DC returns its original font, and the destructor puts that
  // back.
  if (!measureOld_) measureOld_ = old;
  TEXTMETRICW tm = {};
  GetTextMetricsW(measure_, &tm);
  // At least 1 pixel, because row counts, hit tests and the page size all divide by the line
  // height.
  lineHeight_ = std::max<int>(1, tm.tmHeight + tm.tmExternalLeading);
  ascent_ = tm.tmAscent;
  // One slot per UTF-16 unit, -1 meaning not yet measured; a new font makes every earlier width
  // stale.
  advances_.assign(65536, -1);
  rowCache_.clear();
  Remeasure();
  UpdateScrollBars();
  if (hwnd_) {
    // The caret's height follows the line height, so a focused view gets a new caret of the new
    // size.
    if (focused_) {
      CreateCaret(hwnd_, nullptr, 1, lineHeight_);
      ::ShowCaret(hwnd_);
    }
    PlaceCaret();
    InvalidateRect(hwnd_, nullptr, FALSE);
  }
}

void TextView::SetWrap(bool wrap) {
  if (wrap == wrap_) return;
  // Row counts per line change with wrapping, so the cache is dropped and the top keeps its line
  // but goes to that line's first row.
  wrap_ = wrap;
  rowCache_.clear();
  top_.row = 0;
  scrollX_ = 0;
  UpdateScrollBars();
  PlaceCaret();
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void TextView::SetHighlights(const int* starts, const int* lengths, int count, const CHARFORMAT2W* odd,
                             const CHARFORMAT2W* even) {
  const CHARFORMAT2W* given[2] = {odd, even};
  for (int k = 0; k < 2; ++k) {
    Look& look = highlight_[k];
    // Each look starts plain: the window background and the view's text colour, with hasText
    // false. A missing format leaves it plain.
    look = Look{GetSysColor(COLOR_WINDOW), textColour_, false};
    if (!given[k]) continue;
    const CHARFORMAT2W& f = *given[k];
    if ((f.dwMask & CFM_BACKCOLOR) && !(f.dwEffects & CFE_AUTOBACKCOLOR)) look.back = f.crBackColor;
    // A text colour, when given and not automatic, keeps the background just chosen and marks the
    // look as having its own text colour.
    if ((f.dwMask & CFM_COLOR) && !(f.dwEffects & CFE_AUTOCOLOR)) look = Look{look.back, f.crTextColor, true};
  }
  // A zero count or a missing array clears every highlight instead of setting new ones.
  if (count > 0 && starts && lengths)
    buffer_.SetHighlights(starts, lengths, count);
  else
    buffer_.ClearHighlights();
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

// ---- Measuring ------------------------------------------------------------

int TextView::Advance(int pos) const {
  const std::u16string& s = buffer_.Chars();
  const char16_t c = s[pos];
  // A surrogate pair is measured as one glyph; the high unit takes the pair's whole width.
  if (c >= 0xD800 && c <= 0xDBFF && pos + 1 < static_cast<int>(s.size()) && s[pos + 1] >= 0xDC00 &&
      s[pos + 1] <= 0xDFFF) {
    const wchar_t pair[2] = {static_cast<wchar_t>(c), static_cast<wchar_t>(s[pos + 1])};
    SIZE size = {};
    GetTextExtentPoint32W(measure_, pair, 2, &size);
    return size.cx;
  }
  // The low unit of a pair has no width of its own, so the pair is not counted twice.
  if (c >= 0xDC00 && c <= 0xDFFF && pos > 0 && s[pos - 1] >= 0xD800 && s[pos - 1] <= 0xDBFF) return 0;
  short& known = advances_[c];
  if (known < 0) {
    // A block at a time: one call measures 256 characters.
    const UINT first = c & ~0xFFu;
    INT widths[256];
    if (GetCharWidth32W(measure_, first, first + 255, widths)) {
      // Widths are clamped to 0..32767 to fit the short table.
      for (int i = 0; i < 256; ++i) advances_[first + i] = static_cast<short>(std::clamp(widths[i], 0, 32767));
    } else {
      // If measuring fails, only this unit gets half the line height; the rest of the block stays
      // unknown and is tried again on first use.
      known = static_cast<short>(lineHeight_ / 2);
    }
  }
  return known;
}

// Returns the next stop strictly after x, counted from the text origin. With tabWidth_ 48 and
// origin 6, x = 6 gives 54 and x = 54 gives 102, so a tab at a stop still moves a whole tab.
int TextView::TabStop(int x) const {
  const int origin = kMargin - scrollX_;
  return origin + ((x - origin) / tabWidth_ + 1) * tabWidth_;
}

// Starts at the same origin as painting, so tabs land on the same stops whether text is measured
// or drawn.
int TextView::TextWidth(int from, int to) const {
  const int origin = kMargin - scrollX_;
  int x = origin;
  const std::u16string& s = buffer_.Chars();
  for (int i = from; i < to; ++i) x = s[i] == u'\t' ? TabStop(x) : x + Advance(i);
  return x - origin;
}

// The row starts of one line: the line start, then one start per wrap. They are computed once and
// kept until an edit, resize, wrap or font change clears the cache. Past 4096 cached lines, the
// whole cache is emptied.
const std::vector<int>& TextView::RowStarts(int line) const {
  auto it = rowCache_.find(line);
  if (it != rowCache_.end()) return it->second;
  if (rowCache_.size() > 4096) rowCache_.clear();
  std::vector<int>& rows = rowCache_[line];
  const int start = buffer_.LineStart(line), end = buffer_.LineEnd(line);
  rows.push_back(start);
  RECT client = {};
  if (hwnd_) GetClientRect(hwnd_, &client);
  const int width = client.right - 2 * kMargin;
  // Without wrapping, or before the window has any width, a line is a single row.
  if (!wrap_ || width <= 0) return rows;
  const std::u16string& s = buffer_.Chars();
  const int origin = kMargin - scrollX_;
  int x = origin, rowStart = start, lastSpace = -1;
  for (int i = start; i < end; ++i) {
    const int next = s[i] == u'\t' ? TabStop(x) : x + Advance(i);
    // When the next character would pass the right edge and the row already holds a character, the
    // row is cut. The cut goes after the last space or tab in the row, or else before this
    // character, so a row always advances.
    if (next - origin > width && i > rowStart) {
      const int cut = lastSpace > rowStart ? lastSpace : i;
      rows.push_back(cut);
      rowStart = cut;
      lastSpace = -1;
      // The new row's width so far is measured from the cut, and i is stepped back to place the
      // same character again on the new row. A cut after a space leaves the space at the end of
      // the row above.
      x = origin + TextWidth(rowStart, i);
      --i;
      continue;
    }
    x = next;
    if (s[i] == u' ' || s[i] == u'\t') lastSpace = i + 1;
  }
  return rows;
}

int TextView::RowEnd(int line, const std::vector<int>& rows, size_t row) const {
  // The last row of a line ends at the line's end and excludes the break; every other row ends
  // where the next begins.
  return row + 1 < rows.size() ? rows[row + 1] : buffer_.LineEnd(line);
}

// Tracks the widest line only without wrapping; it walks every line, so the cost grows with the
// whole text.
void TextView::Remeasure() {
  widest_ = 0;
  if (wrap_) return;
  for (int line = 0; line < buffer_.LineCount(); ++line) NoteWidth(line);
}

void TextView::NoteWidth(int line) {
  if (wrap_) return;
  widest_ = std::max(widest_, TextWidth(buffer_.LineStart(line), buffer_.LineEnd(line)));
}

// ---- Rows -----------------------------------------------------------------

bool TextView::NextRow(RowRef* r) const {
  // Moves to the next row of the same line, or else to the first row of the next line. It returns
  // false at the last row of the text and leaves r as it was.
  if (r->row + 1 < static_cast<int>(RowStarts(r->line).size())) {
    ++r->row;
    return true;
  }
  if (r->line + 1 >= buffer_.LineCount()) return false;
  *r = RowRef{r->line + 1, 0};
  return true;
}

bool TextView::PreviousRow(RowRef* r) const {
  if (r->row > 0) {
    --r->row;
    return true;
  }
  if (r->line == 0) return false;
  r->line -= 1;
  // Stepping back into the line above lands on that line's last row.
  r->row = static_cast<int>(RowStarts(r->line).size()) - 1;
  return true;
}

TextView::RowRef TextView::RowOf(int pos) const {
  const int line = buffer_.LineOf(pos);
  const std::vector<int>& rows = RowStarts(line);
  // The row is the last one whose start is at or before pos. With rows {0, 40, 80}, pos 40 gives
  // upper_bound index 2, so row 1: a position at a wrap point belongs to the row it starts.
  const int row = static_cast<int>(std::upper_bound(rows.begin(), rows.end(), pos) - rows.begin()) - 1;
  return RowRef{line, std::max(0, row)};
}

// Counts rows from the top row down to r and gives up after limit + 1 steps, so the cost stays
// bounded by the page. It returns false when r is above the top or further down than limit.
bool TextView::RowsBelowTop(RowRef r, int limit, int* n) const {
  if (r.line < top_.line || (r.line == top_.line && r.row < top_.row)) return false;
  RowRef walk = top_;
  for (int i = 0; i <= limit; ++i) {
    if (walk.line == r.line && walk.row == r.row) {
      *n = i;
      return true;
    }
    if (!NextRow(&walk)) return false;
  }
  return false;
}

int TextView::VisibleRows() const {
  RECT client = {};
  if (hwnd_) GetClientRect(hwnd_, &client);
  // Counts whole rows below the top inset only. It is never less than 1, so page arithmetic works
  // without a window or in a tiny one.
  return std::max(1, static_cast<int>(client.bottom - kTop) / lineHeight_);
}

int TextView::XOf(int pos, const RowRef& r) const {
  const std::vector<int>& rows = RowStarts(r.line);
  // A client x position: the margin, less the horizontal scroll, plus the width from the row's
  // start.
  return kMargin - scrollX_ + TextWidth(rows[r.row], pos);
}

int TextView::PosAtX(const RowRef& r, int x) const {
  const std::vector<int>& rows = RowStarts(r.line);
  const int start = rows[r.row], end = RowEnd(r.line, rows, r.row);
  const std::u16string& s = buffer_.Chars();
  int at = kMargin - scrollX_;
  // Steps with NextPos so it never stops inside a surrogate pair. A point before a character's
  // midpoint gives that character: for a character spanning 10 to 20, x 14 gives it and x 15 goes
  // on to the next.
  for (int i = start; i < end; i = NextPos(i)) {
    const int next = s[i] == u'\t' ? TabStop(at) : at + Advance(i);
    if (x < (at + next) / 2) return i;
    at = next;
  }
  // The end of a wrapped row shows at the start of the next: stay before its last character.
  if (end < buffer_.LineEnd(r.line) && end > start) return PreviousPos(end);
  return end;
}

int TextView::HitTest(int x, int y) const {
  RowRef r = top_;
  // Rows are counted from the top row; a point above the inset gives negative counts. With
  // lineHeight_ 16 and kTop 1, y = -5 gives -1 - 6/16 = -1, the row above the top.
  int rows = (y - kTop) / lineHeight_;
  if (y < kTop) rows = -1 - (kTop - y) / lineHeight_;
  // Both walks stop at the first or last row of the text, so points past either end land on the
  // end row.
  for (; rows > 0 && NextRow(&r); --rows) {
  }
  for (; rows < 0 && PreviousRow(&r); ++rows) {
  }
  return PosAtX(r, x);
}

// ---- Scrolling ------------------------------------------------------------

void TextView::ScrollTo(RowRef top) {
  // Without wrapping, the top is limited so the last page is full. With 100 lines and 30 visible
  // rows, the top line is at most 70. With wrapping, any row may be the top.
  if (!wrap_) {
    const int most = std::max(0, buffer_.LineCount() - VisibleRows());
    top = RowRef{std::clamp(top.line, 0, most), 0};
  }
  // An unchanged top causes no scroll bar update or repaint.
  if (top.line == top_.line && top.row == top_.row) return;
  top_ = top;
  UpdateScrollBars();
  PlaceCaret();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void TextView::ScrollRows(int n) {
  // Walks n rows from the top and stops early at either end of the text.
  RowRef r = top_;
  for (; n > 0 && NextRow(&r); --n) {
  }
  for (; n < 0 && PreviousRow(&r); ++n) {
  }
  ScrollTo(r);
}

void TextView::ScrollX(int x) {
  RECT client = {};
  GetClientRect(hwnd_, &client);
  // The limit lets the widest line plus both margins just reach the right edge. A wrapping view
  // never scrolls sideways.
  x = std::clamp(x, 0, std::max(0, widest_ + 2 * kMargin - static_cast<int>(client.right)));
  if (wrap_ || x == scrollX_) return;
  scrollX_ = x;
  UpdateScrollBars();
  PlaceCaret();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

// Brings the caret's row into view. third puts it a third of the page down: 30 rows give 10 rows
// above. Otherwise a caret above the view becomes the top row and one below becomes the bottom
// row.
void TextView::ShowCaret(bool third) {
  if (!hwnd_) return;
  const RowRef r = RowOf(caret_);
  const int rows = VisibleRows();
  int n = 0;
  if (!RowsBelowTop(r, rows - 1, &n)) {
    RowRef top = r;
    const int back = third                                                               ? rows / 3
                     : (r.line < top_.line || (r.line == top_.line && r.row < top_.row)) ? 0
                                                                                         : rows - 1;
    for (int i = 0; i < back && PreviousRow(&top); ++i) {
    }
    ScrollTo(top);
  }
  if (wrap_) return;
  RECT client = {};
  GetClientRect(hwnd_, &client);
  // Horizontal scrolling is judged in unscrolled pixels. The caret must lie past the left margin
  // and at least 8 pixels before the right one. If not, third puts it a quarter of the width from
  // the left, a caret off the left also goes a quarter in, and one off the right goes just inside
  // the right margin.
  const int x = XOf(caret_, r) + scrollX_;  // in the unscrolled text
  const int width = client.right;
  if (x - scrollX_ < kMargin || x - scrollX_ + 8 > width - kMargin) {
    ScrollX(third ? x - width / 4 : x - scrollX_ < kMargin ? x - kMargin - width / 4 : x - width + kMargin + 8);
  }
}

void TextView::EnsureVisible(int pos) {
  // The caret is borrowed to scroll pos into view, then restored, so the selection does not
  // change.
  const int kept = caret_;
  caret_ = Clamp(pos);
  ShowCaret(true);
  caret_ = kept;
  PlaceCaret();
}

void TextView::UpdateScrollBars() {
  if (!hwnd_) return;
  RECT client = {};
  GetClientRect(hwnd_, &client);
  SCROLLINFO v = {};
  v.cbSize = sizeof v;
  v.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  // The vertical range counts logical lines, not rows, so with wrapping the thumb follows the top
  // line; the page is the visible row count.
  v.nMax = std::max(0, buffer_.LineCount() - 1);
  v.nPage = static_cast<UINT>(VisibleRows());
  v.nPos = top_.line;
  SetScrollInfo(hwnd_, SB_VERT, &v, TRUE);
  // Wrapped lines never need one.
  ShowScrollBar(hwnd_, SB_HORZ, !wrap_);
  if (wrap_) return;
  SCROLLINFO h = {};
  h.cbSize = sizeof h;
  h.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  // The horizontal range is the widest measured line plus both margins, with a page of the client
  // width.
  h.nMax = widest_ + 2 * kMargin;
  h.nPage = static_cast<UINT>(std::max<LONG>(0, client.right));
  h.nPos = scrollX_;
  SetScrollInfo(hwnd_, SB_HORZ, &h, TRUE);
}

// ---- Editing --------------------------------------------------------------

int TextView::Clamp(int pos) const { return std::clamp(pos, 0, buffer_.Length()); }

// Steps over a surrogate pair as one character and stays put at the end of the text.
int TextView::NextPos(int pos) const {
  const std::u16string& s = buffer_.Chars();
  if (pos >= buffer_.Length()) return buffer_.Length();
  if (s[pos] >= 0xD800 && s[pos] <= 0xDBFF && pos + 1 < buffer_.Length() && s[pos + 1] >= 0xDC00 &&
      s[pos + 1] <= 0xDFFF) {
    return pos + 2;
  }
  return pos + 1;
}

// Steps back over a whole surrogate pair; at 0 it stays at 0.
int TextView::PreviousPos(int pos) const {
  const std::u16string& s = buffer_.Chars();
  if (pos <= 0) return 0;
  if (pos >= 2 && s[pos - 1] >= 0xDC00 && s[pos - 1] <= 0xDFFF && s[pos - 2] >= 0xD800 && s[pos - 2] <= 0xDBFF) {
    return pos - 2;
  }
  return pos - 1;
}

// Sets the selection without scrolling; both ends are clamped to the text.
void TextView::Select(int anchor, int caret) {
  anchor_ = Clamp(anchor);
  caret_ = Clamp(caret);
  desiredX_ = -1;
  buffer_.BreakUndoGroup();
  PlaceCaret();
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

// Without extend the anchor follows, so no selection is left. Scrolling is the least that shows
// the caret.
void TextView::MoveCaret(int pos, bool extend) {
  caret_ = Clamp(pos);
  desiredX_ = -1;
  if (!extend) anchor_ = caret_;
  buffer_.BreakUndoGroup();
  ShowCaret(false);
  PlaceCaret();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void TextView::ReplaceSelection(const std::u16string& with, EditKind kind) {
  // A read-only view refuses every edit that comes through here, and so does every caller that
  // relies on it.
  if (readOnly_) return;
  const int start = SelectionStart(), end = SelectionEnd();
  // Deleting an empty selection changes nothing and raises no EN_CHANGE.
  if (start == end && with.empty()) return;
  // The caret and anchor both go to the position the buffer returns after the new text, so no
  // selection remains.
  caret_ = anchor_ = buffer_.Replace(start, end, with, kind);
  Edited(start, caret_);
}

void TextView::Edited(int start, int end) {
  desiredX_ = -1;
  // An edit can shift every later line and row, so the whole row cache goes, not just the edited
  // lines.
  rowCache_.clear();
  // Lines only ever widen the scroll range between whole-text writes.
  for (int line = buffer_.LineOf(start), last = buffer_.LineOf(end); line <= last; ++line) NoteWidth(line);
  UpdateScrollBars();
  ShowCaret(false);
  PlaceCaret();
  InvalidateRect(hwnd_, nullptr, FALSE);
  // EN_CHANGE goes to the parent at once, with the window's control id as a native edit box would
  // send it, before this call returns.
  SendMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), EN_CHANGE),
               reinterpret_cast<LPARAM>(hwnd_));
}

void TextView::ReplaceAllAsEdit(const std::wstring& text) {
  // Selects the whole text and lifts read-only for this one replacement. Breaking the undo group
  // on both sides makes the whole write a single step that one undo takes back.
  anchor_ = 0;
  caret_ = buffer_.Length();
  buffer_.BreakUndoGroup();
  const bool kept = readOnly_;
  readOnly_ = false;
  ReplaceSelection(TextBuffer::OneCharPerBreak(U16(text)), EditKind::Other);
  readOnly_ = kept;
  buffer_.BreakUndoGroup();
}

void TextView::Undo(bool redo) {
  if (readOnly_) return;
  int start = 0, end = 0;
  const bool done = redo ? buffer_.Redo(&start, &end) : buffer_.Undo(&start, &end);
  if (!done) {
    // When the buffer has no step left, the parent gets kViewUndoBeyond, with wParam 1 for redo
    // and 0 for undo, so it can fall back to its own steps.
    SendMessageW(GetParent(hwnd_), kViewUndoBeyond, redo ? 1 : 0, 0);
    return;
  }
  // The undone or redone stretch comes back selected.
  anchor_ = start;
  caret_ = end;
  Edited(start, end);
}

void TextView::Copy() {
  // Copies only a non-empty selection, with CR LF breaks.
  if (SelectionEnd() > SelectionStart()) PutClipboardText(hwnd_, Text(SelectionStart(), SelectionEnd()));
}

void TextView::Paste() {
  std::wstring text;
  if (readOnly_ || !ReadClipboardText(hwnd_, &text)) return;
  buffer_.BreakUndoGroup();
  // Pasted breaks are turned into one character each, and the groups broken on both sides make the
  // paste one undo step.
  ReplaceSelection(TextBuffer::OneCharPerBreak(U16(text)), EditKind::Other);
  buffer_.BreakUndoGroup();
}

void TextView::OnKey(WPARAM key) {
  const bool ctrl = Pressed(VK_CONTROL), shift = Pressed(VK_SHIFT);
  const int rows = VisibleRows();
  switch (key) {
    case VK_LEFT:
      // A plain Left or Right on a selection only collapses it to that side, without moving a
      // character further.
      if (!shift && SelectionEnd() > SelectionStart() && !ctrl) return MoveCaret(SelectionStart(), false);
      return MoveCaret(ctrl ? buffer_.PreviousWord(caret_) : PreviousPos(caret_), shift);
    case VK_RIGHT:
      if (!shift && SelectionEnd() > SelectionStart() && !ctrl) return MoveCaret(SelectionEnd(), false);
      return MoveCaret(ctrl ? buffer_.NextWord(caret_) : NextPos(caret_), shift);
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      if (ctrl && (key == VK_UP || key == VK_DOWN)) return ScrollRows(key == VK_UP ? -1 : 1);
      RowRef r = RowOf(caret_);
      // desiredX_ keeps the column in unscrolled pixels across short rows. Down from x 200 through
      // a row 50 wide to a row 300 wide brings the caret back to x 200; MoveCaret clears it, so it
      // is set again afterwards.
      const int x = desiredX_ >= 0 ? desiredX_ - scrollX_ : XOf(caret_, r);
      const int want = desiredX_ >= 0 ? desiredX_ : x + scrollX_;
      const int steps = key == VK_UP || key == VK_DOWN ? 1 : std::max(1, rows - 1);
      const bool down = key == VK_DOWN || key == VK_NEXT;
      for (int i = 0; i < steps && (down ? NextRow(&r) : PreviousRow(&r)); ++i) {
      }
      // Page Up and Page Down move the caret rows - 1 rows and scroll the view by as many, keeping
      // the caret's place on screen.
      if (key == VK_PRIOR || key == VK_NEXT) ScrollRows(down ? steps : -steps);
      MoveCaret(PosAtX(r, x), shift);
      desiredX_ = want;
      return;
    }
    case VK_HOME:
    case VK_END: {
      if (ctrl) return MoveCaret(key == VK_HOME ? 0 : buffer_.Length(), shift);
      const RowRef r = RowOf(caret_);
      const std::vector<int>& starts = RowStarts(r.line);
      int end = RowEnd(r.line, starts, r.row);
      // End on a wrapped row stops before its last character, because the row's end shows at the
      // start of the next row.
      if (end < buffer_.LineEnd(r.line) && end > starts[r.row]) end = PreviousPos(end);
      return MoveCaret(key == VK_HOME ? starts[r.row] : end, shift);
    }
    case VK_DELETE:
    case VK_BACK: {
      if (readOnly_) return;
      const bool back = key == VK_BACK;
      // Shift+Delete cuts the selection.
      if (!back && shift && !ctrl) {
        Copy();
        return ReplaceSelection(u"", EditKind::Other);
      }
      if (SelectionEnd() == SelectionStart()) {
        // With no selection, the caret is moved over one character or word, making a selection for
        // ReplaceSelection to remove. Plain deletions pass their kind so the buffer can join them
        // into one step.
        if (back) caret_ = ctrl ? buffer_.PreviousWord(caret_) : PreviousPos(caret_);
        else caret_ = ctrl ? buffer_.NextWord(caret_) : NextPos(caret_);
        return ReplaceSelection(u"", ctrl ? EditKind::Other : back ? EditKind::DeleteBack : EditKind::DeleteForward);
      }
      buffer_.BreakUndoGroup();
      return ReplaceSelection(u"", EditKind::Other);
    }
    case VK_INSERT:
      if (ctrl) return Copy();
      if (shift) return Paste();
      return;
  }
  // Ctrl shortcuts are skipped while Alt is down, because Ctrl+Alt (AltGr) types characters.
  if (!ctrl || Pressed(VK_MENU)) return;
  switch (key) {
    case 'A':
      // Select-all changes the selection without scrolling to the caret at the end.
      anchor_ = 0;
      caret_ = buffer_.Length();
      buffer_.BreakUndoGroup();
      PlaceCaret();
      InvalidateRect(hwnd_, nullptr, FALSE);
      return;
    case 'C': return Copy();
    case 'X':
      Copy();
      buffer_.BreakUndoGroup();
      return ReplaceSelection(u"", EditKind::Other);
    case 'V': return Paste();
    // Ctrl+Shift+Z redoes, as Ctrl+Y does.
    case 'Z': return Undo(shift);
    case 'Y': return Undo(true);
  }
}

void TextView::OnChar(wchar_t c) {
  // A high surrogate waits for its low half, so a character outside the BMP goes in as one
  // insertion.
  if (c >= 0xD800 && c <= 0xDBFF) {
    highSurrogate_ = c;
    return;
  }
  std::u16string typed;
  if (c >= 0xDC00 && c <= 0xDFFF) {
    // A low surrogate without a waiting high one is dropped.
    if (!highSurrogate_) return;
    typed = {static_cast<char16_t>(highSurrogate_), static_cast<char16_t>(c)};
  } else if (c == L'\r' || c == L'\t' || (c >= 0x20 && c != 0x7F)) {
    typed = {static_cast<char16_t>(c)};
  }
  highSurrogate_ = 0;
  if (typed.empty()) return;
  // Typing over a selection starts a new undo step, so the replacement is undone apart from
  // earlier typing.
  if (SelectionEnd() > SelectionStart()) buffer_.BreakUndoGroup();
  ReplaceSelection(typed, EditKind::Typing);
}

// ---- Drawing --------------------------------------------------------------

void TextView::PlaceCaret() {
  if (!hwnd_ || !focused_) return;
  int n = 0;
  const RowRef r = RowOf(caret_);
  // A caret outside the visible rows, or on the partly shown row below, is moved off the window
  // instead of being destroyed.
  if (RowsBelowTop(r, VisibleRows(), &n))
    SetCaretPos(XOf(caret_, r), kTop + n * lineHeight_);
  else
    SetCaretPos(-100, -100);
}

void TextView::Paint(HDC dc, const RECT& client) {
  theme::Fill(dc, client, GetSysColor(COLOR_WINDOW));
  HGDIOBJ old = SelectObject(dc, font_);
  RowRef r = top_;
  // Rows are painted one line height apart from the top row until the client bottom or the last
  // row of the text.
  for (int y = kTop; y < client.bottom; y += lineHeight_) {
    PaintRow(dc, r, y, client.right);
    if (!NextRow(&r)) break;
  }
  SelectObject(dc, old);
}

void TextView::PaintRow(HDC dc, const RowRef& r, int y, int width) {
  const std::vector<int>& rows = RowStarts(r.line);
  const int start = rows[r.row], end = RowEnd(r.line, rows, r.row);
  const int selStart = SelectionStart(), selEnd = SelectionEnd();
  const std::vector<Highlight> marks = buffer_.HighlightsIn(start, end);
  const std::u16string& s = buffer_.Chars();
  const COLORREF plainBack = GetSysColor(COLOR_WINDOW);
  const COLORREF selBack = GetSysColor(COLOR_HIGHLIGHT), selText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  size_t mark = 0;
  int x = kMargin - scrollX_;
  std::vector<wchar_t> run;
  std::vector<INT> dx;
  int i = start;
  while (i < end && x < width) {
    // One stretch of one look, tabs apart.
    while (mark < marks.size() && marks[mark].end <= i) ++mark;
    const bool selected = i >= selStart && i < selEnd;
    const bool marked = mark < marks.size() && marks[mark].start <= i;
    // The stretch stops where the selection or a highlight begins or ends, so one look applies to
    // all of it.
    int stop = end;
    if (selected)
      stop = std::min(stop, selEnd);
    else if (selStart > i)
      stop = std::min(stop, selStart);
    if (marked)
      stop = std::min(stop, marks[mark].end);
    else if (mark < marks.size())
      stop = std::min(stop, marks[mark].start);
    COLORREF back = plainBack, text = textColour_;
    if (marked) {
      const Look& look = highlight_[marks[mark].odd ? 0 : 1];
      back = look.back;
      if (look.hasText) text = look.text;
    }
    // The selection's colours win over a highlight's.
    if (selected) back = selBack, text = selText;
    run.clear();
    dx.clear();
    int runX = x;
    for (; i < stop && x < width; ++i) {
      if (s[i] == u'\t') {
        const int next = TabStop(x);
        // A tab ends the current run, so text drawn before it keeps its own cell. Alone, it only
        // fills its cell when the background is not plain.
        if (!run.empty()) break;
        const RECT cell = {x, y, next, y + lineHeight_};
        if (back != plainBack) theme::Fill(dc, cell, back);
        x = next;
        continue;
      }
      const int a = Advance(i);
      // Characters wholly left of the client are skipped until the first visible one, though x
      // still advances past them.
      if (x + a < 0 && run.empty()) {
        x += a;
        continue;
      }
      if (run.empty()) runX = x;
      run.push_back(static_cast<wchar_t>(s[i]));
      dx.push_back(a);
      x += a;
    }
    if (!run.empty()) {
      SetBkColor(dc, back);
      SetTextColor(dc, text);
      const RECT cell = {runX, y, x, y + lineHeight_};
      // The explicit widths make glyphs land where Advance says, so caret placement and hit tests
      // match the drawing; a pair's low unit has width 0.
      ExtTextOutW(dc, runX, y, ETO_OPAQUE | ETO_CLIPPED, &cell, run.data(), static_cast<UINT>(run.size()), dx.data());
    }
  }
  // A selected line break shows as a small block after the line.
  const int lineEnd = buffer_.LineEnd(r.line);
  // The block is drawn only on a line's last row, not after the text's final line, when the break
  // lies inside the selection. x is measured again because the loop above may stop at the right
  // edge early.
  if (end == lineEnd && lineEnd < buffer_.Length() && lineEnd >= selStart && lineEnd < selEnd && x < width) {
    x = kMargin - scrollX_ + TextWidth(start, end);
    const RECT cell = {x, y, x + lineHeight_ / 3, y + lineHeight_};
    theme::Fill(dc, cell, selBack);
  }
}

// ---- Messages -------------------------------------------------------------

LRESULT TextView::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      theme::BufferedPaint paint(hwnd_);
      Paint(paint.dc(), paint.client());
      return 0;
    }
    case WM_PRINTCLIENT: {
      RECT client;
      GetClientRect(hwnd_, &client);
      Paint(reinterpret_cast<HDC>(wp), client);
      return 0;
    }
    // Paint fills the whole client itself, so skipping the erase avoids a flash.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
      // Row cuts depend on the width, and without wrapping the top is clamped again so the last
      // page stays full.
      rowCache_.clear();
      if (!wrap_) ScrollTo(top_);
      UpdateScrollBars();
      PlaceCaret();
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    // Asks for every key, so a dialog does not take tab or arrows away from the view.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_SETFOCUS:
      focused_ = true;
      // A new caret is made at the line height on each focus, and WM_KILLFOCUS destroys it.
      CreateCaret(hwnd_, nullptr, 1, lineHeight_);
      PlaceCaret();
      ::ShowCaret(hwnd_);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      DestroyCaret();
      return 0;
    case WM_KEYDOWN: OnKey(wp); return 0;
    case WM_CHAR: OnChar(static_cast<wchar_t>(wp)); return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd_);
      const int pos = HitTest(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
      // A click within the double-click time after a double click selects the whole line and its
      // break. Resetting the time makes a fourth click a plain one.
      if (GetMessageTime() - lastDoubleClick_ <= static_cast<LONG>(GetDoubleClickTime())) {
        // A third click selects the line with its break, as the native box does.
        const int line = buffer_.LineOf(pos);
        anchor_ = buffer_.LineStart(line);
        caret_ = std::min(buffer_.Length(), buffer_.LineEnd(line) + 1);
        lastDoubleClick_ = -1000000;
        buffer_.BreakUndoGroup();
        PlaceCaret();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
      }
      // Shift-click extends the selection. The pointer is captured and a 50 ms timer started for
      // dragging.
      MoveCaret(pos, (wp & MK_SHIFT) != 0);
      dragging_ = true;
      SetCapture(hwnd_);
      SetTimer(hwnd_, kDragTimer, 50, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (dragging_) {
        // Dragging moves only the caret; the anchor stays where the press put it.
        caret_ = HitTest(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
        PlaceCaret();
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
      return 0;
    case WM_TIMER:
      if (wp == kDragTimer && dragging_) {
        // Past the top or bottom edge, the view follows the pointer.
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(hwnd_, &p);
        RECT client;
        GetClientRect(hwnd_, &client);
        // While the pointer is above or below the view, each tick scrolls one row, about 20 rows a
        // second.
        if (p.y < 0 || p.y >= client.bottom) {
          ScrollRows(p.y < 0 ? -1 : 1);
          caret_ = HitTest(p.x, p.y);
          PlaceCaret();
          InvalidateRect(hwnd_, nullptr, FALSE);
        }
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (dragging_) {
        dragging_ = false;
        KillTimer(hwnd_, kDragTimer);
        // When capture is lost some other way, there is nothing left to release.
        if (msg == WM_LBUTTONUP) ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      const int pos = HitTest(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
      // A double click selects the word at the pointer.
      anchor_ = buffer_.WordStart(pos);
      caret_ = buffer_.WordEnd(pos);
      lastDoubleClick_ = GetMessageTime();
      buffer_.BreakUndoGroup();
      PlaceCaret();
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      UINT lines = 3;
      SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
      // Partial deltas add up until they make a notch. For example, three deltas of 40 give one
      // notch, moving 3 lines by default; a page setting moves a whole page.
      wheelRest_ += GET_WHEEL_DELTA_WPARAM(wp);
      const int notches = wheelRest_ / WHEEL_DELTA;
      wheelRest_ -= notches * WHEEL_DELTA;
      ScrollRows(-notches * static_cast<int>(lines == WHEEL_PAGESCROLL ? VisibleRows() : lines));
      return 0;
    }
    case WM_VSCROLL: {
      SCROLLINFO si = {};
      si.cbSize = sizeof si;
      si.fMask = SIF_ALL;
      GetScrollInfo(hwnd_, SB_VERT, &si);
      switch (LOWORD(wp)) {
        case SB_LINEUP: ScrollRows(-1); break;
        case SB_LINEDOWN: ScrollRows(1); break;
        case SB_PAGEUP: ScrollRows(-std::max(1, VisibleRows() - 1)); break;
        case SB_PAGEDOWN: ScrollRows(std::max(1, VisibleRows() - 1)); break;
        case SB_TOP: ScrollTo(RowRef{}); break;
        case SB_BOTTOM: ScrollTo(RowRef{std::max(0, buffer_.LineCount() - 1), 0}); break;
        case SB_THUMBTRACK:
        // The thumb position counts lines, so it goes to that line's first row.
        case SB_THUMBPOSITION: ScrollTo(RowRef{si.nTrackPos, 0}); break;
      }
      return 0;
    }
    case WM_HSCROLL: {
      SCROLLINFO si = {};
      si.cbSize = sizeof si;
      si.fMask = SIF_ALL;
      GetScrollInfo(hwnd_, SB_HORZ, &si);
      RECT client;
      GetClientRect(hwnd_, &client);
      switch (LOWORD(wp)) {
        // Arrows scroll 16 pixels and page clicks a client width, all clamped by ScrollX.
        case SB_LINELEFT: ScrollX(scrollX_ - 16); break;
        case SB_LINERIGHT: ScrollX(scrollX_ + 16); break;
        case SB_PAGELEFT: ScrollX(scrollX_ - client.right); break;
        case SB_PAGERIGHT: ScrollX(scrollX_ + client.right); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollX(si.nTrackPos); break;
      }
      return 0;
    }
    case WM_COPY: Copy(); return 0;
    case WM_CUT:
      Copy();
      // Cut and clear go through ReplaceSelection, so a read-only view keeps its text.
      ReplaceSelection(u"", EditKind::Other);
      return 0;
    case WM_CLEAR: ReplaceSelection(u"", EditKind::Other); return 0;
    case WM_PASTE: Paste(); return 0;
    case WM_UNDO:
    // Undo messages report 1 even when nothing was undone; an empty list goes on to the parent
    // through Undo.
    case EM_UNDO: Undo(false); return 1;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace skinkit
