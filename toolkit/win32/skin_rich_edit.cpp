#include "toolkit/win32/skin_rich_edit.h"

#include <richole.h>
#include <tom.h>

#include <algorithm>
#include <cstring>

#include "toolkit/win32/text.h"
#include "toolkit/win32/theme.h"

namespace skinkit {

namespace {

constexpr UINT kEndQuiet = WM_APP + 1;
// A long text goes into an empty box this many characters at a time, between
// the window's other work: Wine lays out 32 KB in about 0.1 s, 1 MB in three.
constexpr size_t kWriteChunk = 32768;
// A part ends at a line break when one is this near, so that End, typing at
// the end of the part's last line and the like act as on the whole text.
constexpr size_t kLineSearch = 4096;
constexpr int kDefaultPixels = 12;
const wchar_t* richEditClass = nullptr;

int PixelsToTwips(int pixels) {
  HDC dc = GetDC(nullptr);
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return MulDiv(pixels, 1440, dpi > 0 ? dpi : 96);
}

// Switches the box's notifications off for one program operation.
class NoEvents {
 public:
  explicit NoEvents(Control* box) : box_(box), mask_(box->Native(EM_SETEVENTMASK, 0, 0)) {}
  ~NoEvents() { box_->Native(EM_SETEVENTMASK, 0, mask_); }

 private:
  Control* box_;
  LRESULT mask_;
};

// ITextDocument, spelled out so that no GUID library is needed.
const IID kTextDocument = {0x8CC497C0, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};

ITextDocument* TextDocument(Control* box) {
  IRichEditOle* ole = nullptr;
  if (!box->Native(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) || !ole) return nullptr;
  ITextDocument* doc = nullptr;
  if (FAILED(ole->QueryInterface(kTextDocument, reinterpret_cast<void**>(&doc)))) doc = nullptr;
  ole->Release();
  return doc;
}

// The box's undo history, paused while the program formats: a highlight is
// not the user's edit. Where the object model cannot pause it, nothing is done.
class UndoPause {
 public:
  explicit UndoPause(Control* box) {
    doc_ = TextDocument(box);
    if (doc_ && FAILED(doc_->Undo(tomSuspend, nullptr))) {
      doc_->Release();
      doc_ = nullptr;
    }
  }
  ~UndoPause() {
    if (!doc_) return;
    doc_->Undo(tomResume, nullptr);
    doc_->Release();
  }

 private:
  ITextDocument* doc_ = nullptr;
};

}  // namespace

bool LoadRichEdit() {
  if (richEditClass) return true;
  if (LoadLibraryW(L"Msftedit.dll")) richEditClass = L"RICHEDIT50W";
  else if (LoadLibraryW(L"Riched20.dll")) richEditClass = L"RichEdit20W";
  return richEditClass != nullptr;
}

const wchar_t* RichEditClass() { return richEditClass; }

void SkinRichEdit::OnCreated() {
  if (!RichEditClass()) return;
  defaultFormat_.cbSize = sizeof defaultFormat_;
  defaultFormat_.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_CHARSET;
  defaultFormat_.yHeight = PixelsToTwips(kDefaultPixels);
  defaultFormat_.bCharSet = DEFAULT_CHARSET;
  wcscpy(defaultFormat_.szFaceName, theme::kDefaultFace);
  MakeBox();
}

void SkinRichEdit::MakeBox() {
  MakeInner(RichEditClass(), WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
                                 ES_NOHIDESEL | ES_WANTRETURN);
  if (!inner) return;
  Native(EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  Native(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(6, 6));
  Native(EM_SETTARGETDEVICE, 0, wrap_ ? 0 : 1);
  Native(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&defaultFormat_));
  Native(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&defaultFormat_));
  Native(EM_SETEVENTMASK, 0, ENM_CHANGE);
  if (readOnly_) Native(EM_SETREADONLY, TRUE, 0);
}

void SkinRichEdit::NoteOrigin() {
  // Only at the top left, where the scaled reading is exact too.
  POINT scaled = {};
  Native(EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scaled));
  if (scaled.x == 0 && scaled.y == 0) Native(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&unscrolledOrigin_), 0);
}

void SkinRichEdit::Layout() {
  if (!inner) return;
  RECT r;
  GetClientRect(host, &r);
  MoveWindow(inner, 1, 1, std::max(0, static_cast<int>(r.right) - 2), std::max(0, static_cast<int>(r.bottom) - 2),
             TRUE);
  NoteOrigin();
}

