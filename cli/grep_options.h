// vintrel-grep's command line: what it asks for, or why it is not usable.
// grep's letters mean what they mean in grep; the engine's own options are
// long names only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum class Encoding { kUtf8, kGbk };
enum class ListFiles { kNone, kMatching, kNotMatching };  // -l, -L
enum class Binary { kDetect, kText };                      // -a: kText

// The SGR parameters of each part of colored output, as GNU grep takes them
// from GREP_COLORS; an empty one leaves its part uncolored.
struct GrepColors {
  std::string ms = "01;31";  // a match in a selected line
  std::string mc = "01;31";  // a match in a context line
  std::string sl, cx;        // the rest of a selected, a context line
  std::string fn = "35", ln = "32", bn = "32", se = "36";  // name, line, byte, separator
  bool rv = false;  // with -v, sl and cx trade places
  bool ne = false;  // no erase to the end of the line after each sequence

  // "\33[<sgr>m\33[K" and "\33[m\33[K"; both empty for an empty sgr.
  std::string Start(const std::string& sgr) const;
  std::string End(const std::string& sgr) const;
  std::string Wrap(const std::string& sgr, std::string_view text) const;
};

// GREP_COLORS's value (null: unset) over the defaults, read as GNU grep reads
// it: "name=value" entries between colons, "mt" setting ms and mc, "rv" and
// "ne" alone; unknown names are passed over, and a value that is not digits
// and ";" ends the reading, that entry left out.
GrepColors ParseGrepColors(const char* value);

struct GrepOptions {
  // The pattern
  std::vector<std::string> patterns;      // -e, -f or the first operand; one per line
  std::vector<std::string> patternFiles;  // -f, read by the caller
  bool patternGiven = false;              // -e or -f seen: every operand is a file
  uint32_t flags = 0;                     // the engine's flags
  bool fixed = false;                     // -F
  bool word = false;                      // -w
  bool wholeLine = false;                 // -x
  Encoding encoding = Encoding::kUtf8;

  // What is searched
  std::vector<std::string> files;  // empty: standard input, or "." with -r
  bool recursive = false;          // -r
  bool followLinks = false;        // -R
  std::vector<std::string> include, exclude, excludeDir;
  std::string label = "(standard input)";
  bool whole = false;              // -U: the whole input is one subject
  int start = 0;                   // --start, whole mode only
  bool startGiven = false;
  bool nulRecords = false;         // -z
  bool crlf = false;               // --crlf
  Binary binary = Binary::kDetect;

  // What is selected and printed
  bool invert = false;        // -v
  bool count = false;         // -c
  bool onlyMatching = false;  // -o
  bool lineNumbers = false;   // -n
  bool byteOffset = false;    // -b
  ListFiles list = ListFiles::kNone;
  int withFileName = -1;      // -H 1, -h 0, -1: several inputs
  long long maxCount = -1;    // -m
  bool quiet = false;         // -q
  bool noMessages = false;    // -s
  int after = 0, before = 0;  // -A, -B, -C
  bool color = false;         // resolved from --color and the terminal
  GrepColors colors;          // GREP_COLORS
  bool nullAfterName = false; // -Z, --null
  bool json = false;
  bool replace = false;
  std::string replacement;    // --replace's template, in the input's encoding
  bool passthru = false;
  bool help = false;
  bool version = false;
};

// Fills *options from argv[1..]; false with *error set on a usage error.
// stdoutIsTerminal decides --color=auto.
bool ParseGrepOptions(const std::vector<std::string>& args, bool stdoutIsTerminal,
                      GrepOptions* options, std::string* error);

// Splits a pattern argument at its line breaks, as grep does with -e and -f.
std::vector<std::string> SplitPatternLines(const std::string& text, bool fromFile);

extern const char kGrepHelp[];

}  // namespace cli
