/*
 * Hosts a rich edit box (Msftedit when it loads, otherwise Riched20) inside a framed host window,
 * and can hand most calls to a separate view_ object instead. Long text can be held back in
 * pending_ and written to the box later. Calls that address the whole text first finish that write
 * with WriteMore(true), and Flush applies batched work, including a selection and format runs kept
 * while batching. Quiet mode hides the selection and stops redrawing until kEndQuiet arrives,
 * which restores both and scrolls to the caret if it moved. User edits clear redo steps and raise
 * CHANGED, delayed by timers while typing continues fast.
 */
#include "toolkit/win32/skin_rich_edit.h"

#include <algorithm>
#include <cstring>

#include "toolkit/win32/rich_edit_shared.h"
#include "toolkit/win32/text.h"
#include "toolkit/win32/theme.h"

namespace skinkit {

namespace {

// Stays null until a rich edit library loads, so RichEditClass doubles as a test for rich edit
// support.
const wchar_t* richEditClass = nullptr;

}  // namespace

// After a success, later calls return true without loading again; after a failure each call tries
// both libraries again.
bool LoadRichEdit() {
  if (richEditClass) return true;
  if (LoadLibraryW(L"Msftedit.dll")) richEditClass = L"RICHEDIT50W";
  else if (LoadLibraryW(L"Riched20.dll")) richEditClass = L"RichEdit20W";
  return richEditClass != nullptr;
}

const wchar_t* RichEditClass() { return richEditClass; }

void SkinRichEdit::OnCreated() {
  // Without a loaded library no inner box is made, and later calls fall back to Control.
  if (!RichEditClass()) return;
  defaultFormat_.cbSize = sizeof defaultFormat_;
  defaultFormat_.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_CHARSET;
  defaultFormat_.yHeight = PixelsToTwips(kDefaultPixels);
  defaultFormat_.bCharSet = DEFAULT_CHARSET;
  // defaultFormat_ must be filled before MakeBox, which applies it.
  wcscpy(defaultFormat_.szFaceName, theme::kDefaultFace);
  MakeBox();
}

void SkinRichEdit::MakeBox() {
  // Settings come from fields (wrap_, readOnly_, defaultFormat_), so a box made later starts with
  // the current state.
  MakeInner(RichEditClass(), WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
                                 ES_NOHIDESEL | ES_WANTRETURN);
  if (!inner) return;
  // Raises the box's text limit far above its small default.
  Native(EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  Native(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(6, 6));
  // Target device line width 0 wraps at the window edge; 1 turns wrapping off.
  Native(EM_SETTARGETDEVICE, 0, wrap_ ? 0 : 1);
  Native(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&defaultFormat_));
  // The format is applied both as the default and to all existing text.
  Native(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&defaultFormat_));
  // Only change notifications are asked for; they arrive as EN_CHANGE in OnMessage.
  Native(EM_SETEVENTMASK, 0, ENM_CHANGE);
  if (readOnly_) Native(EM_SETREADONLY, TRUE, 0);
}

void SkinRichEdit::NoteOrigin() {
  // Only at the top left, where the scaled reading is exact too.
  POINT scaled = {};
  Native(EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scaled));
  // unscrolledOrigin_ is where character 0 sits when nothing is scrolled. ScrollPos subtracts the
  // current position from it.
  if (scaled.x == 0 && scaled.y == 0) Native(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&unscrolledOrigin_), 0);
}

void SkinRichEdit::Layout() {
  if (!inner) return;
  RECT r;
  GetClientRect(host, &r);
  MoveWindow(inner, 1, 1, std::max(0, static_cast<int>(r.right) - 2), std::max(0, static_cast<int>(r.bottom) - 2),
             TRUE);
  // Layout re-notes the origin because resizing the box can move character 0.
  if (!view_) NoteOrigin();
}

void SkinRichEdit::Paint(HDC dc, const RECT& client) {
  theme::Fill(dc, client, theme::kPanelBack);
  theme::Frame(dc, client, focused_ ? theme::kFieldFocus : theme::kFieldBorder);
}