void SkinRichEdit::Paint(HDC dc, const RECT& client) {
  theme::Fill(dc, client, theme::kPanelBack);
  theme::Frame(dc, client, focused_ ? theme::kFieldFocus : theme::kFieldBorder);
}

void SkinRichEdit::Quiet() {
  if (quiet_ || !inner) return;
  quiet_ = true;
  // Each selection change would otherwise repaint the old and new selections.
  // The scrolling options stay: Wine lays the whole text out again when one
  // is turned off (1.7 s for 1 MB).
  Native(WM_SETREDRAW, FALSE, 0);
  Native(EM_HIDESELECTION, TRUE, 0);
  PostMessageW(host, kEndQuiet, 0, 0);
}

std::wstring SkinRichEdit::Text() {
  std::wstring text = BoxText();
  if (!pending_.empty()) text.append(pending_, pendingAt_, std::wstring::npos);
  return text;
}

std::wstring SkinRichEdit::BoxText() {
  GETTEXTLENGTHEX len = {GTL_USECRLF | GTL_PRECISE | GTL_NUMCHARS, 1200};
  LRESULT n = Native(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&len), 0);
  if (n <= 0) return std::wstring();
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
  if (!(reset.dwMask & CFM_BACKCOLOR)) reset.dwEffects |= CFE_AUTOBACKCOLOR;
  reset.dwMask |= CFM_BACKCOLOR;
  return reset;
}

namespace {

// Text that the box hands back exactly as written: line breaks only as CR LF
// and no control character but the tab.
bool ComesBackAsWritten(const std::wstring& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
      ++i;
    } else if ((c < 0x20 && c != L'\t') || c == 0x2028 || c == 0x2029 || c == 0xFFFC) {
      return false;
    }
  }
  return true;
}

}  // namespace

void SkinRichEdit::ForgetFormats() {
  batch_ = false;
  runs_.clear();
  formats_.clear();
  stretches_.clear();
  placed_.clear();
  shownValid_ = false;
  highlighted_ = false;
  editNoted_ = false;
}

void SkinRichEdit::SetText(const std::wstring& text) {
  // The same text again over unformatted text changes nothing but the
  // selection; Wine takes half a second to lay out 200 KB anew.
  const bool sameText = uniform_ && text == Text();
  if (!sameText && TextLength() > static_cast<int>(kWriteChunk)) {
    // Wine takes minutes to empty a long text: a new box instead.
    SwapIn(text, 0, false);
    return;
  }
  undoSteps_.clear();
  redoSteps_.clear();
  // The new text resets every format and the selection: nothing recorded is left to put in.
  ForgetFormats();
  ++programWrites_;
  {
    NoEvents quiet(this);
    if (!sameText) {
      pending_.clear();
      pendingAt_ = 0;
      CHARFORMAT2W reset = ResetFormat();
      if (TextLength() == 0) {
        WriteIntoEmptyBox(text);
      } else {
        SETTEXTEX set = {ST_DEFAULT, 1200};
        Native(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&set), reinterpret_cast<LPARAM>(text.c_str()));
        // New text takes the default format everywhere: no stretch keeps a highlight.
        Native(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&reset));
      }
    }
    CHARRANGE start = {0, 0};
    Native(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&start));
  }
  formatted_ = false;
  uniform_ = true;
  --programWrites_;
  RaiseChanged();
}

void SkinRichEdit::WriteIntoEmptyBox(const std::wstring& text) {
  NoteOrigin();
  // Text written into an empty box takes its format: one layout, not two.
  CHARFORMAT2W reset = ResetFormat();
  Native(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&reset));
  if (text.size() > kWriteChunk && ComesBackAsWritten(text)) {
    // Reads answer from the box and pending_ meanwhile; anything that needs
    // the whole text in the box writes the rest at once.
    pending_ = text;
    pendingAt_ = 0;
    WriteMore(false);
    if (!pending_.empty()) SetTimer(host, kWriteTimer, 0, nullptr);
    // The format above is an undo step of its own; the parts are none.
    Native(EM_EMPTYUNDOBUFFER, 0, 0);
  } else {
    SETTEXTEX set = {ST_DEFAULT, 1200};
    Native(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&set), reinterpret_cast<LPARAM>(text.c_str()));
  }
}

