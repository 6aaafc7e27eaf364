// Highlights in view: the rich-text box gets only the stretches that show and
// those a page away, more as they scroll into view, and they move with the
// user's edits (see skin_rich_edit.h for why).
#include <algorithm>
#include <cstring>

#include "toolkit/win32/rich_edit_shared.h"
#include "toolkit/win32/skin_rich_edit.h"

namespace skinkit {

namespace {

// A view's worth of long-line text either side of what shows.
constexpr int kLongLineSpan = 4096;
// More than this between the first and the last line wanted: the lines are long, cut each.
constexpr int kMostWholeLines = 65536;

}  // namespace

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
  if (view_) {
    return view_->SetHighlights(starts, lengths, count, static_cast<const CHARFORMAT2W*>(oddFormat),
                                static_cast<const CHARFORMAT2W*>(evenFormat));
  }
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

}  // namespace skinkit
