// The text behind the rich-text box's own view of a very long text.
//
// Every edit is a splice of the characters and of the line starts after it, so
// a keystroke in a 10 MB text costs a memmove, never a rescan of the text.
#include "toolkit/text_buffer.h"

#include <algorithm>
#include <cstdint>

namespace skinkit {
namespace {

// A step may hold a whole 10 MB text, so the history is kept short, and
// within a budget of units that a 32-bit process can spare (the newest step
// always stays).
constexpr size_t kUndoSteps = 200;
constexpr size_t kUndoUnits = 64u << 20;

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

enum class CharClass { Word, Space, Other, Break };

CharClass ClassOf(char16_t c) {
  if (c == u'\r') return CharClass::Break;
  if (c == u' ' || c == u'\t') return CharClass::Space;
  if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_') {
    return CharClass::Word;
  }
  // Letters of every other script count as word chars; the CJK space and
  // punctuation end a word as ASCII punctuation does.
  if (c >= 0x80 && !(c >= 0x3000 && c <= 0x303F)) return CharClass::Word;
  return CharClass::Other;
}

}  // namespace

void TextBuffer::Assign(std::u16string text) {
  // A text with no LF is already one char per break; keep it without a copy.
  if (text.find(u'\n') == std::u16string::npos) {
    chars_ = std::move(text);
  } else {
    chars_ = OneCharPerBreak(text);
  }
  lineStarts_.assign(1, 0);
  for (size_t i = 0; i < chars_.size(); ++i) {
    if (chars_[i] == u'\r') lineStarts_.push_back(static_cast<int>(i + 1));
  }
  ForgetUndo();
  ClearHighlights();
  longestHighlight_ = 0;
}

int TextBuffer::LineStart(int line) const {
  line = std::clamp(line, 0, LineCount() - 1);
  return lineStarts_[line];
}

int TextBuffer::LineEnd(int line) const {
  line = std::clamp(line, 0, LineCount() - 1);
  return line + 1 < LineCount() ? lineStarts_[line + 1] - 1 : Length();
}

int TextBuffer::LineOf(int pos) const {
  pos = std::clamp(pos, 0, Length());
  return static_cast<int>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), pos) - lineStarts_.begin()) - 1;
}

std::u16string TextBuffer::WithCrLf(int start, int end) const {
  start = std::clamp(start, 0, Length());
  end = std::clamp(end, 0, Length());
  if (start > end) std::swap(start, end);
  // Whole lines at a time: the change handler reads 10 MB back after an edit.
  const char16_t* at = chars_.data() + start;
  const char16_t* const to = chars_.data() + end;
  std::u16string out;
  out.reserve((end - start) + std::count(at, to, u'\r'));
  while (at < to) {
    const char16_t* lineEnd = std::find(at, to, u'\r');
    out.append(at, lineEnd);
    if (lineEnd == to) break;
    out.append(u"\r\n", 2);
    at = lineEnd + 1;
  }
  return out;
}

std::u16string TextBuffer::OneCharPerBreak(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      out.push_back(u'\r');
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

void TextBuffer::Apply(int at, int removeLength, const std::u16string& insert) {
  int delta = static_cast<int>(insert.size()) - removeLength;
  // The removed breaks' lines are those starting in (at, at + removeLength].
  auto first = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), at);
  auto last = std::upper_bound(first, lineStarts_.end(), at + removeLength);
  size_t firstIndex = first - lineStarts_.begin();
  size_t gone = last - first;
  size_t added = std::count(insert.begin(), insert.end(), u'\r');
  if (added > gone) {
    lineStarts_.insert(lineStarts_.begin() + firstIndex + gone, added - gone, 0);
  } else if (added < gone) {
    lineStarts_.erase(lineStarts_.begin() + firstIndex + added, lineStarts_.begin() + firstIndex + gone);
  }
  size_t line = firstIndex;
  for (size_t i = 0; i < insert.size(); ++i) {
    if (insert[i] == u'\r') lineStarts_[line++] = at + static_cast<int>(i) + 1;
  }
  if (delta != 0) {
    for (; line < lineStarts_.size(); ++line) lineStarts_[line] += delta;
  }
  chars_.replace(at, removeLength, insert);
}