// The next part of a long text, or all of the rest, appended at the end; the
// selection and the view stay.
void SkinRichEdit::WriteMore(bool all) {
  if (pending_.empty() || !inner) return;
  size_t end = all ? pending_.size() : std::min(pending_.size(), pendingAt_ + kWriteChunk);
  if (end < pending_.size()) {
    size_t lineEnd = pending_.find(L'\n', end - 1);
    if (lineEnd != std::wstring::npos && lineEnd - end < kLineSearch) end = lineEnd + 1;
  }
  // Never between the CR and the LF of a break, nor inside a surrogate pair.
  if (end < pending_.size() && (pending_[end - 1] == L'\r' || IS_HIGH_SURROGATE(pending_[end - 1]))) ++end;
  ++programWrites_;
  {
    NoEvents quiet(this);
    CHARRANGE kept = {0, 0};
    Native(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&kept));
    const POINT scroll = ScrollPos();
    const bool drawing = !quiet_ && !formattingRedrawOff_;
    // Wine scrolls to the appended text while it lays it out.
    if (drawing) Native(WM_SETREDRAW, FALSE, 0);
    int length = TextLength();
    Select(CHARRANGE{length, length});
    // Appended text would take the format of the character before it, maybe a highlight.
    CHARFORMAT2W reset = ResetFormat();
    Native(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&reset));
    {
      // Not the user's edit, and what the user did meanwhile stays undoable.
      UndoPause undo(this);
      SETTEXTEX set = {ST_SELECTION | ST_KEEPUNDO, 1200};
      std::wstring part = pending_.substr(pendingAt_, end - pendingAt_);
      Native(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&set), reinterpret_cast<LPARAM>(part.c_str()));
    }
    // A selection that reached the end of what was written reaches the end
    // of the text: it grows with it (select-all while the text goes in).
    if (kept.cpMax > kept.cpMin && kept.cpMax >= length) kept.cpMax = -1;
    Select(kept);
    Native(EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
    if (drawing) RedrawOn();
  }
  --programWrites_;
  pendingAt_ = end;
  if (pendingAt_ >= pending_.size()) {
    pending_.clear();
    pending_.shrink_to_fit();
    pendingAt_ = 0;
    KillTimer(host, kWriteTimer);
  }
  if (caretWanted_ >= 0 && (pending_.empty() || caretWanted_ <= TextLength())) {
    NoEvents quiet(this);
    Select(CHARRANGE{caretWanted_, caretWanted_});
    Native(EM_SCROLLCARET, 0, 0);
    caretWanted_ = -1;
  }
}

POINT SkinRichEdit::ScrollPos() {
  // EM_GETSCROLLPOS scales to 16 bits once the text is taller than 65,535
  // pixels, while EM_SETSCROLLPOS takes pixels: read it off the first character.
  POINTL origin = {};
  Native(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&origin), 0);
  return POINT{std::max<LONG>(0, unscrolledOrigin_.x - origin.x), std::max<LONG>(0, unscrolledOrigin_.y - origin.y)};
}

void SkinRichEdit::RaiseChanged() {
  KillTimer(host, kChangedTimer);
  Raise(SKIN_EVENT_CHANGED);
}

void SkinRichEdit::RedrawOn() {
  Native(WM_SETREDRAW, TRUE, 0);
  // Wine moves no scroll bar while drawing is off, and afterwards only when
  // the view scrolls: a scroll there and back puts the thumb where the view is.
  POINT at = ScrollPos();
  POINT nudge = {at.x, at.y > 0 ? at.y - 1 : at.y + 1};
  Native(EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&nudge));
  Native(EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&at));
  InvalidateRect(inner, nullptr, TRUE);
}

bool SkinRichEdit::Batching() {
  if (batch_) return true;
  if (!uniform_ || !inner) return false;
  GETTEXTLENGTHEX len = {GTL_PRECISE | GTL_NUMCHARS, 1200};
  batchLength_ = static_cast<int>(Native(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&len), 0));
  selection_ = Selection();
  batch_ = true;
  return true;
}

void SkinRichEdit::Select(const CHARRANGE& r) {
  CHARRANGE copy = r;
  Native(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&copy));
}

