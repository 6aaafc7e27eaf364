// Replacement templates and Regex::Replace. The syntax is described in
// replace.h; the matches replaced are exactly those SearchAll collects.
#include "engine/replace.h"

#include <algorithm>
#include <new>

#include "engine/compiled_pattern.h"
#include "engine/regex.h"
#include "platform/codepage.h"

namespace engine {
namespace {

bool IsDigit(char16_t u) { return u >= '0' && u <= '9'; }
// Only an ASCII letter or an underscore starts a name; digits may follow it, as the scan at the
// "$name" error shows.
bool StartsName(char16_t u) { return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_'; }

// Digits as a number, or -1 past what an int group number can hold.
int DigitsValue(std::u16string_view digits) {
  // Parsing stops as soon as the value passes 1000000, so a long run of digits cannot overflow.
  // For example, "1234567" gives -1 at the seventh digit, and the range check then reports it as
  // kNoSuchGroup.
  long value = 0;
  for (char16_t u : digits) {
    value = value * 10 + (u - '0');
    if (value > 1000000) return -1;
  }
  return static_cast<int>(value);
}

std::string Describe(TemplateError error, int position, std::u16string_view reference) {
  std::string what;
  switch (error) {
    case TemplateError::kNoSuchGroup: what = "no such group"; break;
    case TemplateError::kUnclosedBrace: what = "\"${\" is not closed by \"}\""; break;
    case TemplateError::kEmptyBraces: what = "\"${}\" names no group"; break;
    case TemplateError::kBareName: what = "a group name is written ${name}"; break;
    case TemplateError::kNotCompiled: what = "no compiled pattern"; break;
    case TemplateError::kNone: break;
  }
  std::string shown;
  // Non-ASCII units are shown as '?', so the message stays plain ASCII.
  for (char16_t u : reference) shown += u < 0x80 ? static_cast<char>(u) : '?';
  // Columns count from 1: a reference found at position 4 is reported at "column 5".
  std::string message = "replacement template, column " + std::to_string(position + 1) + ": " + what;
  if (!shown.empty()) message += " (" + shown + ")";
  return message;
}

}  // namespace

// problem is written on both paths without a null check, so callers must pass one.
bool Replacement::Prepare(const Regex& regex, std::u16string_view text, TemplateProblem* problem) {
  literals_.clear();
  pieces_.clear();
  // fail clears both members again, so a rejected template expands to nothing rather than to a
  // part of itself.
  auto fail = [&](TemplateError error, size_t at, size_t length) {
    literals_.clear();
    pieces_.clear();
    problem->error = error;
    problem->position = static_cast<int>(at);
    problem->message = Describe(error, problem->position, text.substr(at, length));
    return false;
  };
  const CompiledPattern* compiled = regex.compiled_.get();
  if (!compiled) return fail(TemplateError::kNotCompiled, 0, 0);
  const int highest = compiled->maxGroupNumber;
  // Adjacent literal text merges into a single piece; for example, "a\tb" becomes one piece with
  // offset 0 and length 3 in literals_.
  auto literal = [&](std::u16string_view piece) {
    if (!pieces_.empty() && pieces_.back().group < 0) {
      pieces_.back().length += piece.size();
    } else {
      pieces_.push_back({-1, literals_.size(), piece.size()});
    }
    literals_.append(piece);
  };
  size_t i = 0;
  while (i < text.size()) {
    char16_t u = text[i];
    char16_t next = i + 1 < text.size() ? text[i + 1] : 0;
    if (u == '\\') {
      switch (next) {
        case 'n': literal(u"\n"); break;
        case 'r': literal(u"\r"); break;
        case 't': literal(u"\t"); break;
        case '\\': literal(u"\\"); break;
        // An unknown escape keeps only the backslash as a literal and reads the next unit on its
        // own: "\q" stays "\q" and "\$1" gives "\" followed by group 1. A trailing backslash sees
        // next = 0 and lands here as well.
        default: literal(text.substr(i, 1)); ++i; continue;
      }
      i += 2;
      continue;
    }
    // A "$" at the very end of the template stands for itself.
    if (u != '$' || i + 1 >= text.size()) {
      literal(text.substr(i, 1));
      ++i;
      continue;
    }
    int group;
    size_t length;
    if (next == '$') {
      literal(u"$");
      i += 2;
      continue;
    } else if (IsDigit(next)) {
      // At most two digits are read, so "$123" is group 12 followed by a literal "3".
      length = i + 2 < text.size() && IsDigit(text[i + 2]) ? 3 : 2;
      group = DigitsValue(text.substr(i + 1, length - 1));
    } else if (next == '{') {
      // The first "}" closes the reference, so a name can never contain "}".
      size_t close = text.find(u'}', i + 2);
      if (close == std::u16string_view::npos) return fail(TemplateError::kUnclosedBrace, i, 2);
      length = close + 1 - i;
      std::u16string_view name = text.substr(i + 2, close - i - 2);
      if (name.empty()) return fail(TemplateError::kEmptyBraces, i, length);
      // Digits inside braces have no length limit: "${007}" is group 7, and very large values are
      // caught by DigitsValue.
      if (std::all_of(name.begin(), name.end(), IsDigit)) {
        group = DigitsValue(name);
      } else {
        // A negative result for an unknown name is rejected by the range check below.
        group = compiled->FindGroupNumber(name);
      }
    } else if (StartsName(next)) {
      size_t end = i + 1;
      while (end < text.size() && (StartsName(text[end]) || IsDigit(text[end]))) ++end;
      return fail(TemplateError::kBareName, i, end - i);
    } else {
      literal(text.substr(i, 1));
      ++i;
      continue;
    }
    // Every reference is checked against the pattern's highest group; with two groups, "$3" fails
    // at its "$" with length 2.
    if (group < 0 || group > highest) return fail(TemplateError::kNoSuchGroup, i, length);
    pieces_.push_back({group, 0, 0});
    i += length;
  }
  problem->error = TemplateError::kNone;
  problem->position = -1;
  problem->message.clear();
  return true;
}

void Replacement::Expand(const SearchResult& match, std::u16string* out) const {
  // Group text comes from the result's own source, not from any text a caller passes alongside it.
  const std::u16string* subject = match.Source() ? match.Source()->subjectText.get() : nullptr;
  for (const Piece& piece : pieces_) {
    if (piece.group < 0) {
      out->append(literals_, piece.offset, piece.length);
      continue;
    }
    int start = match.GetGroupStart(piece.group), end = match.GetGroupEnd(piece.group);
    // A group that took no part, or an odd span, gives nothing.
    if (!subject || start < 0 || end <= start || start >= static_cast<int>(subject->size())) continue;
    // An end beyond the subject is clipped, so the append never reads past it.
    end = std::min(end, static_cast<int>(subject->size()));
    out->append(*subject, start, end - start);
  }
}

bool Replacement::IsLiteral() const {
  // Also true for an empty template, which expands to nothing for every match.
  return std::none_of(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.group >= 0; });
}

ReplaceResult ReplaceMatches(std::u16string_view subject, const std::vector<const SearchResult*>& matches,
                             const Replacement& replacement) {
  // A right-to-left search may list its matches from the end; the text is
  // rebuilt left to right.
  std::vector<const SearchResult*> ordered(matches);
  std::stable_sort(ordered.begin(), ordered.end(), [](const SearchResult* a, const SearchResult* b) {
    return a->GetMatchStart() < b->GetMatchStart();
  });
  ReplaceResult result;
  result.spans.reserve(ordered.size());
  // The number of subject units already emitted, either copied or covered by a replaced match.
  size_t copied = 0;
  for (const SearchResult* match : ordered) {
    int from = match->GetMatchStart(), to = match->GetMatchEnd();
    // Overlapping the previous one (never produced by SearchAll) or off the subject.
    if (from < 0 || static_cast<size_t>(from) < copied || static_cast<size_t>(to) > subject.size()) continue;
    // For "a-b" with matches [0,1] and [2,3] and the template "X", this appends nothing, then "X",
    // then "-", then "X", and finally the empty tail, giving "X-X" with the spans [0,1] and [2,3].
    result.text.append(subject.substr(copied, from - copied));
    int at = static_cast<int>(result.text.size());
    replacement.Expand(*match, &result.text);
    // Spans are positions in the rebuilt text, not in the subject.
    result.spans.push_back({at, static_cast<int>(result.text.size())});
    copied = static_cast<size_t>(to);
  }
  result.text.append(subject.substr(std::min(copied, subject.size())));
  return result;
}

ReplaceResult Regex::ReplaceUtf16(std::u16string_view subject, const Replacement& replacement,
                                  int start) {
  // The results hold the Regex's own copy of the subject; it has the same content as the view, so
  // their positions apply to it.
  SearchResults matches = SearchAllUtf16(subject, start);
  std::vector<const SearchResult*> listed;
  listed.reserve(matches.size());
  for (const auto& match : matches) listed.push_back(match.get());
  // The raw pointers stay valid because matches outlives this call.
  return ReplaceMatches(subject, listed, replacement);
}

std::string Regex::Replace(std::string_view subject, const Replacement& replacement, int start,
                           size_t* count) {
  ReplaceResult result = ReplaceUtf16(platform::AnsiToUtf16(subject), replacement, start);
  // The count comes from the UTF-16 result, before the text is converted back to ANSI.
  if (count) *count = result.count();
  return platform::Utf16ToAnsi(result.text);
}

}  // namespace engine