std::wstring SkinRichEdit::Text() {
  if (view_) return view_->Text();
  std::wstring text = BoxText();
  // Text not yet written to the box is added from pendingAt_ on, so callers see the full text.
  if (!pending_.empty()) text.append(pending_, pendingAt_, std::wstring::npos);
  return text;
}

std::wstring SkinRichEdit::BoxText() {
  // Codepage 1200 is UTF-16. GTL_USECRLF makes the length count each paragraph end as CR LF,
  // matching GT_USECRLF below.
  GETTEXTLENGTHEX len = {GTL_USECRLF | GTL_PRECISE | GTL_NUMCHARS, 1200};
  LRESULT n = Native(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&len), 0);
  if (n <= 0) return std::wstring();
  // One extra character leaves room for the terminator the box writes; the string is then cut to
  // the count actually copied.
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  GETTEXTEX get = {};
  get.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  get.flags = GT_USECRLF;
  get.codepage = 1200;
  LRESULT got = Native(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(&text[0]));
  text.resize(static_cast<size_t>(std::max<LRESULT>(0, got)));
  return text;
}

CHARFORMAT2W SkinRichEdit::ResetFormat() {
  CHARFORMAT2W reset = {};
  reset.cbSize = sizeof reset;
  Native(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&reset));
  // The returned format always carries a background colour, automatic when the default has none,
  // so applying it also clears backgrounds.
  if (!(reset.dwMask & CFM_BACKCOLOR)) reset.dwEffects |= CFE_AUTOBACKCOLOR;
  reset.dwMask |= CFM_BACKCOLOR;
  return reset;
}


POINT SkinRichEdit::ScrollPos() {
  // EM_GETSCROLLPOS scales to 16 bits once the text is taller than 65,535
  // pixels, while EM_SETSCROLLPOS takes pixels: read it off the first character.
  POINTL origin = {};
  Native(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&origin), 0);
  // If character 0 was first noted at y=1 and is now at y=-99,999, the scroll position is 100,000;
  // negative results become 0.
  return POINT{std::max<LONG>(0, unscrolledOrigin_.x - origin.x), std::max<LONG>(0, unscrolledOrigin_.y - origin.y)};
}

void SkinRichEdit::RaiseChanged() {
  // Killing the timer first stops a pending delayed change from raising a second event.
  KillTimer(host, kChangedTimer);
  Raise(SKIN_EVENT_CHANGED);
}

void SkinRichEdit::RedrawOn() {
  Native(WM_SETREDRAW, TRUE, 0);
  // Wine moves no scroll bar while drawing is off, and afterwards only when
  // the view scrolls: a scroll there and back puts the thumb where the view is.
  POINT at = ScrollPos();
  // At y=0 the nudge goes to 1; at y=40 it goes to 39, so the position always differs from where
  // it is.
  POINT nudge = {at.x, at.y > 0 ? at.y - 1 : at.y + 1};
  Native(EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&nudge));
  Native(EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&at));
  InvalidateRect(inner, nullptr, TRUE);
}