namespace {

bool SameFormat(const CHARFORMAT2W& a, const CHARFORMAT2W& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The object model puts in only a highlight's background; every other
// attribute the format sets must already be the text's own.
bool OnlyBackground(const CHARFORMAT2W& f, const CHARFORMAT2W& base) {
  const DWORD known = CFM_BACKCOLOR | CFM_COLOR | CFM_FACE | CFM_SIZE;
  if (f.dwMask & ~known) return false;
  if (!(f.dwMask & CFM_BACKCOLOR) || (f.dwEffects & CFE_AUTOBACKCOLOR)) return false;
  if (f.dwMask & CFM_COLOR) {
    if ((f.dwEffects & CFE_AUTOCOLOR) != (base.dwEffects & CFE_AUTOCOLOR)) return false;
    if (!(f.dwEffects & CFE_AUTOCOLOR) && f.crTextColor != base.crTextColor) return false;
  }
  if ((f.dwMask & CFM_FACE) && wcsncmp(f.szFaceName, base.szFaceName, LF_FACESIZE) != 0) return false;
  if ((f.dwMask & CFM_SIZE) && f.yHeight != base.yHeight) return false;
  return true;
}

// One text range of the box's object model and its font, to format stretches
// without moving the selection.
class RangeFont {
 public:
  explicit RangeFont(Control* box) {
    ITextDocument* doc = TextDocument(box);
    if (!doc) return;
    if (FAILED(doc->Range(0, 0, &range_))) range_ = nullptr;
    doc->Release();
    if (range_ && FAILED(range_->GetFont(&font_))) font_ = nullptr;
  }
  ~RangeFont() {
    if (font_) font_->Release();
    if (range_) range_->Release();
  }
  bool ok() const { return font_ != nullptr; }
  bool SetBack(long start, long end, long colour) {
    return SUCCEEDED(range_->SetRange(start, end)) && SUCCEEDED(font_->SetBackColor(colour));
  }

 private:
  ITextRange* range_ = nullptr;
  ITextFont* font_ = nullptr;
};

}  // namespace

// Backgrounds put in through a text range of the box's object model: Wine
// applies those without moving the selection, scrolling or measuring, and
// lays the text out once afterwards. False (nothing done) when a format sets
// more than the background or the object model is missing.
bool SkinRichEdit::RangeRuns() {
  CHARFORMAT2W base = ResetFormat();
  for (const CHARFORMAT2W& f : formats_) {
    if (!OnlyBackground(f, base)) return false;
  }
  RangeFont range(this);
  if (!range.ok()) return false;
  for (const Run& r : runs_) {
    if (!range.SetBack(r.start, r.end, static_cast<long>(formats_[r.format].crBackColor))) return false;
  }
  return true;
}

void SkinRichEdit::ReplayRuns() {
  for (const Run& r : runs_) {
    Select(CHARRANGE{r.start, r.end});
    CHARFORMAT2W cf = formats_[r.format];
    Native(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  }
}

void SkinRichEdit::Flush() {
  if (!batch_) return;
  batch_ = false;
  NoEvents quiet(this);
  if (!runs_.empty()) {
    UndoPause undo(this);
    // A failure part-way leaves some stretches done; doing them again is harmless.
    if (!RangeRuns()) ReplayRuns();
    runs_.clear();
    formats_.clear();
    uniform_ = false;
  }
  Select(selection_);
}

bool SkinRichEdit::Set(int number, intptr_t value) {
  if (!inner) return Control::Set(number, value);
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
      std::memcpy(&cf, reinterpret_cast<const void*>(value), sizeof cf);
      cf.cbSize = sizeof cf;
      NoEvents quiet(this);
      Native(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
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
  caretWanted_ = -1;
  if (pos > TextLength()) WriteMore(true);
  Quiet();
  caretMoved_ = true;
  // How the box clamps a place beyond the end is its own affair: ask it.
  if (Batching() && pos <= batchLength_) {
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
  if (!inner || !charFormat2W) return;
  WriteMore(true);
  Quiet();
  CHARFORMAT2W cf;
  std::memcpy(&cf, charFormat2W, sizeof cf);
  cf.cbSize = sizeof cf;
  formatted_ = true;
  // A format of the empty selection is the style of what is typed next: the box keeps that itself.
  if (Batching() && selection_.cpMax > selection_.cpMin) {
    size_t f = 0;
    while (f < formats_.size() && !SameFormat(formats_[f], cf)) ++f;
    if (f == formats_.size()) formats_.push_back(cf);
    runs_.push_back(Run{selection_.cpMin, selection_.cpMax, f});
    return;
  }
  Flush();
  uniform_ = false;
  NoEvents quiet(this);
  UndoPause undo(this);
  Native(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}

void SkinRichEdit::EnsureVisible(int pos) {
  if (!inner) return;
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
  int lineHeight = tm.tmHeight + tm.tmExternalLeading + 4;
  if (at.y < view.top || at.y + lineHeight > view.bottom) {
    // The line goes a third of the way down the box.
    target.y = std::max<LONG>(0, scroll.y + at.y - view.top - (view.bottom - view.top) / 3);
  }
  if (at.x < view.left || at.x + 8 > view.right) {
    target.x = std::max<LONG>(0, scroll.x + at.x - view.left - (view.right - view.left) / 4);
  }
  if (target.x != scroll.x || target.y != scroll.y) {
    Native(EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&target));
  }
}

namespace {

// A view's worth of long-line text either side of what shows.
constexpr int kLongLineSpan = 4096;
// More than this between the first and the last line wanted: the lines are long, cut each.
constexpr int kMostWholeLines = 65536;

}  // namespace

int SkinRichEdit::TextLength() {
  GETTEXTLENGTHEX len = {GTL_PRECISE | GTL_NUMCHARS, 1200};
  return static_cast<int>(Native(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&len), 0));
}

// The stretches of text that show, and a page above and below: whole lines,
// or around the columns in view where lines are long.
std::vector<SkinRichEdit::Span> SkinRichEdit::WantedSpans() {
  std::vector<Span> wanted;
  RECT view;
  Native(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&view));
  const int length = TextLength();
  const int lines = static_cast<int>(Native(EM_GETLINECOUNT, 0, 0));
  if (length <= 0 || lines <= 0 || view.bottom <= view.top) return wanted;
  const int first = static_cast<int>(Native(EM_GETFIRSTVISIBLELINE, 0, 0));
  POINTL bottomLeft = {view.left, view.bottom - 1};
  const int bottomChar = static_cast<int>(Native(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&bottomLeft)));
  const int last = std::max(first, static_cast<int>(Native(EM_EXLINEFROMCHAR, 0, bottomChar)));
  const int page = last - first + 1;
  const int top = std::max(0, first - page), bottom = std::min(lines - 1, last + page);
  auto lineStart = [&](int line) {
    return line >= lines ? length : static_cast<int>(Native(EM_LINEINDEX, line, 0));
  };
  const int from = lineStart(top), to = std::min(length, lineStart(bottom + 1) + 1);
  if (to - from <= kMostWholeLines) {
    wanted.push_back(Span{from, to});
    return wanted;
  }
  // Long lines: the columns in view on each line that shows; lines above and
  // below keep the columns of the first long line in view.
  int column = 0;
  bool columnKnown = false;
  for (int line = top; line <= bottom; ++line) {
    const int start = lineStart(line), end = std::min(length, lineStart(line + 1) + 1);
    if (end - start <= 2 * kLongLineSpan) {
      wanted.push_back(Span{start, end});
      continue;
    }
    int left = start + column, right = start + column;
    if (line >= first && line <= last) {
      POINTL at = {};
      Native(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), start);
      POINTL l = {view.left, std::max<LONG>(view.top, at.y) + 1}, r = {view.right - 1, l.y};
      left = static_cast<int>(Native(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&l)));
      right = static_cast<int>(Native(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&r)));
      if (!columnKnown) {
        column = std::max(0, left - start);
        columnKnown = true;
      }
    }
    wanted.push_back(Span{std::max(start, left - kLongLineSpan), std::min(end, right + kLongLineSpan)});
  }
  return wanted;
}

