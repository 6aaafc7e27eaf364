// What a user can do, raised by a test. Each action first checks that a user
// could reach the control, then does what the real controls do in that order.
#include "platform/posix/posix_platform.h"
#include "toolkit/headless/kit_state.h"

namespace toolkit::headless {
namespace {

// Reachable means shown by IsShown and also living; otherwise the result is nullptr.
ControlState* Reachable(SkinHandle control) { return IsShown(control) ? Living(control) : nullptr; }

bool IsBox(const ControlState* state) {
  return state && (state->kind == ControlKind::Edit || state->kind == ControlKind::RichEdit);
}

bool InRange(int value, size_t count) { return value >= 0 && static_cast<size_t>(value) < count; }

}  // namespace

bool TypeText(SkinHandle box, const std::string& gbk) {
  // Returns false only when the box cannot be reached. The box is looked up again after MoveFocus
  // because a FOCUS_LOST handler may destroy it. A read-only box takes the focus but keeps its
  // text, and the call still returns true.
  if (!IsBox(Reachable(box))) return false;
  MoveFocus(box);
  ControlState* state = Living(box);
  if (!state) return false;
  if (state->readOnly) return true;
  // CHANGED is raised only when the characters differ; typing into a one-line edit box keeps only
  // what precedes the first line break.
  if (ReplaceSelection(*state, TypedCharsFromAnsi(*state, gbk))) Raise(box, SKIN_EVENT_CHANGED);
  return true;
}

bool TypeUtf16(SkinHandle box, const std::u16string& text) {
  if (!IsBox(Reachable(box))) return false;
  MoveFocus(box);
  ControlState* state = Living(box);
  if (!state) return false;
  if (state->readOnly) return true;
  if (ReplaceSelection(*state, TypedChars(*state, text))) Raise(box, SKIN_EVENT_CHANGED);
  return true;
}

bool Undo(SkinHandle box) {
  ControlState* state = Reachable(box);
  // Only rich boxes are undone. Undo texts form a stack, so the newest text comes back first, with
  // every format cleared and the caret at 0.
  if (!state || state->kind != ControlKind::RichEdit || state->readOnly || state->undoTexts.empty()) return false;
  MoveFocus(box);
  std::u16string before = std::move(state->undoTexts.back());
  state->undoTexts.pop_back();
  state->formatOfPosition.assign(before.size(), -1);
  state->chars = std::move(before);
  SetSelection(*state, 0, 0);
  Raise(box, SKIN_EVENT_CHANGED);
  return true;
}

bool SelectText(SkinHandle box, int start, int length) {
  if (!IsBox(Reachable(box))) return false;
  MoveFocus(box);
  // A negative length selects back from start, and both ends are clamped to the text.
  if (ControlState* state = Living(box)) SetSelection(*state, start, start + length);
  return true;
}

void TickTimer() { platform::posix::FireTimer(); }

bool Press(SkinHandle button) {
  ControlState* state = Reachable(button);
  // The kind is checked before the focus moves. If the focus change destroys the button, PRESSED
  // is skipped and the call still returns true.
  if (!state || state->kind != ControlKind::Button) return false;
  MoveFocus(button);
  if (Living(button)) Raise(button, SKIN_EVENT_PRESSED);
  return true;
}

bool Click(SkinHandle control) {
  ControlState* state = Reachable(control);
  if (!state) return false;
  // A label raises CLICKED without taking focus or raising PRESSED. Other kinds go through Press,
  // which refuses anything that is not a button.
  if (state->kind == ControlKind::Label) {
    Raise(control, SKIN_EVENT_CLICKED);
    return true;
  }
  if (!Press(control)) return false;
  // The release lands on the button only if the press left it there.
  if (Reachable(control)) Raise(control, SKIN_EVENT_CLICKED);
  return true;
}

bool PointerIn(SkinHandle button) {
  ControlState* state = Reachable(button);
  if (!state || state->kind != ControlKind::Button) return false;
  // The first argument is 1 when the pointer enters and 0 when it leaves.
  Raise(button, SKIN_EVENT_HOVER, 1);
  return true;
}

bool PointerOut(SkinHandle button) {
  ControlState* state = Reachable(button);
  if (!state || state->kind != ControlKind::Button) return false;
  Raise(button, SKIN_EVENT_HOVER, 0);
  return true;
}

bool RightClick(SkinHandle box) {
  if (!IsBox(Reachable(box))) return false;
  MoveFocus(box);
  if (Living(box)) Raise(box, SKIN_EVENT_RIGHT_CLICK);
  return true;
}

bool ChooseMenuItem(int menu, int item) {
  MenuState* state = LivingMenu(menu);
  // The menu must be popped up and the kit not closed, and disabled items are refused. The menu is
  // marked down before the callback runs, so a callback that pops it up again keeps it up.
  if (!state || !state->poppedUp || TheKit().closed) return false;
  MenuItem* entry = ItemOf(*state, item);
  if (!entry || entry->disabled) return false;
  state->poppedUp = false;
  SkinMenuProc callback = state->callback;
  if (callback) callback(menu, SKIN_MENU_CHOSEN, item, 0, 0, 0);
  return true;
}

bool ChooseMenuItemAt(int menu, int position) {
  MenuState* state = LivingMenu(menu);
  if (!state || !InRange(position, state->items.size())) return false;
  // The position indexes items and is turned into that item's handle, so position 0 chooses the
  // first item.
  return ChooseMenuItem(menu, state->items[position].handle);
}

void DismissMenu(int menu) {
  if (MenuState* state = LivingMenu(menu)) state->poppedUp = false;
}

bool ChooseListItem(SkinHandle list, int row) {
  ControlState* state = Reachable(list);
  // The row is checked before the focus moves so the call can return false. It is checked again
  // afterwards, since a handler may have removed rows, and then the call returns true without
  // choosing.
  if (!state || state->kind != ControlKind::List || !InRange(row, state->rows.size())) return false;
  MoveFocus(list);
  state = Living(list);
  if (!state || !InRange(row, state->rows.size())) return true;
  state->current = row;
  Raise(list, SKIN_EVENT_ITEM_CHOSEN, row);
  return true;
}

bool ClickRow(SkinHandle report, int row, int column) {
  ControlState* state = Reachable(report);
  if (!state || state->kind != ControlKind::Report) return false;
  // The column is checked only here and is passed as the event's first argument.
  if (!InRange(row, state->reportRows.size()) || !InRange(column, state->columns.size())) return false;
  MoveFocus(report);
  state = Living(report);
  if (!state || !InRange(row, state->reportRows.size())) return true;
  state->current = row;
  Raise(report, SKIN_EVENT_ROW_CLICKED, column);
  return true;
}

bool PressEscape(SkinHandle box) {
  if (!IsBox(Reachable(box))) return false;
  MoveFocus(box);
  if (Living(box)) Raise(box, SKIN_EVENT_ESCAPE);
  return true;
}

bool GiveFocus(SkinHandle control) {
  if (!Reachable(control)) return false;
  MoveFocus(control);
  return true;
}

// Moves focus to no control, so a focused list box raises FOCUS_LOST.
void LoseFocus() { MoveFocus(0); }

}  // namespace toolkit::headless
