/*
 * Turns vintrel-grep's argument list into GrepOptions and reads GREP_COLORS. ParseGrepOptions
 * scans the arguments once, splitting long options at '=' and short ones into letter clusters,
 * looks each up in kOptions and hands it to a Parser. The Parser writes most settings straight
 * into the options and keeps the color and context choices aside. Finish then takes the first
 * operand as the pattern when no -e or -f gave one, resolves context and color, and rejects option
 * mixes that -U and --json cannot honour. The first failure leaves its message in the error string
 * and ends the parse.
 */
#include "cli/grep_options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/flags.h"

namespace cli {
namespace {

// kOptionalValue is taken only from the "--name=value" form; the next argument is never consumed
// for it.
enum class Takes { kNothing, kValue, kOptionalValue };

// Every option once: its letter (0: long only), long name and what it takes.
struct OptionRule {
  char letter;
  const char* name;
  Takes takes;
};

// Lookups keep the last entry that matches, so 'q' resolves to the "silent" row, which Apply
// treats the same as "quiet". Long-only rows have letter 0, which no cluster letter can equal.
const OptionRule kOptions[] = {
    {'e', "regexp", Takes::kValue},          {'f', "file", Takes::kValue},
    {'i', "ignore-case", Takes::kNothing},   {'y', nullptr, Takes::kNothing},
    {'v', "invert-match", Takes::kNothing},  {'w', "word-regexp", Takes::kNothing},
    {'x', "line-regexp", Takes::kNothing},   {'c', "count", Takes::kNothing},
    {'o', "only-matching", Takes::kNothing}, {'n', "line-number", Takes::kNothing},
    {'b', "byte-offset", Takes::kNothing},   {'l', "files-with-matches", Takes::kNothing},
    {'L', "files-without-match", Takes::kNothing},
    {'H', "with-filename", Takes::kNothing}, {'h', "no-filename", Takes::kNothing},
    {'r', "recursive", Takes::kNothing},     {'R', "dereference-recursive", Takes::kNothing},
    {'m', "max-count", Takes::kValue},       {'q', "quiet", Takes::kNothing},
    {'q', "silent", Takes::kNothing},        {'s', "no-messages", Takes::kNothing},
    {'A', "after-context", Takes::kValue},   {'B', "before-context", Takes::kValue},
    {'C', "context", Takes::kValue},         {'a', "text", Takes::kNothing},
    {'z', "null-data", Takes::kNothing},     {'Z', "null", Takes::kNothing},
    {'U', "whole", Takes::kNothing},         {'F', "fixed-strings", Takes::kNothing},
    {'E', "extended-regexp", Takes::kNothing}, {'P', "perl-regexp", Takes::kNothing},
    {'V', "version", Takes::kNothing},
    {0, "color", Takes::kOptionalValue},     {0, "colour", Takes::kOptionalValue},
    {0, "include", Takes::kValue},           {0, "exclude", Takes::kValue},
    {0, "exclude-dir", Takes::kValue},       {0, "label", Takes::kValue},
    {0, "dot-all", Takes::kNothing},         {0, "line-anchors", Takes::kNothing},
    {0, "g-anchor", Takes::kNothing},        {0, "right-to-left", Takes::kNothing},
    {0, "extended", Takes::kNothing},        {0, "start", Takes::kValue},
    {0, "encoding", Takes::kValue},          {0, "json", Takes::kNothing},
    {0, "replace", Takes::kValue},           {0, "passthru", Takes::kNothing},
    {0, "crlf", Takes::kNothing},            {0, "help", Takes::kNothing},
};

// Accepts a whole decimal string from low to INT_MAX: "12" gives 12, while "", "12x", a value
// below low and anything beyond INT_MAX or beyond long long (errno set) all give false with *value
// untouched.
bool ParseNumber(const std::string& text, long long low, long long* value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < low || v > INT_MAX) return false;
  *value = v;
  return true;
}

class Parser {
 public:
  // terminal tells Finish whether standard output is a terminal, for --color=auto and its
  // synonyms.
  Parser(bool terminal, GrepOptions* options, std::string* error)
      : terminal_(terminal), o_(*options), error_(*error) {}