// Formatting by the program, not the user: no events, no undo step, nothing
// drawn until the end; the selection and the view put back where a format
// had to go through the selection.
class SkinRichEdit::Formatting {
 public:
  explicit Formatting(SkinRichEdit* box)
      : box_(box), events_(box), undo_(box), range_(box), drawing_(!box->quiet_ && !box->formattingRedrawOff_) {
    if (drawing_) {
      box_->formattingRedrawOff_ = true;
      box_->Native(WM_SETREDRAW, FALSE, 0);
    }
  }
  ~Formatting() {
    if (moved_) {
      box_->Select(selection_);
      box_->Native(EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll_));
    }
    if (drawing_) {
      box_->Native(WM_SETREDRAW, TRUE, 0);
      box_->formattingRedrawOff_ = false;
      InvalidateRect(box_->inner, nullptr, FALSE);
    }
  }
  // Background only through the object model; anything else through the selection.
  void Format(int start, int end, const CHARFORMAT2W& cf, bool backOnly) {
    if (end <= start) return;
    if (backOnly && range_.ok()) {
      long colour = (cf.dwEffects & CFE_AUTOBACKCOLOR) ? static_cast<long>(tomAutoColor) : static_cast<long>(cf.crBackColor);
      if (range_.SetBack(start, end, colour)) return;
    }
    if (!moved_) {
      moved_ = true;
      box_->Native(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection_));
      scroll_ = box_->ScrollPos();
    }
    box_->Select(CHARRANGE{start, end});
    CHARFORMAT2W copy = cf;
    box_->Native(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&copy));
  }

 private:
  SkinRichEdit* box_;
  NoEvents events_;
  UndoPause undo_;
  RangeFont range_;
  bool drawing_;
  bool moved_ = false;
  CHARRANGE selection_ = {0, 0};
  POINT scroll_ = {};
};