bool SkinRichEdit::Set(int number, intptr_t value) {
  if (!inner) return Control::Set(number, value);
  // With a view in place, every property goes to ViewSet.
  if (view_) return ViewSet(number, value);
  // Properties that do not address the text the same way finish any deferred write before they are
  // applied.
  if (number != SKIN_PROP_RICH_TEXT && number != SKIN_PROP_DEFAULT_FORMAT && number != SKIN_PROP_LINE_WRAP &&
      number != SKIN_PROP_READ_ONLY) {
    WriteMore(true);
  }
  if (number != SKIN_PROP_RICH_TEXT) Flush();
  switch (number) {
    case SKIN_PROP_RICH_TEXT:
      SetText(Wide(reinterpret_cast<const char*>(value)));
      return true;
    case SKIN_PROP_DEFAULT_FORMAT: {
      if (!value) return true;
      CHARFORMAT2W cf;
      // The caller passes a CHARFORMAT2W; the copy's cbSize is forced so the box reads every
      // field.
      std::memcpy(&cf, reinterpret_cast<const void*>(value), sizeof cf);
      cf.cbSize = sizeof cf;
      NoEvents quiet(this);
      Native(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
      // defaultFormat_ is read back so it holds what the box accepted rather than what was asked
      // for.
      Native(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&defaultFormat_));
      defaultFormat_.cbSize = sizeof defaultFormat_;
      // Text that has no stretch formats of its own follows the new default.
      if (!formatted_) Native(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
      // The text's format is no longer the one a text write gives.
      uniform_ = false;
      return true;
    }
    case SKIN_PROP_TYPED_TEXT:
      ReplaceAllAsEdit(Wide(reinterpret_cast<const char*>(value)));
      return true;
    case SKIN_PROP_READ_ONLY:
      readOnly_ = value != 0;
      Native(EM_SETREADONLY, readOnly_ ? TRUE : FALSE, 0);
      return true;
    case SKIN_PROP_LINE_WRAP: {
      // Clearing shownValid_ discards shown state that a wrap change makes stale.
      wrap_ = value != 0;
      shownValid_ = false;
      NoEvents quiet(this);
      Native(EM_SETTARGETDEVICE, 0, wrap_ ? 0 : 1);
      return true;
    }
  }
  return Control::Set(number, value);
}

bool SkinRichEdit::Get(int number, intptr_t* value) {
  if (!inner) return Control::Get(number, value);
  if (view_) return ViewGet(number, value);
  // Batched work is applied first so reads see the box as if nothing were deferred.
  Flush();
  switch (number) {
    case SKIN_PROP_RICH_TEXT:
      *value = reinterpret_cast<intptr_t>(HandOut(Text()));
      return true;
    case SKIN_PROP_DEFAULT_FORMAT:
      defaultFormat_.cbSize = sizeof defaultFormat_;
      Native(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&defaultFormat_));
      *value = reinterpret_cast<intptr_t>(&defaultFormat_);
      return true;
    case SKIN_PROP_LINE_WRAP:
      *value = wrap_ ? 1 : 0;
      return true;
    case SKIN_PROP_READ_ONLY:
      *value = readOnly_ ? 1 : 0;
      return true;
  }
  return Control::Get(number, value);
}

