// Large edits of the rich-text box: deletions, pastes and typing over many
// lines, copies of long selections and the undo of such edits, done by
// swapping the native box for a new one (see skin_rich_edit.h for why).
// Entry points: LargeEditMessage, from the box's input, and SwapIn.
#include <algorithm>

#include "toolkit/win32/clipboard.h"
#include "toolkit/win32/skin_rich_edit.h"

namespace skinkit {

namespace {

// Past either, Wine's own deletion or copy takes seconds.
constexpr int kManyLines = 1000;
constexpr int kManyPositions = 65536;
// Each step keeps a whole text.
constexpr size_t kMostUndoSteps = 8;

// The index in `text` (CR LF breaks) `count` box positions (one per break) after index `from`.
size_t IndexAfter(const std::wstring& text, size_t from, int count) {
  size_t i = from;
  for (int p = 0; p < count && i < text.size(); ++p) {
    i += (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ? 2 : 1;
  }
  return i;
}

int Positions(const std::wstring& text, size_t from = 0) {
  int n = 0;
  for (size_t i = from; i < text.size(); ++i, ++n) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
  }
  return n;
}

// Every break as CR LF, as the box hands text out.
std::wstring WithCrLf(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' || text[i] == L'\n') {
      out += L"\r\n";
      if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

int Breaks(const std::wstring& text) { return static_cast<int>(std::count(text.begin(), text.end(), L'\n')); }

}  // namespace

CHARRANGE SkinRichEdit::WholeSelection() {
  if (view_) return Selection();
  CHARRANGE r = {0, 0};
  Native(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
  const int written = TextLength();
  r.cpMin = std::min(r.cpMin, static_cast<LONG>(written));
  r.cpMax = std::min(r.cpMax, static_cast<LONG>(written));
  if (!pending_.empty() && r.cpMax == written) r.cpMax += Positions(pending_, pendingAt_);
  return r;
}

bool SkinRichEdit::IsLarge(const CHARRANGE& r) {
  if (r.cpMax - r.cpMin > kManyPositions || r.cpMax > TextLength()) return true;
  const LRESULT first = Native(EM_EXLINEFROMCHAR, 0, r.cpMin), last = Native(EM_EXLINEFROMCHAR, 0, r.cpMax);
  return last - first > kManyLines;
}

bool SkinRichEdit::ReplaceSelection(const std::wstring& with, bool force) {
  const CHARRANGE r = WholeSelection();
  const std::wstring inserted = WithCrLf(with);
  if (!force && !IsLarge(r) && Breaks(inserted) <= kManyLines) return false;
  std::wstring text = Text();
  const size_t from = IndexAfter(text, 0, r.cpMin), to = IndexAfter(text, from, r.cpMax - r.cpMin);
  std::wstring next = text.substr(0, from) + inserted + text.substr(to);
  undoSteps_.push_back(TextState{std::move(text), r.cpMin});
  if (undoSteps_.size() > kMostUndoSteps) undoSteps_.erase(undoSteps_.begin());
  redoSteps_.clear();
  SwapIn(next, r.cpMin + Positions(inserted), true);
  return true;
}

void SkinRichEdit::ReplaceAllAsEdit(const std::wstring& text) {
  Native(EM_SETSEL, 0, -1);
  if (ReplaceSelection(text, false)) return;
  uniform_ = false;
  if (highlighted_) NoteEdit();
  // The box raises its change as for typing, and keeps the step for Ctrl+Z.
  Native(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

bool SkinRichEdit::CopySelection(bool force) {
  const CHARRANGE r = WholeSelection();
  if (r.cpMax <= r.cpMin || (!force && !IsLarge(r))) return false;
  const std::wstring text = Text();
  const size_t from = IndexAfter(text, 0, r.cpMin), to = IndexAfter(text, from, r.cpMax - r.cpMin);
  PutClipboardText(host, text.substr(from, to - from));
  return true;
}

bool SkinRichEdit::UndoStep(bool redo) {
  std::vector<TextState>& from = redo ? redoSteps_ : undoSteps_;
  std::vector<TextState>& to = redo ? undoSteps_ : redoSteps_;
  // The box's own steps come after ours, so they are undone first.
  if (from.empty() || Native(redo ? EM_CANREDO : EM_CANUNDO, 0, 0)) return false;
  TextState step = std::move(from.back());
  from.pop_back();
  to.push_back(TextState{Text(), WholeSelection().cpMin});
  SwapIn(step.text, step.caret, true);
  return true;
}

bool SkinRichEdit::ClipboardCommand(UINT command) {
  switch (command) {
    case WM_COPY:
      return CopySelection(false);
    case WM_CUT:
      return IsLarge(WholeSelection()) && CopySelection(true) && ReplaceSelection(std::wstring(), true);
    case WM_CLEAR:
      return ReplaceSelection(std::wstring(), false);
    case WM_PASTE: {
      std::wstring pasted;
      return ReadClipboardText(host, &pasted) && ReplaceSelection(pasted, false);
    }
  }
  return false;
}

bool SkinRichEdit::LargeEditMessage(UINT msg, WPARAM wp, LRESULT* result) {
  *result = 0;
  if (msg == WM_CHAR && swallowChar_ != 0) {
    const bool swallow = wp == static_cast<WPARAM>(swallowChar_);
    swallowChar_ = 0;
    if (swallow) return true;
  }
  // A read-only box still selects all and copies long selections here.
  const bool readOnly = (GetWindowLongW(inner, GWL_STYLE) & ES_READONLY) != 0;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0, alt = GetKeyState(VK_MENU) < 0;
  if (readOnly && msg != WM_COPY && !(msg == WM_KEYDOWN && ctrl && !alt)) return false;
  switch (msg) {
    case WM_KEYDOWN:
      if (alt) return false;
      if (readOnly && !(wp == 'A' && !shift) && wp != 'C' && wp != VK_INSERT) return false;
      if (ctrl && (wp == 'Z' || wp == 'Y')) return UndoStep(wp == 'Y');
      if (ctrl && !shift && wp == 'A') {
        // As on Windows, the view stays; Wine's own select-all scrolls to the
        // end, where a long text's highlights are slow to put in.
        const POINT scroll = ScrollPos();
        Native(WM_SETREDRAW, FALSE, 0);
        Native(EM_SETSEL, 0, -1);
        Native(EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
        RedrawOn();
        return true;
      }
      if (ctrl && (wp == 'C' || wp == VK_INSERT)) return ClipboardCommand(WM_COPY);
      if ((ctrl && wp == 'X') || (shift && !ctrl && wp == VK_DELETE)) return ClipboardCommand(WM_CUT);
      if ((ctrl && wp == 'V') || (shift && !ctrl && wp == VK_INSERT)) return ClipboardCommand(WM_PASTE);
      if (ctrl) return false;
      if (wp == VK_DELETE || wp == VK_BACK || wp == VK_RETURN) {
        const CHARRANGE r = WholeSelection();
        if (r.cpMax <= r.cpMin || !ReplaceSelection(wp == VK_RETURN ? L"\r\n" : L"", false)) return false;
        swallowChar_ = wp == VK_BACK ? L'\b' : wp == VK_RETURN ? L'\r' : 0;
        return true;
      }
      return false;
    case WM_CHAR:
      if (wp < 0x20 && wp != L'\t') return false;
      if (IS_HIGH_SURROGATE(static_cast<wchar_t>(wp)) || IS_LOW_SURROGATE(static_cast<wchar_t>(wp))) return false;
      return ReplaceSelection(std::wstring(1, static_cast<wchar_t>(wp)), false);
    case WM_COPY:
    case WM_CUT:
    case WM_CLEAR:
    case WM_PASTE:
      return ClipboardCommand(msg);
    case WM_UNDO:
    case EM_UNDO:
      return UndoStep(false);
    case EM_REDO:
      return UndoStep(true);
  }
  return false;
}

void SkinRichEdit::RetireInner() {
  if (HWND old = inner) {
    if (!view_) Native(EM_SETEVENTMASK, 0, 0);
    DetachInner();
    ShowWindow(old, SW_HIDE);
    // Destroyed after the new box shows and the keys waiting are handled.
    oldBoxes_.push_back(old);
    SetTimer(host, kDestroyTimer, 0, nullptr);
  }
  KillTimer(host, kWriteTimer);
  pending_.clear();
  pendingAt_ = 0;
  caretWanted_ = -1;
  ForgetFormats();
  formatted_ = false;
  quiet_ = false;
  caretMoved_ = false;
}

void SkinRichEdit::SwapIn(const std::wstring& text, int caret, bool userEdit) {
  if (WantsView(text)) return ShowInView(text, caret, userEdit);
  const bool hadFocus = inner && GetFocus() == inner;
  LeaveView();
  RetireInner();
  MakeBox();
  if (!inner) return;
  Layout();
  ++programWrites_;
  WriteIntoEmptyBox(text);
  if (caret <= TextLength()) {
    Select(CHARRANGE{caret, caret});
    Native(EM_SCROLLCARET, 0, 0);
  } else {
    // Placed when the writing reaches it.
    caretWanted_ = caret;
  }
  --programWrites_;
  uniform_ = true;
  if (hadFocus) SetFocus(inner);
  if (!userEdit) {
    undoSteps_.clear();
    redoSteps_.clear();
  }
  RaiseChanged();
}

}  // namespace skinkit
