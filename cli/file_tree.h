// The inputs of a search: the operands, and with -r the files of each
// directory tree, in a stable order (names sorted byte by byte), filtered by
// --include, --exclude and --exclude-dir.
#pragma once

#include <string>
#include <vector>

#include "cli/grep_options.h"

namespace cli {

struct Input {
  std::string path;   // what to open; "-" for standard input
  std::string shown;  // the name printed
  std::string problem;  // set when the input cannot be searched (printed as "shown: problem")
};

// Every input in order. Problems found on the way (a directory without -r,
// an unreadable directory) are inputs with `problem` set, in their place.
std::vector<Input> ListInputs(const GrepOptions& options);

// Whether a base name matches a glob ("*", "?", "[...]", "\" as fnmatch).
bool GlobMatches(const std::string& glob, const std::string& name);

}  // namespace cli