  bool Apply(const OptionRule& rule, const std::string& shown, const std::string* value);
  // grep's -NUM, the same as -C NUM.
  void Context(int lines) { context_ = lines; }
  bool Finish(std::vector<std::string> operands);

 private:
  // Reports a bad value with the option as typed, for example: invalid number "x" for --max-count.
  bool Number(const std::string& shown, const std::string& value, long long low, long long* out) {
    if (ParseNumber(value, low, out)) return true;
    error_ = "invalid number \"" + value + "\" for " + shown;
    return false;
  }

  bool terminal_;
  GrepOptions& o_;
  std::string& error_;
  // Kept until Finish: color_ as spelled on the command line, and -1 in the three counts meaning
  // not given, so Finish can tell an explicit 0 from none.
  std::string color_ = "auto";
  int context_ = -1, after_ = -1, before_ = -1;
};

// Options with a letter are handled by the switch on it; those with letter 0 fall through to the
// name chain. value is non-null for every kValue option and may be null only for --color.
bool Parser::Apply(const OptionRule& rule, const std::string& shown, const std::string* value) {
  std::string name = rule.name ? rule.name : "";
  long long n = 0;
  switch (rule.letter) {
    case 'e':
      // -e text with line breaks adds one pattern per line, and a trailing break adds an empty
      // pattern: "a\nb\n" gives "a", "b" and "".
      for (auto& p : SplitPatternLines(*value, false)) o_.patterns.push_back(p);
      o_.patternGiven = true;
      return true;
    // -f records only the file's name here, and counts as a given pattern so no operand is taken
    // as one.
    case 'f': o_.patternFiles.push_back(*value); o_.patternGiven = true; return true;
    case 'i': case 'y': o_.flags |= engine::IGNORE_CASE; return true;
    case 'v': o_.invert = true; return true;
    case 'w': o_.word = true; return true;
    case 'x': o_.wholeLine = true; return true;
    case 'c': o_.count = true; return true;
    case 'o': o_.onlyMatching = true; return true;
    case 'n': o_.lineNumbers = true; return true;
    case 'b': o_.byteOffset = true; return true;
    case 'l': o_.list = ListFiles::kMatching; return true;
    case 'L': o_.list = ListFiles::kNotMatching; return true;
    // The last of -H and -h wins.
    case 'H': o_.withFileName = 1; return true;
    case 'h': o_.withFileName = 0; return true;
    // -r and -R differ only in followLinks; the later one wins.
    case 'r': o_.recursive = true; o_.followLinks = false; return true;
    case 'R': o_.recursive = true; o_.followLinks = true; return true;
    // Any negative -m value, such as -m -5, is stored as -1.
    case 'm': if (!Number(shown, *value, LLONG_MIN + 1, &n)) return false; o_.maxCount = n < 0 ? -1 : n; return true;
    case 'q': o_.quiet = true; return true;
    case 's': o_.noMessages = true; return true;
    case 'A': if (!Number(shown, *value, 0, &n)) return false; after_ = static_cast<int>(n); return true;
    case 'B': if (!Number(shown, *value, 0, &n)) return false; before_ = static_cast<int>(n); return true;
    case 'C': if (!Number(shown, *value, 0, &n)) return false; context_ = static_cast<int>(n); return true;
    case 'a': o_.binary = Binary::kText; return true;
    case 'z': o_.nulRecords = true; return true;
    case 'Z': o_.nullAfterName = true; return true;
    case 'U': o_.whole = true; return true;
    case 'F': o_.fixed = true; return true;
    case 'E': case 'P': return true;  // the engine's one syntax serves both
    case 'V': o_.version = true; return true;
    default: break;
  }
  if (name == "color" || name == "colour") {
    // --color with no value means auto; yes, force, tty, if-tty, no and none are accepted besides
    // the three named in the error.
    color_ = value ? *value : "auto";
    if (color_ != "auto" && color_ != "always" && color_ != "never" && color_ != "tty" &&
        color_ != "if-tty" && color_ != "yes" && color_ != "force" && color_ != "no" &&
        color_ != "none") {
      error_ = "invalid argument \"" + color_ + "\" for --color (auto, always or never)";
      return false;
    }
  } else if (name == "include") {
    // --include, --exclude and --exclude-dir collect every value given, while --label and
    // --replace keep only the last.
    o_.include.push_back(*value);
  } else if (name == "exclude") {
    o_.exclude.push_back(*value);
  } else if (name == "exclude-dir") {
    o_.excludeDir.push_back(*value);
  } else if (name == "label") {
    o_.label = *value;
  } else if (name == "dot-all") {
    o_.flags |= engine::DOT_ALL;
  } else if (name == "line-anchors") {
    o_.flags |= engine::LINE_ANCHORS;
  } else if (name == "g-anchor") {
    o_.flags |= engine::GLOBAL;
  } else if (name == "right-to-left") {
    o_.flags |= engine::RIGHT_TO_LEFT;
  } else if (name == "extended") {
    o_.flags |= engine::EXTENDED;
  } else if (name == "start") {
    // --start takes any int, negatives included; Finish later requires -U with it.
    if (!ParseNumber(*value, INT_MIN, &n)) {
      error_ = "--start needs an integer, not \"" + *value + "\"";
      return false;
    }
    o_.start = static_cast<int>(n);
    o_.startGiven = true;
  } else if (name == "encoding") {
    // gb18030 and cp936 select the same GBK handling as gbk.
    if (*value == "utf-8" || *value == "utf8" || *value == "UTF-8") {
      o_.encoding = Encoding::kUtf8;
    } else if (*value == "gbk" || *value == "GBK" || *value == "cp936" || *value == "gb18030" ||
               *value == "GB18030") {
      o_.encoding = Encoding::kGbk;
    } else {
      error_ = "unknown encoding \"" + *value + "\" (utf-8, gbk or gb18030)";
      return false;
    }
  } else if (name == "json") {
    o_.json = true;
  } else if (name == "replace") {
    o_.replace = true;
    o_.replacement = *value;
  } else if (name == "passthru") {
    o_.passthru = true;
  } else if (name == "crlf") {
    o_.crlf = true;
  } else if (name == "help") {
    o_.help = true;
  }
  return true;
}

// operands is taken by value so the pattern can be removed from its front before the rest become
// the files.
bool Parser::Finish(std::vector<std::string> operands) {
  // --help and --version skip every check below, even the missing pattern.
  if (o_.help || o_.version) return true;
  if (!o_.patternGiven) {
    if (operands.empty()) {
      error_ = "no pattern given";
      return false;
    }
    // Without -e or -f the first operand is the pattern text, split at line breaks as -e splits
    // its value.
    o_.patterns = SplitPatternLines(operands.front(), false);
    operands.erase(operands.begin());
  }
  o_.files = std::move(operands);
  // An explicit -A or -B beats -C or -NUM, which beats 0: -C 2 -A 5 gives after 5 and before 2.
  o_.after = after_ >= 0 ? after_ : context_ >= 0 ? context_ : 0;
  o_.before = before_ >= 0 ? before_ : context_ >= 0 ? context_ : 0;
  // auto, tty and if-tty color only when standard output is a terminal; never, no and none never
  // color.
  o_.color = color_ == "always" || color_ == "yes" || color_ == "force" ||
             ((color_ == "auto" || color_ == "tty" || color_ == "if-tty") && terminal_);
  // Checked only after the whole scan, so --start may come before or after -U.
  if (o_.startGiven && !o_.whole) {
    error_ = "--start applies to the whole input as one subject: add -U";
    return false;
  }
  // o_.after and o_.before hold the resolved counts here, so -C 1 with -U is refused as well.
  if (o_.whole && (o_.invert || o_.after || o_.before || o_.passthru || o_.nulRecords || o_.crlf)) {
    error_ = "-U searches the whole input as one subject: -v, -A, -B, -C, -z, --crlf and --passthru select lines";
    return false;
  }
  if (o_.json && (o_.count || o_.list != ListFiles::kNone || o_.replace || (o_.invert && !o_.whole))) {
    error_ = "--json lists matches: not with -c, -l, -L, -v or --replace";
    return false;
  }
  return true;
}

}  // namespace

