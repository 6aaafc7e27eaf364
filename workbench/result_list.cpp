#include "workbench/result_list.h"

#include "workbench/engine_api.h"
#include "workbench/match_run.h"
#include "workbench/workbench_state.h"

namespace workbench {

namespace {

// Selects group k of r, in the subject the shown results were found in.
void SelectGroup(const engine::SearchResult& r, int k) {
  BoxSpan span = subjectPositions.Span(r.GetGroupStart(k), r.GetGroupEnd(k));
  skin->RichEdit_SetCaret(controls.subjectBox, span.start);
  skin->RichEdit_SetSelectionLength(controls.subjectBox, span.length);
}

}  // namespace

void OnResultRowClicked(int column) {
  int i = static_cast<int>(GetProperty(controls.resultList, SKIN_PROP_CURRENT));
  // The arrays hold one entry per row; anything else is no row of this run.
  if (i < 0 || i >= static_cast<int>(matchCaretStarts.size()) || i >= static_cast<int>(searchResults.size()))
    return;
  skin->Control_SetFocus(controls.subjectBox);
  skin->RichEdit_EnsureVisible(controls.subjectBox, matchCaretStarts[i]);
  if (column >= 2) {
    int k = column - 1;
    const engine::SearchResult& r = *searchResults[i];
    if (!r.GetGroupText(k).empty()) {
      SelectGroup(r, k);
      return;
    }
  }
  skin->RichEdit_SetCaret(controls.subjectBox, matchCaretStarts[i]);
  skin->RichEdit_SetSelectionLength(controls.subjectBox, matchSelectionLengths[i]);
}

}  // namespace workbench
