// A very long text in the rich-text box: shown through the box's own view
// (text_view.h) instead of Wine's rich edit, which keeps kilobytes a line and
// takes seconds a step at 10 MB (see skin_rich_edit.h).
#include <algorithm>
#include <cstring>

#include "toolkit/win32/rich_edit_shared.h"
#include "toolkit/win32/skin_rich_edit.h"
#include "toolkit/win32/text.h"

namespace skinkit {

namespace {

// Past either the native box is left for the view. Below them Wine's rich
// edit keeps up (1 MB of 50,000 lines edits within a tenth of a second).
constexpr size_t kViewUnits = 2'000'000;
constexpr size_t kViewLines = 100'000;

}  // namespace

bool SkinRichEdit::WantsView(const std::wstring& text) {
  if (text.size() > kViewUnits) return true;
  size_t lines = 0;
  for (wchar_t c : text) {
    if (c == L'\n' && ++lines > kViewLines) return true;
  }
  return false;
}

void SkinRichEdit::ShowInView(const std::wstring& text, int caret, bool userEdit) {
  const bool hadFocus = inner && GetFocus() == inner;
  if (!view_) {
    RetireInner();
    view_ = std::make_unique<TextView>();
    MakeInner(TextView::ClassName(), WS_VSCROLL | WS_HSCROLL);
    if (!inner) {
      // No view to be had: the native box, slow as it is, keeps the text.
      view_.reset();
      MakeBox();
      Layout();
      ++programWrites_;
      WriteIntoEmptyBox(text);
      --programWrites_;
      RaiseChanged();
      return;
    }
    view_->Attach(inner);
    view_->SetFormat(defaultFormat_);
    view_->SetWrap(wrap_);
    view_->SetReadOnly(readOnly_);
    Layout();
  }
  view_->SetText(text, caret);
  uniform_ = true;
  if (hadFocus) SetFocus(inner);
  if (!userEdit) {
    undoSteps_.clear();
    redoSteps_.clear();
  }
  RaiseChanged();
}

void SkinRichEdit::LeaveView() {
  if (!view_) return;
  // The view may be inside one of its own handlers (Ctrl+Z past its first
  // step): it goes with the swapped-out boxes, once the loop runs again.
  RetireInner();
  oldViews_.push_back(std::move(view_));
}

bool SkinRichEdit::ViewSet(int number, intptr_t value) {
  switch (number) {
    case SKIN_PROP_RICH_TEXT: SetText(Wide(reinterpret_cast<const char*>(value))); return true;
    case SKIN_PROP_DEFAULT_FORMAT: {
      if (!value) return true;
      CHARFORMAT2W cf;
      std::memcpy(&cf, reinterpret_cast<const void*>(value), sizeof cf);
      // What the format names replaces the default's; the rest stays.
      if (cf.dwMask & CFM_FACE) std::memcpy(defaultFormat_.szFaceName, cf.szFaceName, sizeof cf.szFaceName);
      if (cf.dwMask & CFM_SIZE) defaultFormat_.yHeight = cf.yHeight;
      if (cf.dwMask & CFM_COLOR) {
        defaultFormat_.crTextColor = cf.crTextColor;
        defaultFormat_.dwEffects = (defaultFormat_.dwEffects & ~CFE_AUTOCOLOR) | (cf.dwEffects & CFE_AUTOCOLOR);
      }
      if (cf.dwMask & CFM_BOLD) {
        defaultFormat_.dwEffects = (defaultFormat_.dwEffects & ~CFE_BOLD) | (cf.dwEffects & CFE_BOLD);
      }
      defaultFormat_.dwMask |= cf.dwMask & (CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD);
      view_->SetFormat(defaultFormat_);
      return true;
    }
    case SKIN_PROP_TYPED_TEXT: {
      const std::wstring text = Wide(reinterpret_cast<const char*>(value));
      if (!WantsView(text)) {
        // Small enough for the native box again: one step back to the view's text.
        undoSteps_.push_back(TextState{view_->Text(), view_->SelectionStart()});
        redoSteps_.clear();
        SwapIn(text, static_cast<int>(TextBuffer::OneCharPerBreak(std::u16string(text.begin(), text.end())).size()),
               true);
        return true;
      }
      view_->ReplaceAllAsEdit(text);
      return true;
    }
    case SKIN_PROP_READ_ONLY:
      readOnly_ = value != 0;
      view_->SetReadOnly(readOnly_);
      return true;
    case SKIN_PROP_LINE_WRAP:
      wrap_ = value != 0;
      view_->SetWrap(wrap_);
      return true;
  }
  return Control::Set(number, value);
}

bool SkinRichEdit::ViewGet(int number, intptr_t* value) {
  switch (number) {
    case SKIN_PROP_RICH_TEXT: *value = reinterpret_cast<intptr_t>(HandOut(view_->Text())); return true;
    case SKIN_PROP_DEFAULT_FORMAT: *value = reinterpret_cast<intptr_t>(&defaultFormat_); return true;
    case SKIN_PROP_LINE_WRAP: *value = wrap_ ? 1 : 0; return true;
    case SKIN_PROP_READ_ONLY: *value = readOnly_ ? 1 : 0; return true;
  }
  return Control::Get(number, value);
}

}  // namespace skinkit
