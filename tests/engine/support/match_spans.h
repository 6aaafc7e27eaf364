// The (start, end) of every result of a SearchAll, in order.
#pragma once

#include <utility>
#include <vector>

#include "engine/regex.h"

namespace engine {

using Spans = std::vector<std::pair<int, int>>;

inline Spans MatchSpans(const SearchResults& results) {
  Spans spans;
  for (const auto& r : results) spans.emplace_back(r->GetMatchStart(), r->GetMatchEnd());
  return spans;
}

}  // namespace engine
