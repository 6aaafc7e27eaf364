#include "workbench/box_positions.h"

#include <gtest/gtest.h>

namespace workbench {
namespace {

// Spans at the edges of a CR LF, where the box has one position for two units.
TEST(BoxPositions, SpansAroundLineBreaks) {
  const BoxPositions positions(u"a\r\nb\r\n\r\nc\r");  // box: a ¶ b ¶ ¶ c CR
  struct Case {
    const char* name;
    int start, end;
    int boxStart, boxLength;
  } cases[] = {
      {"before any break", 0, 1, 0, 1},
      {"the whole first break", 1, 3, 1, 1},
      {"from the LF: the break taken in", 2, 3, 1, 1},
      {"up to the CR: the break taken in", 0, 2, 0, 2},
      {"after one break", 3, 4, 2, 1},
      {"two breaks in a row", 4, 8, 3, 2},
      {"after three breaks", 8, 9, 5, 1},
      {"a lone CR is one position", 9, 10, 6, 1},
      {"empty at a break's end", 3, 3, 2, 0},
      {"empty between CR and LF", 2, 2, 1, 1},
  };
  for (const Case& c : cases) {
    BoxSpan span = positions.Span(c.start, c.end);
    EXPECT_EQ(span.start, c.boxStart) << c.name;
    EXPECT_EQ(span.length, c.boxLength) << c.name;
  }
}

}  // namespace
}  // namespace workbench
