// The text boxes' exports: selection, caret, visibility and stretch formats.
#include "toolkit/headless/exports.h"
#include "toolkit/headless/kit_state.h"

namespace toolkit::headless::exports {

int SKINKIT_CALL Edit_GetSelectionLength(SkinHandle edit) {
  // A handle that is not a living Edit gives 0, the same as an empty selection.
  ControlState* box = Living(edit, ControlKind::Edit);
  return box ? box->selectionLength : 0;
}

int SKINKIT_CALL RichEdit_GetSelectionLength(SkinHandle rich) {
  ControlState* box = Living(rich, ControlKind::RichEdit);
  return box ? box->selectionLength : 0;
}

int SKINKIT_CALL RichEdit_GetCaret(SkinHandle rich) {
  // The caret is the lower end of the selection, whichever end was active when it was made.
  ControlState* box = Living(rich, ControlKind::RichEdit);
  return box ? box->selectionStart : 0;
}

void SKINKIT_CALL RichEdit_SetCaret(SkinHandle rich, int pos) {
  // SetSelection clamps pos into 0 to the text length, and the selection collapses to it.
  if (ControlState* box = Living(rich, ControlKind::RichEdit)) SetSelection(*box, pos, pos);
}

void SKINKIT_CALL RichEdit_SetSelectionLength(SkinHandle rich, int length) {
  ControlState* box = Living(rich, ControlKind::RichEdit);
  // Measured from the current start, so a negative length selects before it. For example, start 5
  // with length -2 selects 3 to 5, and the start becomes 3.
  if (box) SetSelection(*box, box->selectionStart, box->selectionStart + length);
}

void SKINKIT_CALL RichEdit_EnsureVisible(SkinHandle rich, int pos) {
  // The position is only recorded; nothing else here depends on it.
  if (ControlState* box = Living(rich, ControlKind::RichEdit)) box->ensuredVisible = pos;
}

void SKINKIT_CALL RichEdit_SetSelectionFormat(SkinHandle rich, const void* charFormat2W) {
  if (ControlState* box = Living(rich, ControlKind::RichEdit)) ApplySelectionFormat(*box, charFormat2W);
}

void SKINKIT_CALL RichEdit_SetHighlights(SkinHandle rich, const int* starts, const int* lengths, int count,
                                         const void* oddFormat, const void* evenFormat) {
  ControlState* box = Living(rich, ControlKind::RichEdit);
  if (!box) return;
  // Counted before applying, so calls with a count of 0 or null arrays are counted too.
  ++box->highlightCalls;
  ApplyHighlights(*box, starts, lengths, count, oddFormat, evenFormat);
}

}  // namespace toolkit::headless::exports