int TextBuffer::Replace(int start, int end, const std::u16string& text, EditKind kind) {
  start = std::clamp(start, 0, Length());
  end = std::clamp(end, 0, Length());
  if (start > end) std::swap(start, end);
  auto splitsPair = [this](int pos) {
    return pos > 0 && pos < Length() && IsLow(chars_[pos]) && IsHigh(chars_[pos - 1]);
  };
  // An insertion inside a pair goes before it rather than taking it away.
  if (start == end && splitsPair(start)) end = --start;
  if (splitsPair(start)) --start;
  if (splitsPair(end)) ++end;
  if (start == end && text.empty()) return start;

  std::u16string removed = chars_.substr(start, end - start);
  Apply(start, end - start, text);
  MoveHighlights(start, end - start, static_cast<int>(text.size()));
  redo_.clear();

  Step* last = joinable_ && !undo_.empty() && undo_.back().kind == kind ? &undo_.back() : nullptr;
  bool deleting = text.empty() && last && last->inserted.empty();
  if (last && kind == EditKind::Typing && removed.empty() &&
      last->at + static_cast<int>(last->inserted.size()) == start) {
    last->inserted += text;
  } else if (deleting && kind == EditKind::DeleteBack && end == last->at) {
    last->removed.insert(0, removed);
    last->at = start;
  } else if (deleting && kind == EditKind::DeleteForward && start == last->at) {
    last->removed += removed;
  } else {
    undo_.push_back(Step{start, std::move(removed), text, kind});
    size_t units = 0;
    for (const Step& step : undo_) units += step.removed.size() + step.inserted.size();
    size_t drop = 0;
    for (; undo_.size() - drop > 1 && (undo_.size() - drop > kUndoSteps || units > kUndoUnits); ++drop) {
      units -= undo_[drop].removed.size() + undo_[drop].inserted.size();
    }
    undo_.erase(undo_.begin(), undo_.begin() + drop);
  }
  joinable_ = kind != EditKind::Other;
  return start + static_cast<int>(text.size());
}

bool TextBuffer::Undo(int* start, int* end) {
  joinable_ = false;
  if (undo_.empty()) return false;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  Apply(step.at, static_cast<int>(step.inserted.size()), step.removed);
  MoveHighlights(step.at, static_cast<int>(step.inserted.size()), static_cast<int>(step.removed.size()));
  if (start) *start = step.at;
  if (end) *end = step.at + static_cast<int>(step.removed.size());
  redo_.push_back(std::move(step));
  return true;
}

bool TextBuffer::Redo(int* start, int* end) {
  joinable_ = false;
  if (redo_.empty()) return false;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  Apply(step.at, static_cast<int>(step.removed.size()), step.inserted);
  MoveHighlights(step.at, static_cast<int>(step.removed.size()), static_cast<int>(step.inserted.size()));
  if (start) *start = step.at;
  if (end) *end = step.at + static_cast<int>(step.inserted.size());
  undo_.push_back(std::move(step));
  return true;
}

void TextBuffer::ForgetUndo() {
  undo_.clear();
  redo_.clear();
  joinable_ = false;
}

// A click past a line's last char lands on its break (or the text's end); it
// means the word just before.
int TextBuffer::WordStart(int pos) const {
  pos = std::clamp(pos, 0, Length());
  if ((pos == Length() || chars_[pos] == u'\r') && pos > 0 && chars_[pos - 1] != u'\r') --pos;
  if (pos == Length()) return pos;
  CharClass c = ClassOf(chars_[pos]);
  if (c == CharClass::Break) return pos;
  while (pos > 0 && ClassOf(chars_[pos - 1]) == c) --pos;
  return pos;
}