CHARRANGE SkinRichEdit::Selection() {
  if (view_) return CHARRANGE{view_->SelectionStart(), view_->SelectionEnd()};
  // While batching, the selection lives in selection_ and the box's own is stale.
  if (batch_) return selection_;
  CHARRANGE r = {0, 0};
  if (inner) Native(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
  return r;
}

int SkinRichEdit::Caret() { return Selection().cpMin; }

int SkinRichEdit::SelectionLength() {
  CHARRANGE r = Selection();
  return r.cpMax - r.cpMin;
}

void SkinRichEdit::SetCaret(int pos) {
  if (!inner) return;
  if (view_) return view_->Select(pos, pos);
  // An explicit caret move replaces any caret position waiting in caretWanted_.
  caretWanted_ = -1;
  if (pos > TextLength()) WriteMore(true);
  Quiet();
  // caretMoved_ makes kEndQuiet scroll the box to the caret.
  caretMoved_ = true;
  // How the box clamps a place beyond the end is its own affair: ask it.
  if (Batching() && pos <= batchLength_) {
    // Within the batched text, the move is recorded without touching the box; negative positions
    // become 0.
    selection_ = CHARRANGE{std::max(0, pos), std::max(0, pos)};
    return;
  }
  Flush();
  NoEvents quiet(this);
  CHARRANGE r = {std::max(0, pos), std::max(0, pos)};
  Native(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
}

void SkinRichEdit::SetSelectionLength(int length) {
  if (!inner) return;
  if (view_) return view_->Select(view_->SelectionStart(), view_->SelectionStart() + std::max(0, length));
  // The new end is caret plus length, and negative lengths become 0.
  if (Caret() + length > TextLength()) WriteMore(true);
  Quiet();
  caretMoved_ = true;
  if (Batching() && selection_.cpMin + std::max(0, length) <= batchLength_) {
    selection_.cpMax = selection_.cpMin + std::max(0, length);
    return;
  }
  Flush();
  NoEvents quiet(this);
  int caret = Caret();
  CHARRANGE r = {caret, caret + std::max(0, length)};
  Native(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
}

void SkinRichEdit::SetSelectionFormat(const void* charFormat2W) {
  // The view draws highlights only.
  if (!inner || !charFormat2W || view_) return;
  WriteMore(true);
  Quiet();
  CHARFORMAT2W cf;
  std::memcpy(&cf, charFormat2W, sizeof cf);
  cf.cbSize = sizeof cf;
  // formatted_ stops later default-format changes from restyling all text.
  formatted_ = true;
  // A format of the empty selection is the style of what is typed next: the box keeps that itself.
  if (Batching() && selection_.cpMax > selection_.cpMin) {
    // Equal formats share one entry in formats_, and each run refers to it by index.
    size_t f = 0;
    while (f < formats_.size() && !SameFormat(formats_[f], cf)) ++f;
    if (f == formats_.size()) formats_.push_back(cf);
    runs_.push_back(Run{selection_.cpMin, selection_.cpMax, f});
    return;
  }
  Flush();
  uniform_ = false;
  NoEvents quiet(this);
  // UndoPause keeps the format change from being recorded as an undo step.
  UndoPause undo(this);
  Native(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}

void SkinRichEdit::EnsureVisible(int pos) {
  if (!inner) return;
  if (view_) return view_->EnsureVisible(pos);
  // Positions past the written part need the rest of the text before they can be placed.
  if (pos > TextLength()) WriteMore(true);
  Flush();
  Quiet();
  caretMoved_ = false;
  NoEvents quiet(this);
  RECT view;
  Native(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&view));
  POINTL at = {};
  Native(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), std::max(0, pos));
  const POINT scroll = ScrollPos();
  HDC dc = GetDC(inner);
  HGDIOBJ old = SelectObject(dc, theme::Font(L"", kDefaultPixels));
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(inner, dc);
  POINT target = scroll;
  // Line height is taken from the default font's metrics plus 4 pixels of slack.
  int lineHeight = tm.tmHeight + tm.tmExternalLeading + 4;
  if (at.y < view.top || at.y + lineHeight > view.bottom) {
    // The line goes a third of the way down the box.
    target.y = std::max<LONG>(0, scroll.y + at.y - view.top - (view.bottom - view.top) / 3);
  }
  // A character within 8 pixels of the right edge also counts as hidden; the target puts it a
  // quarter of the way in.
  if (at.x < view.left || at.x + 8 > view.right) {
    target.x = std::max<LONG>(0, scroll.x + at.x - view.left - (view.right - view.left) / 4);
  }
  if (target.x != scroll.x || target.y != scroll.y) {
    Native(EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&target));
  }
}


int SkinRichEdit::TextLength() {
  if (view_) return view_->Length();
  // Without GTL_USECRLF, each paragraph end counts as one character, matching the character
  // positions used by selection calls.
  GETTEXTLENGTHEX len = {GTL_PRECISE | GTL_NUMCHARS, 1200};
  return static_cast<int>(Native(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&len), 0));
}