void SkinRichEdit::AddPlaced(Span s) {
  if (s.end <= s.start) return;
  placed_.push_back(s);
  std::sort(placed_.begin(), placed_.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
  std::vector<Span> merged;
  for (const Span& p : placed_) {
    if (!merged.empty() && p.start <= merged.back().end) {
      merged.back().end = std::max(merged.back().end, p.end);
    } else {
      merged.push_back(p);
    }
  }
  placed_.swap(merged);
}

// Puts the stretches that show, or are a page away, into the box; each part
// of the text once per set of highlights.
void SkinRichEdit::ShowHighlights() {
  if (stretches_.empty() || showing_ || !inner) return;
  ShownView now = {};
  now.scroll = ScrollPos();
  Native(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&now.view));
  now.length = TextLength();
  if (shownValid_ && std::memcmp(&now, &shown_, sizeof now) == 0) return;
  showing_ = true;
  std::vector<Span> missing;
  for (Span w : WantedSpans()) {
    for (const Span& p : placed_) {
      if (p.end <= w.start || p.start >= w.end) continue;
      if (p.start > w.start) missing.push_back(Span{w.start, p.start});
      w.start = std::max(w.start, p.end);
      if (w.start >= w.end) break;
    }
    if (w.start < w.end) missing.push_back(w);
  }
  if (!missing.empty()) {
    Formatting formatting(this);
    for (const Span& m : missing) {
      // The first stretch that may reach into m: none is longer than longestStretch_.
      auto it = std::lower_bound(stretches_.begin(), stretches_.end(), m.start - longestStretch_,
                                 [](const Stretch& s, int pos) { return s.start < pos; });
      Span done = m;
      for (; it != stretches_.end() && it->start < m.end; ++it) {
        if (it->end <= m.start) continue;
        formatting.Format(it->start, it->end, highlight_[it->odd ? 0 : 1], backOnly_);
        highlighted_ = true;
        done.start = std::min(done.start, it->start);
        done.end = std::max(done.end, it->end);
      }
      AddPlaced(done);
    }
    uniform_ = false;
  }
  shown_ = now;
  shownValid_ = true;
  showing_ = false;
}

void SkinRichEdit::RemoveHighlights() {
  if (placed_.empty()) return;
  CHARFORMAT2W reset = ResetFormat();
  const int length = TextLength();
  Formatting formatting(this);
  for (const Span& p : placed_) {
    formatting.Format(std::max(0, p.start), std::min(length, p.end), reset, backOnly_);
  }
  placed_.clear();
}

