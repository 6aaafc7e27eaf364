/*
 * Turns the grep operands into the ordered list of inputs to search. ListInputs handles each
 * operand in turn: "-" becomes standard input under the label, a directory is either reported or
 * handed to Walker, and any other path is kept if its base name passes the include and exclude
 * globs. Walker descends a tree depth-first with each directory's entries sorted. It appends the
 * wanted regular files, and each entry it cannot read as an input with its problem, in the place
 * where that entry was met.
 */
#include "cli/file_tree.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

namespace cli {
namespace {

// The base name after dropping trailing slashes: "x/y//" gives "y"; a path made only of slashes
// comes back unchanged.
std::string BaseName(const std::string& path) {
  size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return path;
  size_t slash = path.rfind('/', end);
  return path.substr(slash == std::string::npos ? 0 : slash + 1, end - (slash == std::string::npos ? 0 : slash + 1) + 1);
}

bool AnyMatches(const std::vector<std::string>& globs, const std::string& name) {
  return std::any_of(globs.begin(), globs.end(), [&](const std::string& g) { return GlobMatches(g, name); });
}

// An empty include list lets every name through; exclude is checked after include and wins over
// it.
bool FileWanted(const GrepOptions& options, const std::string& path) {
  std::string name = BaseName(path);
  if (!options.include.empty() && !AnyMatches(options.include, name)) return false;
  return !AnyMatches(options.exclude, name);
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;  // grep -r without operands prints bare names
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

class Walker {
 public:
  Walker(const GrepOptions& options, std::vector<Input>* inputs) : options_(options), inputs_(*inputs) {}

  // onPath_ holds only the directories on the current descent: each is added here and erased at
  // the end, so a directory reached twice by separate routes is still walked twice.
  void Directory(const std::string& path, const std::string& shownPrefix) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
      // A directory already open above this one: a loop through a link.
      if (!onPath_.insert({st.st_dev, st.st_ino}).second) return;
    }
    DIR* dir = opendir(path.c_str());
    if (!dir) {
      inputs_.push_back({path, shownPrefix.empty() ? path : shownPrefix, std::strerror(errno)});
      return;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
      std::string child = path.back() == '/' ? path + name : path + "/" + name;
      std::string shown = Join(shownPrefix, name);
      struct stat link;
      // errno is read at once, before another call can change it.
      if (lstat(child.c_str(), &link) != 0) {
        inputs_.push_back({child, shown, std::strerror(errno)});
        continue;
      }
      struct stat target = link;
      if (S_ISLNK(link.st_mode)) {
        if (!options_.followLinks) continue;  // -r leaves links found in a tree alone
        if (stat(child.c_str(), &target) != 0) continue;  // a dangling link
      }
      if (S_ISDIR(target.st_mode)) {
        if (AnyMatches(options_.excludeDir, name)) continue;
        Directory(child, shown);
      } else if (S_ISREG(target.st_mode)) {
        if (FileWanted(options_, name)) inputs_.push_back({child, shown, ""});
      }
      // Devices, sockets and pipes inside a tree are skipped, as grep does.
    }
    if (stat(path.c_str(), &st) == 0) onPath_.erase({st.st_dev, st.st_ino});
  }

 private:
  const GrepOptions& options_;
  std::vector<Input>& inputs_;
  std::set<std::pair<dev_t, ino_t>> onPath_;
};

}  // namespace

// With no flags, "*" also matches a leading dot and "/".
bool GlobMatches(const std::string& glob, const std::string& name) {
  return fnmatch(glob.c_str(), name.c_str(), 0) == 0;
}

std::vector<Input> ListInputs(const GrepOptions& options) {
  std::vector<Input> inputs;
  Walker walker(options, &inputs);
  std::vector<std::string> operands = options.files;
  if (operands.empty()) {
    if (options.recursive) {
      walker.Directory(".", "");
      return inputs;
    }
    operands.push_back("-");
  }
  for (const auto& path : operands) {
    if (path == "-") {
      inputs.push_back({"-", options.label, ""});
      continue;
    }
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      if (!options.recursive) {
        inputs.push_back({path, path, "Is a directory"});
      } else if (!AnyMatches(options.excludeDir, BaseName(path))) {
        walker.Directory(path, path);
      }
      continue;
    }
    // A missing file is reported when it is opened, in its place.
    if (FileWanted(options, path)) inputs.push_back({path, path, ""});
  }
  return inputs;
}

}  // namespace cli
