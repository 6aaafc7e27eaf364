// Texts that every match of a pattern contains, so that vintrel-grep can pass
// over the lines that hold none of them without decoding or searching them.
//
// The pattern is read with the engine's own scanner and by the compiler's own
// rules (a quantifier with nothing to repeat is a literal, "{x}" repeats
// nothing, an unmatched ")" ends the pattern, "(?i)" reaches the later
// alternatives), so a literal here is a literal there. Whatever the analysis
// is unsure of (conditionals, recursion, case-folded letters, units that
// decoding makes of invalid input) it leaves out: the answer may say less than
// could be said, never more. This file's one entry point is RequiredTexts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Every line with a match of pattern (compiled with flags) holds at least one
// of the returned texts; empty when no such texts are known. The texts hold
// no line break, NUL, surrogate or U+FFFD; an ASCII letter whose case is
// ignored is U+E000 plus the letter in lower case (U+E000..U+E07F from the
// pattern itself are never part of a text).
std::vector<std::u16string> RequiredTexts(std::u16string_view pattern, uint32_t flags);

// How rare a code unit is in ordinary text, 1 (a space, "e") to 5 (most
// punctuation): where a scan anchors its search for a text.
int UnitRarity(char16_t u);

}  // namespace cli

namespace cli {

// Finds the leftmost of some texts, as UTF-8, in a stretch of bytes: each by
// a scan for its rarest byte, checked around the hit.
class TextScan {
 public:
  void Prepare(const std::vector<std::u16string>& texts);
  bool Empty() const { return needles_.empty(); }
  // The offset of the first occurrence of any text that begins in
  // [from, to) and ends by to, or to when there is none.
  size_t Find(const char* data, size_t from, size_t to) const;

 private:
  struct Needle {
    std::string bytes;   // folded letters in lower case
    std::string folded;  // per byte, 1 where either case will do
    size_t anchor = 0;   // the index of its rarest byte
    bool At(const char* p) const;
  };
  std::vector<Needle> needles_;
};

}  // namespace cli
