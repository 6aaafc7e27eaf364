#include "workbench/box_positions.h"

#include <algorithm>

namespace workbench {

BoxPositions::BoxPositions(std::u16string_view text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == u'\r' && text[i + 1] == u'\n') breaks_.push_back(static_cast<int>(i++));
  }
}

int BoxPositions::Start(int position) const {
  // Every break whose CR comes before: one position each instead of two.
  auto before = std::lower_bound(breaks_.begin(), breaks_.end(), position) - breaks_.begin();
  return position - static_cast<int>(before);
}

int BoxPositions::End(int position) const {
  // Every break whose LF comes before.
  auto before = std::lower_bound(breaks_.begin(), breaks_.end(), position - 1) - breaks_.begin();
  return position - static_cast<int>(before);
}

BoxSpan BoxPositions::Span(int start, int end) const {
  BoxSpan span;
  span.start = Start(start);
  span.length = std::max(0, End(end) - span.start);
  return span;
}

}  // namespace workbench