LRESULT SkinRichEdit::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      if (wp == kChangedTimer) {
        RaiseChanged();
        return 0;
      }
      if (wp == kDestroyTimer) {
        // Old boxes are destroyed one per tick; when none remain, the timer stops and the old
        // views are released.
        if (!oldBoxes_.empty()) {
          DestroyWindow(oldBoxes_.back());
          oldBoxes_.pop_back();
        }
        if (oldBoxes_.empty()) {
          KillTimer(host, kDestroyTimer);
          oldViews_.clear();
        }
        return 0;
      }
      if (wp != kWriteTimer) break;
      // These ticks call WriteMore(false), unlike the WriteMore(true) calls made before whole-text
      // operations.
      WriteMore(false);
      return 0;
    case kEndQuiet:
      // kEndQuiet ends quiet mode: it applies batched work, shows the selection again and turns
      // redraw back on.
      Flush();
      if (quiet_ && inner) {
        quiet_ = false;
        Native(EM_HIDESELECTION, FALSE, 0);
        // The view follows the last caret move, as it would have one move at a time.
        if (caretMoved_) Native(EM_SCROLLCARET, 0, 0);
        caretMoved_ = false;
        RedrawOn();
      }
      return 0;
    case kViewUndoBeyond:
      UndoStep(wp != 0);
      return 0;
    case WM_COMMAND:
      if (view_ && reinterpret_cast<HWND>(lp) == inner && HIWORD(wp) == EN_CHANGE) {
        uniform_ = false;
        redoSteps_.clear();
        // The handler reads the whole text back, a tenth of a second at 10 MB:
        // the edit shows at once, and one change is raised once typing pauses
        // (a pause longer than the gaps between the keys so far).
        UpdateWindow(inner);
        const DWORD now = GetTickCount(), gap = now - lastViewEdit_;
        lastViewEdit_ = now;
        // A 200 ms gap since the last key gives a 300 ms pause, clamped to the least and most
        // bounds. A gap at or above the most gives the least pause. Unsigned tick subtraction
        // stays right when GetTickCount wraps.
        const UINT pause = gap < kViewChangeMost ? std::clamp<UINT>(gap * 3 / 2, kViewChangeLeast, kViewChangeMost)
                                                 : kViewChangeLeast;
        SetTimer(host, kChangedTimer, pause, nullptr);
        return 0;
      }
      if (reinterpret_cast<HWND>(lp) == inner && HIWORD(wp) == EN_CHANGE) {
        // Changes made while the program writes the text raise no event here.
        if (programWrites_ == 0) {
          uniform_ = false;
          redoSteps_.clear();
          EditDone();
          // The handler reads the whole text back (tens of ms for 1 MB): show the edit first.
          if (!quiet_) UpdateWindow(inner);
          MSG next;
          // Timer messages are made only when the queue is empty, so a zero-time timer fires after
          // the waiting keys.
          if (TextLength() > static_cast<int>(kWriteChunk) &&
              PeekMessageW(&next, nullptr, WM_KEYDOWN, WM_CHAR, PM_NOREMOVE | PM_NOYIELD)) {
            // Keys come faster than that: one event once those waiting are typed.
            SetTimer(host, kChangedTimer, 0, nullptr);
          } else {
            RaiseChanged();
          }
        }
        return 0;
      }
      break;
  }
  return Control::OnMessage(msg, wp, lp);
}