// Splits at each LF, keeping any CR. From -e or an operand, "a\n" yields "a" and "", and an empty
// text yields one empty pattern; from a file, "a\n" yields only "a" and an empty text yields none.
std::vector<std::string> SplitPatternLines(const std::string& text, bool fromFile) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (;;) {
    size_t at = text.find('\n', from);
    if (at == std::string::npos) {
      // A file's last line break ends its last pattern; it does not add an empty one.
      if (!(fromFile && from == text.size())) lines.push_back(text.substr(from));
      break;
    }
    lines.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  return lines;
}

bool ParseGrepOptions(const std::vector<std::string>& args, bool stdoutIsTerminal,
                      GrepOptions* options, std::string* error) {
  Parser parser(stdoutIsTerminal, options, error);
  std::vector<std::string> operands;
  // Options and operands may mix in any order; only "--" makes every later argument an operand.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      operands.insert(operands.end(), args.begin() + i + 1, args.end());
      break;
    }
    // A lone "-" is an operand, standing for standard input.
    if (arg.size() < 2 || arg[0] != '-') {
      operands.push_back(arg);
      continue;
    }
    if (arg[1] == '-') {
      size_t eq = arg.find('=');
      // The name runs to the first '=', so "--label=a=b" gives the label "a=b".
      std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      const OptionRule* rule = nullptr;
      for (const auto& s : kOptions)
        if (s.name && name == s.name) rule = &s;
      if (!rule) {
        *error = "unknown option --" + name;
        return false;
      }
      std::string value;
      bool hasValue = eq != std::string::npos;
      if (hasValue) value = arg.substr(eq + 1);
      // "--count=3" is refused; "--color" alone passes with a null value.
      if (rule->takes == Takes::kNothing && hasValue) {
        *error = "--" + name + " takes no value";
        return false;
      }
      // "--max-count 3" takes the next argument even if it starts with '-'.
      if (rule->takes == Takes::kValue && !hasValue) {
        if (i + 1 >= args.size()) {
          *error = "--" + name + " needs a value";
          return false;
        }
        value = args[++i];
        hasValue = true;
      }
      // The option is shown as "--name" in errors even when it was given with =value.
      if (!parser.Apply(*rule, "--" + name, hasValue ? &value : nullptr)) return false;
      continue;
    }
    // A cluster of letters; one that takes a value takes the rest or the next argument.
    for (size_t k = 1; k < arg.size(); ++k) {
      // A digit run inside a cluster is grep's -NUM; k jumps to its last digit so the loop resumes
      // after it.
      if (arg[k] >= '0' && arg[k] <= '9') {
        size_t digits = arg.find_first_not_of("0123456789", k);
        if (digits == std::string::npos) digits = arg.size();
        long long lines = 0;
        if (!ParseNumber(arg.substr(k, digits - k), 0, &lines)) {
          *error = "invalid context length " + arg.substr(k, digits - k);
          return false;
        }
        parser.Context(static_cast<int>(lines));
        k = digits - 1;
        continue;
      }
      const OptionRule* rule = nullptr;
      for (const auto& s : kOptions)
        if (s.letter == arg[k]) rule = &s;
      if (!rule) {
        *error = std::string("unknown option -") + arg[k];
        return false;
      }
      std::string shown = std::string("-") + arg[k];
      if (rule->takes == Takes::kNothing) {
        if (!parser.Apply(*rule, shown, nullptr)) return false;
        continue;
      }
      std::string value;
      // The rest of the cluster, even if it starts with '-', is the value: "-e-x" gives the
      // pattern "-x".
      if (k + 1 < arg.size()) {
        value = arg.substr(k + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        *error = shown + " needs a value";
        return false;
      }
      if (!parser.Apply(*rule, shown, &value)) return false;
      break;
    }
  }
  // Finish runs after the whole scan, so its checks see every option whatever its place.
  return parser.Finish(std::move(operands));
}

