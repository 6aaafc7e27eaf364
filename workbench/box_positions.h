// Engine positions (UTF-16 code units) to box positions, where a rich-text
// box counts one position per CR LF: for the subject box, from the UTF-16
// subject that the run searched, and for the replace page's preview, from the
// replaced text. Made once per text (one pass); each question is a binary
// search, so a run's 50,000 matches cost no walk of the text each.
#pragma once

#include <string_view>
#include <vector>

namespace workbench {

struct BoxSpan {
  int start = 0;
  int length = 0;
};

class BoxPositions {
 public:
  BoxPositions() = default;
  explicit BoxPositions(std::u16string_view text);

  // Where [start, end) lies in the box. A start between the CR and the LF of a
  // break takes the break in; so does an end there.
  BoxSpan Span(int start, int end) const;
  // The box position of the character at `position`.
  int Start(int position) const;

 private:
  int End(int position) const;
  std::vector<int> breaks_;  // the index of the CR of each CR LF, ascending
};

}  // namespace workbench