namespace {

// Messages from outside that address the whole text: its reads, writes and
// positions, and Ctrl+End. Input (typing, clicks, scrolling) works on the
// part of a long text written so far as it would on the whole.
bool NeedsWholeText(UINT msg, WPARAM wp) {
  // Of key presses, only Ctrl+End needs the whole text, because it jumps to the real end.
  if (msg == WM_KEYDOWN) return wp == VK_END && GetKeyState(VK_CONTROL) < 0;
  // Edit messages run from EM_GETSEL to 0x00FF, and rich edit messages lie between WM_USER and
  // WM_APP.
  const bool editMessage = msg >= EM_GETSEL && msg <= 0x00FF;
  const bool richEditMessage = msg >= WM_USER && msg < WM_APP;
  return editMessage || richEditMessage || msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH || msg == WM_SETTEXT;
}

// Messages from outside that change neither the text nor its formats.
bool LeavesFormats(UINT msg) {
  // Any message not listed counts as a possible change to text or formats.
  switch (msg) {
    case WM_PAINT: case WM_NCPAINT: case WM_ERASEBKGND: case WM_PRINTCLIENT: case WM_TIMER:
    case WM_SETFOCUS: case WM_KILLFOCUS: case WM_SETCURSOR: case WM_NCHITTEST: case WM_GETDLGCODE:
    case WM_MOUSEMOVE: case WM_NCMOUSEMOVE: case WM_MOUSELEAVE: case WM_MOUSEWHEEL:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
    case WM_CONTEXTMENU: case WM_VSCROLL: case WM_HSCROLL: case WM_CAPTURECHANGED:
    case WM_WINDOWPOSCHANGING: case WM_WINDOWPOSCHANGED: case WM_MOVE: case WM_SIZE: case WM_NCCALCSIZE:
    case WM_SHOWWINDOW: case WM_STYLECHANGING: case WM_STYLECHANGED: case WM_DESTROY: case WM_GETTEXT: case WM_GETTEXTLENGTH: case WM_GETOBJECT:
    case EM_GETCHARFORMAT: case EM_GETPARAFORMAT: case EM_EXGETSEL: case EM_GETSEL: case EM_EXSETSEL:
    case EM_SETSEL: case EM_GETSELTEXT: case EM_GETTEXTEX: case EM_GETTEXTLENGTHEX: case EM_GETTEXTRANGE:
    case EM_GETLINECOUNT: case EM_GETFIRSTVISIBLELINE: case EM_POSFROMCHAR: case EM_CHARFROMPOS:
    case EM_LINEINDEX: case EM_LINEFROMCHAR: case EM_EXLINEFROMCHAR: case EM_LINELENGTH:
    case EM_GETEVENTMASK: case EM_GETOPTIONS: case EM_GETRECT: case EM_GETSCROLLPOS: case EM_SETSCROLLPOS:
    case EM_SCROLLCARET: case EM_CANUNDO: case EM_CANPASTE: case EM_GETMODIFY:
      return true;
  }
  return false;
}

}  // namespace

bool SkinRichEdit::OnInnerMessage(UINT msg, WPARAM wp, LPARAM, LRESULT* result) {
  if (!view_) {
    // Whatever reaches the box from outside sees it as if nothing had been
    // deferred; drawing shows what is written so far.
    if (NeedsWholeText(msg, wp)) WriteMore(true);
    if (msg == WM_CHAR || msg == WM_KEYDOWN || msg == WM_LBUTTONDOWN) caretWanted_ = -1;
    Flush();
    // A message that LargeEditMessage answers never reaches the box.
    if (LargeEditMessage(msg, wp, result)) return true;
    if (!LeavesFormats(msg)) {
      uniform_ = false;
      // After any message that may change text or formats, the uniform flag is cleared and, if
      // highlights are shown, the edit is noted.
      if (highlighted_) NoteEdit();
    }
  }
  switch (msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
      // Highlights are brought up to date before the box paints, and returning false lets the box
      // paint.
      if (!view_) ShowHighlights();
      return false;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      focused_ = msg == WM_SETFOCUS;
      // The host repaints so that Paint switches the frame colour.
      InvalidateRect(host, nullptr, FALSE);
      return false;
    case WM_KEYDOWN:
      if (wp != VK_ESCAPE) return false;
      *result = 0;
      Raise(SKIN_EVENT_ESCAPE);
      return true;
    case WM_CHAR:
      // The Escape character is swallowed so the box does not act on it a second time.
      if (wp != VK_ESCAPE) return false;
      *result = 0;
      return true;
    case WM_RBUTTONDOWN:
      // Right-button down focuses the box, and the box never sees the click.
      SetFocus(inner);
      *result = 0;
      return true;
    case WM_RBUTTONUP:
      Raise(SKIN_EVENT_RIGHT_CLICK);
      *result = 0;
      return true;
    case WM_CONTEXTMENU:
      *result = 0;
      return true;
  }
  return false;
}

}  // namespace skinkit