// The SGR text becomes an ANSI escape: "01;31" yields ESC[01;31m, followed by ESC[K (erase to line
// end) unless ne is set; an empty SGR yields nothing, so no escape is printed.
std::string GrepColors::Start(const std::string& sgr) const {
  return sgr.empty() ? std::string() : "\33[" + sgr + (ne ? "m" : "m\33[K");
}

std::string GrepColors::End(const std::string& sgr) const {
  return sgr.empty() ? std::string() : ne ? "\33[m" : "\33[m\33[K";
}

// Start, text, End in that order; with an empty sgr the text comes back bare.
std::string GrepColors::Wrap(const std::string& sgr, std::string_view text) const {
  return Start(sgr) + std::string(text) + End(sgr);
}

// Reads a GREP_COLORS value of colon-separated entries, each name=SGR or a bare name. mt sets both
// ms and mc; rv and ne set flags whether or not they carry a value; unknown names are passed over.
// A null value gives the defaults.
GrepColors ParseGrepColors(const char* value) {
  GrepColors colors;
  if (!value) return colors;
  std::string_view rest(value);
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    // An entry runs to the next ':'; the last entry has none.
    std::string_view entry = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    const size_t equals = entry.find('=');
    const std::string_view name = entry.substr(0, equals);
    if (equals != std::string_view::npos) {
      const std::string_view sgr = entry.substr(equals + 1);
      // An SGR with anything but digits and ';' stops the parse: that entry and all later ones are
      // ignored, and earlier ones are kept.
      if (sgr.find_first_not_of("0123456789;") != std::string_view::npos) break;
      std::string* slot = name == "ms" ? &colors.ms : name == "mc" ? &colors.mc : name == "sl" ? &colors.sl
                        : name == "cx" ? &colors.cx : name == "fn" ? &colors.fn : name == "ln" ? &colors.ln
                        : name == "bn" ? &colors.bn : name == "se" ? &colors.se : nullptr;
      if (slot) *slot = sgr;
      if (name == "mt") colors.ms = colors.mc = sgr;
    }
    if (name == "rv") colors.rv = true;
    if (name == "ne") colors.ne = true;
  }
  return colors;
}

