// Batching of the program's selections and formats in the rich-text box:
// recorded, then put in at once, backgrounds through the text object model
// (see skin_rich_edit.h for why).
#include <algorithm>
#include <cstring>

#include "toolkit/win32/rich_edit_shared.h"
#include "toolkit/win32/skin_rich_edit.h"

namespace skinkit {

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

}  // namespace skinkit
