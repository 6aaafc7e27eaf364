// Whole-text writes of the rich-text box: a long text goes into an empty box
// a part at a time between the window's other work, reads answering from the
// rest meanwhile (see skin_rich_edit.h for why).
#include <algorithm>
#include <cstring>

#include "toolkit/win32/rich_edit_shared.h"
#include "toolkit/win32/skin_rich_edit.h"

namespace skinkit {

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
  if (WantsView(text)) return ShowInView(text, 0, false);
  if (view_) {
    const bool hadFocus = GetFocus() == inner;
    LeaveView();
    MakeBox();
    Layout();
    if (hadFocus && inner) SetFocus(inner);
  }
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

}  // namespace skinkit