// Printed for --help.
const char kGrepHelp[] =
    "Usage: vintrel-grep [OPTION]... PATTERNS [FILE]...\n"
    "Search for PATTERNS in each FILE with Vintrel's regex engine.\n"
    "Example: vintrel-grep -in 'hello world' menu.h main.c\n"
    "PATTERNS can contain multiple patterns separated by newlines.\n"
    "\n"
    "Pattern selection and interpretation:\n"
    "  -e, --regexp=PATTERNS     use PATTERNS for matching\n"
    "  -f, --file=FILE           take PATTERNS from FILE, one per line\n"
    "  -i, --ignore-case         ignore case distinctions (ASCII letters)\n"
    "  -w, --word-regexp         match only whole words\n"
    "  -x, --line-regexp         match only whole lines\n"
    "  -F, --fixed-strings       PATTERNS are strings\n"
    "  -E, -P                    accepted; the engine has one syntax\n"
    "      --dot-all             \".\" also matches LF\n"
    "      --line-anchors        \"^\" and \"$\" at every line of a subject\n"
    "      --g-anchor            \"\\G\" anchors at the search start\n"
    "      --right-to-left       match right to left (line mode: from each line's end)\n"
    "      --extended            blanks and \"#\" comments in PATTERNS are skipped\n"
    "      --encoding=ENC        utf-8 (default), or gbk (also gb18030: GBK, and GB18030's\n"
    "                            four-byte sequences for the rest): of PATTERNS, input, output\n"
    "\n"
    "Miscellaneous:\n"
    "  -s, --no-messages         suppress error messages about files\n"
    "  -v, --invert-match        select non-matching lines\n"
    "  -V, --version             display version information and exit\n"
    "      --help                display this help text and exit\n"
    "\n"
    "Output control:\n"
    "  -m, --max-count=NUM       stop after NUM selected lines\n"
    "  -b, --byte-offset         print the byte offset with output lines\n"
    "  -n, --line-number         print line number with output lines\n"
    "  -H, --with-filename       print file name with output lines\n"
    "  -h, --no-filename         suppress the file name prefix on output\n"
    "      --label=LABEL         use LABEL as the standard input file name prefix\n"
    "  -o, --only-matching       show only nonempty parts of lines that match\n"
    "  -q, --quiet, --silent     suppress all normal output\n"
    "  -a, --text                search binary files as text\n"
    "  -r, --recursive           search directories; symbolic links found in them\n"
    "                            are not followed\n"
    "  -R, --dereference-recursive  likewise, following all symbolic links\n"
    "      --include=GLOB        search only files whose base name matches GLOB\n"
    "      --exclude=GLOB        skip files whose base name matches GLOB\n"
    "      --exclude-dir=GLOB    skip directories whose base name matches GLOB\n"
    "  -L, --files-without-match print only names of FILEs with no selected lines\n"
    "  -l, --files-with-matches  print only names of FILEs with selected lines\n"
    "  -c, --count               print only a count of selected lines per FILE\n"
    "  -Z, --null                print 0 byte after FILE name\n"
    "      --json                one JSON object per match: {\"file\":F,\"line\":N,\n"
    "                            \"start\":S,\"end\":E,\"text\":T,\"groups\":[{\"start\":s,\n"
    "                            \"end\":e,\"text\":t},...]}; positions in UTF-16 code\n"
    "                            units of the line, -1 -1 \"\" for a group that took\n"
    "                            no part; with -U without \"line\", positions in the\n"
    "                            whole input, and \"file\" only when names are shown\n"
    "      --replace=TEMPLATE    print selected lines with every match replaced\n"
    "                            (with -o only the replacements): $0 the match,\n"
    "                            $1..$99 and ${n} groups, ${name} named groups,\n"
    "                            $$ a dollar, \\n \\r \\t \\\\ escapes\n"
    "      --passthru            with --replace or alone: print every line\n"
    "\n"
    "Context control:\n"
    "  -B, --before-context=NUM  print NUM lines of leading context\n"
    "  -A, --after-context=NUM   print NUM lines of trailing context\n"
    "  -C, --context=NUM         print NUM lines of output context\n"
    "  -NUM                      same as --context=NUM\n"
    "      --color[=WHEN],\n"
    "      --colour[=WHEN]       use markers to highlight the matching strings;\n"
    "                            WHEN is 'always', 'never', or 'auto'\n"
    "                            (colors from GREP_COLORS, as in grep)\n"
    "  -U, --whole               the whole input is one subject, so a match may span\n"
    "                            lines; each match is printed (as with -o), -c counts\n"
    "                            matches, --replace prints the whole input replaced\n"
    "      --start=N             with -U: where the first search starts, in UTF-16\n"
    "                            code units (negative: 0)\n"
    "  -z, --null-data           a data line ends in 0 byte, not newline\n"
    "      --crlf                a CR before the LF is not part of the line\n"
    "\n"
    "Each line is a subject of its own, without its line break: \"^\" and \"$\" match at\n"
    "its ends. A line is selected when the pattern matches in it, an empty match\n"
    "included. The matches that -o prints, --color marks and --replace replaces are\n"
    "those of the engine's SearchAll: each search resumes where the previous match\n"
    "ended, and the list ends at the first match that does not end beyond the\n"
    "previous one (so an empty match at a line's start lists nothing).\n"
    "Invalid UTF-8 bytes are read as U+FFFD, one each; lines and matches are\n"
    "printed byte for byte as they are in the input.\n"
    "\n"
    "When FILE is '-', read standard input. With no FILE, read '.' if\n"
    "recursive, '-' otherwise. With fewer than two FILEs, assume -h.\n"
    "Exit status is 0 if any line is selected, 1 otherwise;\n"
    "if any error occurs and -q is not given, the exit status is 2.\n"
    "130 when Ctrl+C (SIGINT) stopped the search.\n";

}  // namespace cli