void SkinRichEdit::SetHighlights(const int* starts, const int* lengths, int count, const void* oddFormat,
                                 const void* evenFormat) {
  if (!inner) return;
  // A text still being written need not wait: the stretches in view lie in
  // the part already in the box.
  Flush();
  RemoveHighlights();
  shownValid_ = false;
  stretches_.clear();
  longestStretch_ = 0;
  if (count <= 0 || !starts || !lengths) return;
  const void* given[2] = {oddFormat, evenFormat};
  CHARFORMAT2W base = ResetFormat();
  backOnly_ = true;
  for (int k = 0; k < 2; ++k) {
    highlight_[k] = CHARFORMAT2W{};
    if (given[k]) std::memcpy(&highlight_[k], given[k], sizeof highlight_[k]);
    highlight_[k].cbSize = sizeof highlight_[k];
    if (given[k] && !OnlyBackground(highlight_[k], base)) backOnly_ = false;
  }
  stretches_.reserve(static_cast<size_t>(count));
  bool ordered = true;
  for (int i = 0; i < count; ++i) {
    if (lengths[i] <= 0 || starts[i] < 0 || !given[i % 2]) continue;
    Stretch s = {starts[i], starts[i] + lengths[i], i % 2 == 0};
    if (!stretches_.empty() && s.start < stretches_.back().start) ordered = false;
    longestStretch_ = std::max(longestStretch_, lengths[i]);
    stretches_.push_back(s);
  }
  if (!ordered) {
    std::stable_sort(stretches_.begin(), stretches_.end(),
                     [](const Stretch& a, const Stretch& b) { return a.start < b.start; });
  }
  ShowHighlights();
}

// Before the user's edit: what the box held, to find afterwards where the edit went.
void SkinRichEdit::NoteEdit() {
  editLength_ = TextLength();
  Native(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&editSelection_));
  editNoted_ = true;
}

// After the user's edit: the placed highlights move with the text; the
// stretches no longer fit it and are dropped. The edited place is reset with
// the next highlights: typed text takes the format of its neighbour, and
// undone text comes back with the format it had.
void SkinRichEdit::EditDone() {
  if (!editNoted_) return;
  editNoted_ = false;
  const int length = TextLength();
  const int delta = length - editLength_;
  CHARRANGE now = {0, 0};
  Native(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&now));
  const int at = std::min<int>(editSelection_.cpMin, now.cpMin);
  for (Span& p : placed_) {
    if (p.start > at) p.start = std::max(at, p.start + delta);
    if (p.end >= at) p.end = std::max(at, p.end + delta);
  }
  shownValid_ = false;
  const int grown = std::max(0, delta);
  AddPlaced(Span{std::max(0, at - grown - 1),
                 std::min(length, std::max<int>(now.cpMax, editSelection_.cpMin + grown) + 1)});
  stretches_.clear();
}

LRESULT SkinRichEdit::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      if (wp == kChangedTimer) {
        RaiseChanged();
        return 0;
      }
      if (wp != kWriteTimer) break;
      WriteMore(false);
      return 0;
    case kDestroyOldBox:
      DestroyWindow(reinterpret_cast<HWND>(wp));
      return 0;
    case kEndQuiet:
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
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lp) == inner && HIWORD(wp) == EN_CHANGE) {
        if (programWrites_ == 0) {
          uniform_ = false;
          redoSteps_.clear();
          EditDone();
          // The handler reads the whole text back (tens of ms for 1 MB): show the edit first.
          if (!quiet_) UpdateWindow(inner);
          MSG next;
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
  if (msg == WM_KEYDOWN) return wp == VK_END && GetKeyState(VK_CONTROL) < 0;
  const bool editMessage = msg >= EM_GETSEL && msg <= 0x00FF;
  const bool richEditMessage = msg >= WM_USER && msg < WM_APP;
  return editMessage || richEditMessage || msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH || msg == WM_SETTEXT;
}

// Messages from outside that change neither the text nor its formats.
bool LeavesFormats(UINT msg) {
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
  // Whatever reaches the box from outside sees it as if nothing had been
  // deferred; drawing shows what is written so far.
  if (NeedsWholeText(msg, wp)) WriteMore(true);
  if (msg == WM_CHAR || msg == WM_KEYDOWN || msg == WM_LBUTTONDOWN) caretWanted_ = -1;
  Flush();
  if (LargeEditMessage(msg, wp, result)) return true;
  if (!LeavesFormats(msg)) {
    uniform_ = false;
    if (highlighted_) NoteEdit();
  }
  switch (msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
      ShowHighlights();
      return false;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      focused_ = msg == WM_SETFOCUS;
      InvalidateRect(host, nullptr, FALSE);
      return false;
    case WM_KEYDOWN:
      if (wp != VK_ESCAPE) return false;
      *result = 0;
      Raise(SKIN_EVENT_ESCAPE);
      return true;
    case WM_CHAR:
      if (wp != VK_ESCAPE) return false;
      *result = 0;
      return true;
    case WM_RBUTTONDOWN:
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
