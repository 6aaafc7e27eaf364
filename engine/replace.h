// Replacement templates: what Regex::ReplaceUtf16 puts in place of each match.
//
// A template is read once against a compiled pattern (Prepare), so that a
// reference to a group the pattern lacks is reported before any search, with
// its position; the prepared template then expands any match of that pattern
// and may be shared by threads that only read it.
//
// Template syntax (the one place it is written down; README and
// vintrel-grep --help repeat it):
//   $0             the whole match
//   $1 .. $99      group 1 to 99; two digits are always read as one number,
//                  so "$10" is group 10: write "${1}0" for group 1 and a "0"
//   ${n}           group n, any number of digits
//   ${name}        the named group (ASCII letters compared without case, as
//                  \k<name> does); a numeric name such as (?<7>...) is ${7}
//   $$             one "$"
//   \n \r \t       LF, CR, TAB (what users of web testers type); "\r\n" is CR LF
//   \\             one "\"
// A "$" followed by anything else (a blank, punctuation, the end) and a "\"
// followed by anything else stand for themselves. "$name" is an error that
// points to ${name}, rather than a silent literal. A group that exists but
// took no part in the match gives the empty text; a group that does not exist
// (a number above the pattern's highest group, an unknown name) is an error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Regex;
class SearchResult;

enum class TemplateError {
  kNone = 0,
  kNoSuchGroup,     // $n or ${n} above the highest group, or ${name} no group bears
  kUnclosedBrace,   // "${" without its "}"
  kEmptyBraces,     // "${}"
  kBareName,        // "$name": named groups are written ${name}
  kNotCompiled,     // the Regex holds no compiled pattern
};

struct TemplateProblem {
  TemplateError error = TemplateError::kNone;
  int position = -1;  // UTF-16 unit of the template where the faulty reference starts
  std::string message;  // English, with the position counted from 1
};

class Replacement {
 public:
  // Reads `text` against the pattern `regex` holds now. False, with *problem
  // filled, for any reference the pattern cannot satisfy; the object is then
  // empty (expands to nothing).
  bool Prepare(const Regex& regex, std::u16string_view text, TemplateProblem* problem);

  // Appends the expansion for one match of the prepared pattern.
  void Expand(const SearchResult& match, std::u16string* out) const;
  // True when the expansion is the same text for every match.
  bool IsLiteral() const;

 private:
  // A run of literal text (group < 0) or one group's text.
  struct Piece {
    int group;
    size_t offset, length;  // into literals_
  };
  std::u16string literals_;
  std::vector<Piece> pieces_;
};

// One replacement inside ReplaceResult::text.
struct ReplacedSpan {
  int start, end;  // UTF-16 units of the result text
};

struct ReplaceResult {
  std::u16string text;               // the subject with every match replaced
  std::vector<ReplacedSpan> spans;   // in subject order, one per match
  size_t count() const { return spans.size(); }
};

// The subject with `matches` (one SearchAll's results over exactly this
// subject, prepared against the same pattern) replaced, in subject order.
// For callers that already hold the matches, such as a window that lists them.
ReplaceResult ReplaceMatches(std::u16string_view subject, const std::vector<const SearchResult*>& matches,
                             const Replacement& replacement);

}  // namespace engine