int TextBuffer::WordEnd(int pos) const {
  pos = std::clamp(pos, 0, Length());
  if ((pos == Length() || chars_[pos] == u'\r') && pos > 0 && chars_[pos - 1] != u'\r') --pos;
  if (pos == Length()) return pos;
  CharClass c = ClassOf(chars_[pos]);
  if (c == CharClass::Break) return pos + 1;
  while (pos < Length() && ClassOf(chars_[pos]) == c) ++pos;
  return pos;
}

int TextBuffer::NextWord(int pos) const {
  int n = Length();
  pos = std::clamp(pos, 0, n);
  if (pos == n) return n;
  CharClass c = ClassOf(chars_[pos]);
  if (c == CharClass::Break) return pos + 1;
  if (c != CharClass::Space) {
    while (pos < n && ClassOf(chars_[pos]) == c) ++pos;
  }
  while (pos < n && ClassOf(chars_[pos]) == CharClass::Space) ++pos;
  return pos;
}

int TextBuffer::PreviousWord(int pos) const {
  pos = std::clamp(pos, 0, Length());
  if (pos == 0) return 0;
  if (chars_[pos - 1] == u'\r') return pos - 1;
  while (pos > 0 && ClassOf(chars_[pos - 1]) == CharClass::Space) --pos;
  // Spaces that open a line stop at the line's start, not across the break.
  if (pos == 0 || chars_[pos - 1] == u'\r') return pos;
  CharClass c = ClassOf(chars_[pos - 1]);
  while (pos > 0 && ClassOf(chars_[pos - 1]) == c) --pos;
  return pos;
}

void TextBuffer::SetHighlights(const int* starts, const int* lengths, int count) {
  highlights_.clear();
  longestHighlight_ = 0;
  highlights_.reserve(count > 0 ? count : 0);
  for (int i = 0; i < count; ++i) {
    if (lengths[i] <= 0) continue;
    int start = std::clamp(starts[i], 0, Length());
    int end = static_cast<int>(std::min<int64_t>(int64_t{starts[i]} + lengths[i], Length()));
    if (end <= start) continue;
    highlights_.push_back(Highlight{start, end, i % 2 == 0});
    longestHighlight_ = std::max(longestHighlight_, end - start);
  }
  auto byStart = [](const Highlight& a, const Highlight& b) { return a.start < b.start; };
  if (!std::is_sorted(highlights_.begin(), highlights_.end(), byStart)) {
    std::stable_sort(highlights_.begin(), highlights_.end(), byStart);
  }
}

std::vector<Highlight> TextBuffer::HighlightsIn(int start, int end) const {
  // No stretch is longer than longestHighlight_, so none starting further back
  // can reach `start`.
  int from = start - longestHighlight_;
  auto it = std::lower_bound(highlights_.begin(), highlights_.end(), from,
                             [](const Highlight& h, int pos) { return h.start < pos; });
  std::vector<Highlight> found;
  for (; it != highlights_.end() && it->start < end; ++it) {
    if (it->end > start) found.push_back(*it);
  }
  return found;
}

void TextBuffer::MoveHighlights(int at, int removed, int inserted) {
  if (highlights_.empty()) return;
  int from = at - longestHighlight_;
  auto first = std::lower_bound(highlights_.begin(), highlights_.end(), from,
                                [](const Highlight& h, int pos) { return h.start < pos; });
  int removedEnd = at + removed, delta = inserted - removed;
  // Kept stretches stay in order: those left alone end by `at`, the shifted
  // ones start at or after at + inserted.
  auto kept = first;
  for (auto it = first; it != highlights_.end(); ++it) {
    Highlight h = *it;
    if (h.end > at) {
      bool touched = removed > 0 ? h.start < removedEnd : h.start < at;
      if (touched) continue;
      h.start += delta;
      h.end += delta;
    }
    *kept++ = h;
  }
  highlights_.erase(kept, highlights_.end());
}

}  // namespace skinkit
