#include "cli/searcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cstring>
#include <deque>

#include "cli/json.h"
#include "cli/utf8.h"
#include "engine/unit_scan.h"
#include "platform/codepage.h"

namespace cli {
namespace {

constexpr size_t kBlock = 256 * 1024;
constexpr size_t kBinaryProbe = 32 * 1024;

bool IsMeta(char16_t u, bool extended) {
  return std::u16string_view(u"\\^$.|?*+()[]{}").find(u) != std::u16string_view::npos ||
         (extended && (u == '#' || u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f' || u == '\v'));
}

std::u16string Escape(std::u16string_view text, bool extended) {
  std::u16string out;
  for (char16_t u : text) {
    if (IsMeta(u, extended)) out += u'\\';  // under --extended an escaped blank is kept
    out += u;
  }
  return out;
}

// Whether one search over many lines at once (LINE_ANCHORS on, so "^" and
// "$" hold at each line's ends) finds a match starting in every line that
// has one of its own (kVerify), and whether a match it finds inside a line is
// one of the line's own (kExact). Neither holds where the pattern can tell a
// line's end from the LF after it in a way that makes it fail, or cannot give
// back what it took: negative look-arounds, atomic groups and possessive
// repetitions, recursion, conditionals, \A \z \Z \G, and an option group
// that switches an option off (it might be LINE_ANCHORS). A positive
// look-around can only find more, so its candidates are asked on their own.
enum class Sharing { kNo, kVerify, kExact };

Sharing LinesShareASearch(std::u16string_view p) {
  auto letter = [](char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  Sharing sharing = Sharing::kExact;
  for (size_t i = 0; i < p.size(); ++i) {
    char16_t c = p[i], next = i + 1 < p.size() ? p[i + 1] : 0;
    if (c == '\\') {
      if (next && std::u16string_view(u"AzZGKQ").find(next) != std::u16string_view::npos) return Sharing::kNo;
      ++i;
      continue;
    }
    if ((c == '*' || c == '+' || c == '?' || c == '}') && next == '+') return Sharing::kNo;
    if (c != '(' || next != '?') continue;
    char16_t kind = i + 2 < p.size() ? p[i + 2] : 0;
    char16_t after = i + 3 < p.size() ? p[i + 3] : 0;
    if (kind == ':' || kind == 'P' || kind == '\'' || kind == '#') continue;
    if (kind == '=' || (kind == '<' && after == '=')) {
      sharing = Sharing::kVerify;
      continue;
    }
    if (kind == '<' && after != '!') continue;  // a named group
    if (kind == 'R' || !letter(kind)) return Sharing::kNo;
    for (size_t k = i + 2; k < p.size() && p[k] != ':' && p[k] != ')'; ++k)
      if (p[k] == '-' || !letter(p[k])) return Sharing::kNo;
  }
  return sharing;
}

}  // namespace

std::u16string BuildPattern(const GrepOptions& options, bool* nothing) {
  const bool extended = (options.flags & engine::EXTENDED) != 0;
  // Under --extended a "#" comment runs to the line's end: a line break
  // keeps it from swallowing the ")" that closes the wrapper.
  const std::u16string close = extended ? u"\n)" : u")";
  std::vector<std::u16string> parts;
  for (const auto& p : options.patterns) {
    std::u16string text = options.encoding == Encoding::kGbk ? platform::AnsiToUtf16(p) : Utf8ToUtf16(p);
    parts.push_back(options.fixed ? Escape(text, extended) : text);
  }
  *nothing = parts.empty();
  std::u16string pattern;
  if (parts.size() == 1) {
    pattern = parts[0];
  } else {
    for (size_t i = 0; i < parts.size(); ++i) pattern += (i ? u"|(?:" : u"(?:") + parts[i] + close;
  }
  if (options.word) pattern = u"(?<!\\w)(?:" + pattern + close + u"(?!\\w)";
  if (options.wholeLine) pattern = u"^(?:" + pattern + close + u"$";
  // An empty pattern matches everywhere, as in grep; the engine compiles
  // nothing from an empty text.
  if (pattern.empty()) pattern = u"(?:)";
  return pattern;
}

// As grep: names with several operands, or a tree; -r over one file alone
// shows none.
bool ShowNames(const GrepOptions& options) {
  if (options.withFileName >= 0) return options.withFileName == 1;
  if (options.files.size() > 1) return true;
  if (!options.recursive) return false;
  if (options.files.empty()) return true;
  struct stat st;
  return options.files[0] != "-" && stat(options.files[0].c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string GroupSeparator(const GrepOptions& options) {
  return (options.color ? options.colors.Wrap(options.colors.se, "--") : "--") + "\n";
}

struct Searcher::Line {
  std::string_view bytes;    // without its terminator
  std::string_view subject;  // what is searched: without the CR under --crlf
  long long number = 0;
  long long offset = 0;      // of its first byte in the input
  bool decoded = false;
  bool offsetsReady = false;
  engine::SearchResults matches;  // SearchAll's list, made when needed
  bool listed = false;
};

Searcher::Searcher(const GrepOptions& options, std::atomic<bool>* quit,
                   engine::SearchControl* control)
    : options_(options), quit_(quit), control_(control) {}

bool Searcher::Prepare(std::string* error) {
  showNames_ = ShowNames(options_);
  regex_ = engine::Regex::Create();
  if (!regex_) {
    *error = "out of memory";
    return false;
  }
  std::u16string pattern = BuildPattern(options_, &matchNothing_);
  if (!regex_->CompileUtf16(pattern, options_.flags)) {
    *error = "the pattern cannot be compiled (groups nested more deeply than the engine allows, or out of memory)";
    return false;
  }
  regex_->SetSearchControl(control_);
  shareSearch_ = !matchNothing_ && !options_.whole && !options_.nulRecords &&
                 options_.encoding == Encoding::kUtf8 &&
                 !(options_.flags & (engine::RIGHT_TO_LEFT | engine::EXTENDED));
  exactShare_ = true;
  for (const auto& p : options_.patterns) {
    if (!shareSearch_ || options_.fixed) continue;
    Sharing sharing = LinesShareASearch(Utf8ToUtf16(p));
    shareSearch_ = sharing != Sharing::kNo;
    if (sharing == Sharing::kVerify) exactShare_ = false;
  }
  if (!matchNothing_ && !options_.whole && options_.encoding == Encoding::kUtf8 &&
      !(options_.flags & engine::RIGHT_TO_LEFT))
    required_.Prepare(RequiredTexts(pattern, options_.flags));
  // Only "^" and "$" read a CR as a line end of its own under LINE_ANCHORS.
  crShare_ = pattern.find_first_of(u"^$") == std::u16string::npos;
  if (shareSearch_) {
    blockRegex_ = engine::Regex::Create();
    shareSearch_ = blockRegex_ && blockRegex_->CompileUtf16(pattern, options_.flags | engine::LINE_ANCHORS);
    if (shareSearch_) blockRegex_->SetSearchControl(control_);
  }
  if (options_.replace) {
    std::u16string text = options_.encoding == Encoding::kGbk ? platform::AnsiToUtf16(options_.replacement)
                                                             : Utf8ToUtf16(options_.replacement);
    engine::TemplateProblem problem;
    if (!replacement_.Prepare(*regex_, text, &problem)) {
      *error = problem.message;
      return false;
    }
  }
  return true;
}

void Searcher::Decode(std::string_view bytes, std::u16string* out) const {
  if (options_.encoding == Encoding::kGbk) {
    *out = platform::AnsiToUtf16(bytes);
  } else {
    Utf8ToUtf16(bytes, out);
  }
}

std::string Searcher::Encode(std::u16string_view text) const {
  return options_.encoding == Encoding::kGbk ? platform::Utf16ToAnsi(text) : Utf16ToUtf8(text);
}

void Searcher::PrintPrefix(const std::string& name, long long lineNumber, long long byteOffset,
                           char sep, std::string* to) const {
  const GrepColors& c = options_.colors;
  auto part = [&](const std::string& sgr, std::string_view text) {
    *to += options_.color ? c.Wrap(sgr, text) : std::string(text);
  };
  if (showNames_) {
    part(c.fn, name);
    if (options_.nullAfterName) {
      *to += '\0';
    } else {
      part(c.se, std::string_view(&sep, 1));
    }
  }
  if (lineNumber >= 0) {
    part(c.ln, std::to_string(lineNumber));
    part(c.se, std::string_view(&sep, 1));
  }
  if (byteOffset >= 0) {
    part(c.bn, std::to_string(byteOffset));
    part(c.se, std::string_view(&sep, 1));
  }
}

bool Searcher::ReadBlock(int fd, std::string* data, bool* eof, std::string* error) {
  // Read into a buffer of its own: growing data by a block would clear the
  // block first, which costs more than a small file's whole search.
  if (!readBuffer_) readBuffer_.reset(new char[kBlock]);
  ssize_t got;
  do {
    got = read(fd, readBuffer_.get(), kBlock);
  } while (got < 0 && errno == EINTR && !(control_ && control_->stop.load()));
  if (got < 0) {
    *error = std::strerror(errno);
    return false;
  }
  data->append(readBuffer_.get(), static_cast<size_t>(got));
  *eof = got == 0;
  return true;
}

SearchOutcome Searcher::Search(int fd, const std::string& name, Sink& out) {
  SearchOutcome outcome;
  name_ = name;
  if (options_.whole) {
    SearchWhole(fd, name, out, &outcome);
  } else {
    SearchLines(fd, name, out, &outcome);
  }
  return outcome;
}

// Selected when the pattern matches anywhere in the line, an empty match
// included; a right-to-left pattern searches from the line's end.
bool Searcher::Matches(Line& line) {
  if (matchNothing_) return false;
  Decode(line.subject, &subject_);
  line.decoded = true;
  int start = options_.flags & engine::RIGHT_TO_LEFT ? static_cast<int>(subject_.size()) : 0;
  int s, e;
  return regex_->FindUtf16(subject_, start, &s, &e);
}

void Searcher::SearchLines(int fd, const std::string& name, Sink& out, SearchOutcome* outcome) {
  const char terminator = options_.nulRecords ? '\0' : '\n';
  const bool contextual = options_.after > 0 || options_.before > 0;
  const bool printsLines = !options_.quiet && !options_.count && options_.list == ListFiles::kNone;
  std::string data, error;
  size_t pos = 0;
  bool eof = false, binary = false, probed = false;
  long long number = 0, offset = 0, lastPrinted = 0, afterLeft = 0;
  bool printedAny = false, stopAfterContext = false;
  struct Kept {
    std::string bytes;
    long long number, offset;
  };
  std::deque<Kept> before;
  // The lines searched together: data[.., blockEnd) is block_, the current
  // line starts at blockUnit, and the next match found in the block lies at
  // candidateStart .. candidateEnd.
  bool shared = shareSearch_;
  size_t blockEnd = 0, blockUnit = 0;
  int candidateStart = -1, candidateEnd = -1;
  // Where the next required text lies in data (data.size(): none there yet).
  size_t textAt = std::string::npos;
  // Given up where most lines hold a text: the many-lines search costs less
  // than asking each of them.
  bool useTexts = !required_.Empty();
  long long candidates = 0;
  const bool mayPassOver = !options_.invert && !options_.passthru && !contextual;
  auto printContext = [&](std::string_view bytes, long long n, long long at) {
    if (options_.onlyMatching) return;
    if (printedAny && n > lastPrinted + 1 && contextual) out.Write(GroupSeparator(options_));
    if (!printedAny && contextual) out.startsWithGroup = true;
    Line context;
    context.bytes = context.subject = bytes;
    if (options_.crlf && !context.subject.empty() && context.subject.back() == '\r') context.subject.remove_suffix(1);
    context.number = n;
    context.offset = at;
    // Under -v a context line is one that matches: grep marks its matches.
    if (options_.invert && options_.color && !options_.colors.mc.empty()) Decode(context.subject, &contextUnits_);
    PrintLine(context, false, contextUnits_, out);
    printedAny = true;
    lastPrinted = n;
  };
  for (;;) {
    if ((quit_ && quit_->load(std::memory_order_relaxed)) || (control_ && control_->stop.load())) {
      outcome->stopped = control_ && control_->stop.load();
      break;
    }
    if (useTexts && mayPassOver && !stopAfterContext) {
      // The lines before the one with the next required text are neither
      // selected nor printed: counted and passed over at once.
      if (textAt == std::string::npos || textAt < pos) textAt = required_.Find(data.data(), pos, data.size());
      const size_t lineBreak = textAt == data.size() ? data.rfind(terminator) : data.rfind(terminator, textAt);
      if (lineBreak != std::string::npos && lineBreak >= pos) {
        number += std::count(data.begin() + static_cast<long>(pos), data.begin() + static_cast<long>(lineBreak) + 1, terminator);
        offset += static_cast<long long>(lineBreak + 1 - pos);
        pos = lineBreak + 1;
      }
    }
    size_t end = data.find(terminator, pos);
    if (end == std::string::npos && !eof) {
      data.erase(0, pos);
      pos = 0;
      blockEnd = 0;
      textAt = std::string::npos;
      if (!ReadBlock(fd, &data, &eof, &error)) {
        if (control_ && control_->stop.load()) {
          outcome->stopped = true;
        } else if (!options_.noMessages) {
          std::fprintf(stderr, "vintrel-grep: %s: %s\n", name.c_str(), error.c_str());
          outcome->error = true;
        } else {
          outcome->error = true;
        }
        break;
      }
      if (!probed) {
        probed = true;
        binary = options_.binary == Binary::kDetect && !options_.nulRecords &&
                 std::memchr(data.data(), '\0', std::min(data.size(), kBinaryProbe)) != nullptr;
      }
      continue;
    }
    if (end == std::string::npos && pos >= data.size()) break;  // the end, no partial line
    size_t lineEnd = end == std::string::npos ? data.size() : end;
    const size_t lineStart = pos;
    Line line;
    line.bytes = std::string_view(data).substr(pos, lineEnd - pos);
    line.subject = line.bytes;
    if (options_.crlf && !line.subject.empty() && line.subject.back() == '\r')
      line.subject.remove_suffix(1);
    line.number = ++number;
    line.offset = offset;
    offset += static_cast<long long>(lineEnd - pos) + (end == std::string::npos ? 0 : 1);
    pos = end == std::string::npos ? data.size() : end + 1;

    if (stopAfterContext) {
      // -m reached: only the trailing context is left to print.
      if (afterLeft-- <= 0 || !printsLines) break;
      printContext(line.bytes, line.number, line.offset);
      continue;
    }
    bool matched;
    if (useTexts) {
      if (textAt == std::string::npos || textAt < lineStart)
        textAt = required_.Find(data.data(), lineStart, data.size());
      // A line holding none of the texts cannot match.
      matched = textAt < lineEnd && Matches(line);
      if (textAt < lineEnd && ++candidates * 2 > line.number && line.number >= 1000) useTexts = false;
    } else if (shared && end != std::string::npos) {
      if (lineStart >= blockEnd) {
        // Every complete line from here on, as one subject.
        blockEnd = data.rfind(terminator) + 1;
        Decode(std::string_view(data).substr(lineStart, blockEnd - lineStart), &block_);
        blockUnit = 0;
        candidateStart = -1;
      }
      const int from = static_cast<int>(blockUnit);
      // The block ends with a line break, so one is found.
      const int to = engine::FindUnit(block_.data(), static_cast<int>(blockUnit), static_cast<int>(block_.size()), u'\n');
      blockUnit = static_cast<size_t>(to) + 1;
      // Where the line's subject ends: before the CR that --crlf leaves out.
      const int subjectEnd = to - static_cast<int>(line.bytes.size() - line.subject.size());
      bool alone = false;
      if (candidateStart < from) {
        int s, e;
        bool found = blockRegex_->FindUtf16(block_, from, &s, &e);
        if (blockRegex_->Stopped()) {
          outcome->stopped = true;
          break;
        }
        candidateStart = found ? s : INT_MAX;
        candidateEnd = e;
        // Too deep for one search over many lines: each line on its own.
        if (blockRegex_->Aborted()) shared = false, alone = true;
      }
      // With LINE_ANCHORS a CR is a line break of its own, and no "$" holds
      // between a CR and its LF: where the pattern has either anchor, a line
      // with a CR is asked on its own.
      if (alone || (!crShare_ && std::memchr(line.bytes.data(), '\r', line.bytes.size()))) {
        matched = Matches(line);
      } else if (candidateStart > subjectEnd) {
        matched = false;  // no match starts in this line
      } else if (candidateEnd <= subjectEnd && exactShare_) {
        matched = true;  // a match inside the line is one of its own
        subject_.assign(block_, from, subjectEnd - from);
      } else {
        matched = Matches(line);  // a match running past the line's end: ask the line
      }
    } else {
      matched = Matches(line);
    }
    if (regex_->Aborted()) outcome->aborted = true;
    if (regex_->Stopped()) {
      outcome->stopped = true;
      break;
    }
    bool selected = matched != options_.invert;
    if (!selected) {
      if (!printsLines || binary) continue;
      if (options_.passthru) {
        printContext(line.bytes, line.number, line.offset);
      } else if (afterLeft > 0) {
        --afterLeft;
        printContext(line.bytes, line.number, line.offset);
      } else if (options_.before > 0) {
        before.push_back({std::string(line.bytes), line.number, line.offset});
        if (before.size() > static_cast<size_t>(options_.before)) before.pop_front();
      }
      continue;
    }
    ++outcome->selected;
    if (options_.quiet) {
      if (quit_) quit_->store(true);
      break;
    }
    if (options_.list != ListFiles::kNone) break;  // the name is all that is printed
    bool last = options_.maxCount >= 0 && outcome->selected >= options_.maxCount;
    if (printsLines && binary) {
      std::fprintf(stderr, "vintrel-grep: %s: binary file matches\n", name.c_str());
      break;
    }
    if (printsLines) {
      for (const Kept& k : before) printContext(k.bytes, k.number, k.offset);
      before.clear();
      if (contextual && printedAny && line.number > lastPrinted + 1)
        out.Write(GroupSeparator(options_));
      if (contextual && !printedAny) out.startsWithGroup = true;
      PrintLine(line, true, subject_, out);
      printedAny = true;
      lastPrinted = line.number;
      afterLeft = options_.after;
    }
    if (last) {
      if (!printsLines || afterLeft == 0) break;
      stopAfterContext = true;
    }
  }
  if (options_.count) {
    std::string text;
    if (showNames_) {
      text += options_.color ? options_.colors.Wrap(options_.colors.fn, name) : name;
      if (options_.nullAfterName) {
        text += '\0';
      } else {
        text += options_.color ? options_.colors.Wrap(options_.colors.se, ":") : ":";
      }
    }
    text += std::to_string(outcome->selected) + "\n";
    out.Write(text);
  }
  bool listed = (options_.list == ListFiles::kMatching && outcome->selected > 0) ||
                (options_.list == ListFiles::kNotMatching && outcome->selected == 0 && !outcome->error);
  // The exit status still follows the selected lines, as in grep 3.5 and later.
  if (listed && !options_.quiet) {
    std::string text = options_.color ? options_.colors.Wrap(options_.colors.fn, name) : name;
    text += options_.nullAfterName ? '\0' : '\n';
    out.Write(text);
  }
}

// A selected (":") or context ("-") line: as it is, or its matches marked,
// listed (-o) or replaced. units: the line's text decoded, wherever its
// matches are needed. Colors as grep gives them: the line's own color (sl or
// cx) before each stretch between matches and around the rest, which stops
// short of a CR at the end.
void Searcher::PrintLine(Line& line, bool selected, const std::u16string& units, Sink& out) {
  const char terminator = options_.nulRecords ? '\0' : '\n';
  const GrepColors& c = options_.colors;
  const std::string& matchColor = selected ? c.ms : c.mc;
  const std::string& lineColor = selected != (options_.invert && c.rv) ? c.sl : c.cx;
  const bool needMatches =
      selected ? !options_.invert && (options_.onlyMatching || options_.replace || options_.json ||
                                      (options_.color && !matchColor.empty()))
               : options_.invert && options_.color && !matchColor.empty();
  const char sep = selected ? ':' : '-';
  std::string text;
  // The rest of a line, in the line's color up to a CR at its end, and the
  // terminator.
  auto appendRest = [&](std::string rest) {
    std::string cr;
    if (!rest.empty() && rest.back() == '\r') cr = "\r", rest.pop_back();
    text += options_.color && !rest.empty() ? c.Wrap(lineColor, rest) : rest;
    text += cr;
    text += terminator;
  };
  if (!needMatches) {
    if (selected && options_.onlyMatching) return;  // -o -v: nothing to show
    PrintPrefix(name_, options_.lineNumbers ? line.number : -1, options_.byteOffset ? line.offset : -1,
                sep, &text);
    appendRest(std::string(line.bytes));
    out.Write(text);
    return;
  }
  int start = options_.flags & engine::RIGHT_TO_LEFT ? static_cast<int>(units.size()) : 0;
  engine::SearchResults matches = regex_->SearchAllUtf16(units, start);
  std::sort(matches.begin(), matches.end(),
            [](const auto& a, const auto& b) { return a->GetMatchStart() < b->GetMatchStart(); });
  const bool gbk = options_.encoding == Encoding::kGbk;
  if (!gbk) Utf8UnitOffsets(line.subject, &offsets_);
  // The input's own bytes for a stretch of the line (UTF-8); GBK re-encoded.
  auto bytesOf = [&](int from, int to) -> std::string {
    if (gbk) return Encode(std::u16string_view(units).substr(from, to - from));
    return std::string(line.subject.substr(offsets_[from], offsets_[to] - offsets_[from]));
  };
  auto byteAt = [&](int unit) -> long long {
    return gbk ? static_cast<long long>(Encode(std::u16string_view(units).substr(0, unit)).size())
               : offsets_[unit];
  };
  if (options_.json) {
    for (const auto& m : matches) {
      text += "{\"file\":" + JsonString(name_) + ",\"line\":" + std::to_string(line.number) +
              ",\"start\":" + std::to_string(m->GetMatchStart()) + ",\"end\":" + std::to_string(m->GetMatchEnd()) +
              ",\"text\":" + JsonString(Utf16ToUtf8(m->GetGroupTextUtf16(0))) + ",\"groups\":[";
      for (int n = 1; n <= m->GetGroupCount(); ++n) {
        if (n > 1) text += ',';
        text += "{\"start\":" + std::to_string(m->GetGroupStart(n)) + ",\"end\":" + std::to_string(m->GetGroupEnd(n)) +
                ",\"text\":" + JsonString(Utf16ToUtf8(m->GetGroupTextUtf16(n))) + "}";
      }
      text += "]}\n";
    }
    out.Write(text);
    return;
  }
  auto replacementOf = [&](const engine::SearchResult& m) {
    std::u16string r;
    replacement_.Expand(m, &r);
    return Encode(r);
  };
  auto marked = [&](std::string piece) {
    return options_.color && !piece.empty() ? c.Wrap(matchColor, piece) : piece;
  };
  if (options_.onlyMatching) {
    for (const auto& m : matches) {
      int s = m->GetMatchStart(), e = m->GetMatchEnd();
      if (e <= s && !options_.replace) continue;  // grep prints no empty match
      PrintPrefix(name_, options_.lineNumbers ? line.number : -1,
                  options_.byteOffset ? line.offset + byteAt(s) : -1, ':', &text);
      text += marked(options_.replace ? replacementOf(*m) : bytesOf(s, e));
      text += terminator;
    }
    out.Write(text);
    return;
  }
  PrintPrefix(name_, options_.lineNumbers ? line.number : -1, options_.byteOffset ? line.offset : -1,
              sep, &text);
  int copied = 0;
  for (const auto& m : matches) {
    int s = m->GetMatchStart(), e = m->GetMatchEnd();
    if (s < copied || (e <= s && !options_.replace)) continue;
    if (options_.color) text += c.Start(lineColor);
    text += bytesOf(copied, s);
    text += marked(options_.replace ? replacementOf(*m) : bytesOf(s, e));
    copied = e;
  }
  // With the CR that --crlf kept out.
  appendRest(bytesOf(copied, static_cast<int>(units.size())) + std::string(line.bytes.substr(line.subject.size())));
  out.Write(text);
}

void Searcher::SearchWhole(int fd, const std::string& name, Sink& out, SearchOutcome* outcome) {
  std::string data, error;
  bool eof = false;
  while (!eof) {
    if (!ReadBlock(fd, &data, &eof, &error)) {
      if (control_ && control_->stop.load()) {
        outcome->stopped = true;
        return;
      }
      if (!options_.noMessages) std::fprintf(stderr, "vintrel-grep: %s: %s\n", name.c_str(), error.c_str());
      outcome->error = true;
      return;
    }
  }
  const bool binary = options_.binary == Binary::kDetect &&
                      std::memchr(data.data(), '\0', std::min(data.size(), kBinaryProbe)) != nullptr;
  const bool gbk = options_.encoding == Encoding::kGbk;
  std::u16string subject;
  Decode(data, &subject);
  if (matchNothing_) subject.clear();
  std::string text;
  auto namePrefix = [&](std::string* to) { PrintPrefix(name, -1, -1, ':', to); };
  const bool printsMatches = !options_.quiet && !options_.count && options_.list == ListFiles::kNone;
  if (options_.count && !options_.color && options_.maxCount < 0) {
    // Counted without keeping a result per match.
    outcome->selected = static_cast<long long>(regex_->CountAllUtf16(std::move(subject), options_.start));
  } else if (options_.replace && printsMatches && !options_.onlyMatching) {
    engine::ReplaceResult replaced = regex_->ReplaceUtf16(subject, replacement_, options_.start);
    outcome->selected = static_cast<long long>(replaced.count());
    if (binary && outcome->selected > 0) {
      std::fprintf(stderr, "vintrel-grep: %s: binary file matches\n", name.c_str());
    } else if (outcome->selected > 0) {
      int copied = 0;
      std::u16string_view all(replaced.text);
      for (const auto& span : replaced.spans) {
        text += Encode(all.substr(copied, span.start - copied));
        std::string piece = Encode(all.substr(span.start, span.end - span.start));
        text += options_.color && !piece.empty() ? options_.colors.Wrap(options_.colors.ms, piece) : piece;
        copied = span.end;
      }
      text += Encode(all.substr(copied));
    }
  } else {
    engine::SearchResults matches = regex_->SearchAllUtf16(subject, options_.start);
    size_t keep = matches.size();
    if (options_.maxCount >= 0) keep = std::min(keep, static_cast<size_t>(options_.maxCount));
    outcome->selected = static_cast<long long>(keep);
    if (printsMatches && binary && keep > 0) {
      std::fprintf(stderr, "vintrel-grep: %s: binary file matches\n", name.c_str());
    } else if (printsMatches) {
      long long lineNumber = 1;
      size_t counted = 0;  // units whose line breaks are in lineNumber
      for (size_t i = 0; i < keep; ++i) {
        const engine::SearchResult& m = *matches[i];
        if (options_.json) {
          std::string json;
          if (showNames_) json += "\"file\":" + JsonString(name) + ",";
          auto textOf = [&](int n) {
            return gbk ? Utf16ToUtf8(platform::AnsiToUtf16(m.GetGroupText(n))) : Utf16ToUtf8(m.GetGroupTextUtf16(n));
          };
          text += "{" + json + "\"start\":" + std::to_string(m.GetMatchStart()) + ",\"end\":" +
                  std::to_string(m.GetMatchEnd()) + ",\"text\":" + JsonString(textOf(0)) + ",\"groups\":[";
          for (int n = 1; n <= m.GetGroupCount(); ++n) {
            if (n > 1) text += ',';
            text += "{\"start\":" + std::to_string(m.GetGroupStart(n)) + ",\"end\":" +
                    std::to_string(m.GetGroupEnd(n)) + ",\"text\":" + JsonString(textOf(n)) + "}";
          }
          text += "]}\n";
        } else {
          long long at = -1;
          int s = std::max(m.GetMatchStart(), 0);
          if (options_.lineNumbers) {
            for (; counted < static_cast<size_t>(s) && counted < subject.size(); ++counted)
              if (subject[counted] == '\n') ++lineNumber;
          }
          if (options_.byteOffset) at = static_cast<long long>(Encode(std::u16string_view(subject).substr(0, s)).size());
          PrintPrefix(name, options_.lineNumbers ? lineNumber : -1, at, ':', &text);
          std::string piece = options_.replace ? [&] {
            std::u16string r;
            replacement_.Expand(m, &r);
            return Encode(r);
          }()
                                               : gbk ? m.GetMatchText() : Utf16ToUtf8(m.GetGroupTextUtf16(0));
          text += options_.color && !piece.empty() ? options_.colors.Wrap(options_.colors.ms, piece) : piece;
          text += '\n';
        }
        if (text.size() >= 65536) {
          out.Write(text);
          text.clear();
        }
      }
    }
  }
  (void)namePrefix;
  out.Write(text);
  if (regex_->Aborted()) outcome->aborted = true;
  if (regex_->Stopped()) outcome->stopped = true;
  if (options_.quiet && outcome->selected > 0 && quit_) quit_->store(true);
  if (options_.count) {
    std::string line;
    namePrefix(&line);
    out.Write(line + std::to_string(outcome->selected) + "\n");
  }
  bool listed = (options_.list == ListFiles::kMatching && outcome->selected > 0) ||
                (options_.list == ListFiles::kNotMatching && outcome->selected == 0);
  if (listed && !options_.quiet) {
    std::string line = options_.color ? options_.colors.Wrap(options_.colors.fn, name) : name;
    line += options_.nullAfterName ? '\0' : '\n';
    out.Write(line);
  }
}

}  // namespace cli
