// The text behind the rich-text box's own view of a very long text: its
// characters, where its lines start, its undo history and its highlights.
//
// One '\r' stands for each line break, so a box position is an index into
// the characters; CR LF appears only when text is handed out. Nothing here
// draws or knows a window: the view (toolkit/win32/text_view.*) asks it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skinkit {

// What made an edit; runs of typing and of deleting in one direction are one
// undo step each, as in any text box.
enum class EditKind { Typing, DeleteBack, DeleteForward, Other };

struct Highlight {
  int start, end;
  bool odd;  // the 1st, 3rd ... stretch as given
};

class TextBuffer {
 public:
  // Any mix of CR LF, CR and LF breaks; the undo history goes.
  void Assign(std::u16string text);
  const std::u16string& Chars() const { return chars_; }
  int Length() const { return static_cast<int>(chars_.size()); }

  int LineCount() const { return static_cast<int>(lineStarts_.size()); }
  int LineStart(int line) const;
  // The position of the line's break, or Length() for the last line.
  int LineEnd(int line) const;
  // The line holding pos (a break belongs to the line it ends).
  int LineOf(int pos) const;

  // [start, end) with every break as CR LF.
  std::u16string WithCrLf(int start, int end) const;
  // Breaks in any form become one '\r'.
  static std::u16string OneCharPerBreak(const std::u16string& text);

  // Replaces [start, end) (clamped, and never splitting a surrogate pair)
  // with `text` (already one char per break) as one edit the undo history
  // keeps; an edit of the same kind that goes on where the last one ended
  // joins its step unless BreakUndoGroup came between. Returns where the
  // inserted text ends.
  int Replace(int start, int end, const std::u16string& text, EditKind kind);
  void BreakUndoGroup() { joinable_ = false; }
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // Undoes (redoes) the last step; *start, *end: what it puts back, selected.
  bool Undo(int* start, int* end);
  bool Redo(int* start, int* end);
  void ForgetUndo();

  // Word boundaries for double-clicks and Ctrl+arrows.
  int WordStart(int pos) const;
  int WordEnd(int pos) const;
  int NextWord(int pos) const;
  int PreviousWord(int pos) const;

  // Highlights: ordered stretches that move with edits; one an edit touches goes.
  void SetHighlights(const int* starts, const int* lengths, int count);
  void ClearHighlights() { highlights_.clear(); }
  // Those that end after `start` and begin before `end`, in order.
  std::vector<Highlight> HighlightsIn(int start, int end) const;
  int HighlightCount() const { return static_cast<int>(highlights_.size()); }

 private:
  struct Step {
    int at;
    std::u16string removed, inserted;
    EditKind kind;
  };
  void Apply(int at, int removeLength, const std::u16string& insert);
  void MoveHighlights(int at, int removed, int inserted);

  std::u16string chars_;
  std::vector<int> lineStarts_ = {0};
  std::vector<Step> undo_, redo_;
  bool joinable_ = false;
  std::vector<Highlight> highlights_;  // ordered by start
  int longestHighlight_ = 0;
};

}  // namespace skinkit
