// One input searched as vintrel-grep's options ask, its output written to a
// sink. A Searcher owns its own compiled pattern, so each thread of a tree
// search has one; it reads the input in blocks and keeps only the current
// line (and the -B lines before it), so memory does not grow with the file.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/grep_options.h"
#include "cli/required_text.h"
#include "vintrel/vintrel.h"

namespace cli {

// Where a searcher's output goes: collected, handed on in pieces.
class Sink {
 public:
  explicit Sink(std::function<void(Sink&)> flush) : flush_(std::move(flush)) {}
  void Write(std::string_view text) {
    buffer += text;
    if (buffer.size() >= 65536) flush_(*this);
  }
  std::string buffer;
  bool startsWithGroup = false;  // its first output opens a context group

 private:
  std::function<void(Sink&)> flush_;
};

struct SearchOutcome {
  long long selected = 0;  // lines (whole mode: matches)
  bool error = false;      // a message went to standard error
  bool aborted = false;    // the matcher gave up on a search
  bool stopped = false;    // Ctrl+C
};

// The pattern the options make of the patterns given (-e, -f, -F, -w, -x),
// as UTF-16; *nothing when no pattern was given at all (-f /dev/null).
std::u16string BuildPattern(const GrepOptions& options, bool* nothing);

class Searcher {
 public:
  // shared: whether every selected line should stop every searcher (-q).
  Searcher(const GrepOptions& options, std::atomic<bool>* quit, engine::SearchControl* control);
  // False with *error when the pattern cannot be compiled or the template
  // refers to groups the pattern lacks.
  bool Prepare(std::string* error);

  // Searches the open descriptor fd, shown as name.
  SearchOutcome Search(int fd, const std::string& name, Sink& out);

 private:
  struct Line;
  void SearchLines(int fd, const std::string& name, Sink& out, SearchOutcome* outcome);
  void SearchWhole(int fd, const std::string& name, Sink& out, SearchOutcome* outcome);
  bool Matches(Line& line);
  void PrintLine(Line& line, bool selected, const std::u16string& units, Sink& out);
  void PrintPrefix(const std::string& name, long long lineNumber, long long byteOffset, char sep,
                   std::string* to) const;
  void Decode(std::string_view bytes, std::u16string* out) const;
  std::string Encode(std::u16string_view text) const;
  bool ReadBlock(int fd, std::string* data, bool* eof, std::string* error);

  const GrepOptions& options_;
  std::atomic<bool>* quit_;
  engine::SearchControl* control_;
  std::unique_ptr<engine::Regex> regex_;
  // The same pattern with LINE_ANCHORS, run over many lines at once to find
  // the lines worth a search of their own; absent where that could miss one.
  std::unique_ptr<engine::Regex> blockRegex_;
  bool shareSearch_ = false;
  bool exactShare_ = true;  // a match inside a line found so is the line's own
  bool crShare_ = false;    // lines with a CR share it too
  // Texts one of which every match holds: a line without any is not searched.
  TextScan required_;
  std::u16string block_;
  std::unique_ptr<char[]> readBuffer_;
  engine::Replacement replacement_;
  bool matchNothing_ = false;
  bool showNames_ = false;
  std::string name_;
  std::u16string subject_;  // the current line as UTF-16, reused
  std::u16string contextUnits_;  // a context line whose matches are marked
  std::vector<uint32_t> offsets_;
};

// Whether names prefix the output (-H, -h, several inputs or a tree).
bool ShowNames(const GrepOptions& options);

// The "--" line between groups of context, colored as asked.
std::string GroupSeparator(const GrepOptions& options);

}  // namespace cli
