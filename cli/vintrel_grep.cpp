// vintrel-grep: the engine on the command line. Its one entry point is main;
// see kGrepHelp (grep_options.cpp) for what it does.
//
// The inputs are listed first (file_tree.cpp), then searched by a few
// threads that take them from one counter, each with its own Searcher. Each
// input's output is collected in its own sink and written in the inputs'
// order: the input whose turn it is writes as it goes, the others keep
// theirs until their turn comes, so output is never interleaved.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cli/file_tree.h"
#include "cli/grep_options.h"
#include "cli/searcher.h"
#include "vintrel/vintrel.h"

namespace {

constexpr int kMatched = 0;
constexpr int kNoMatch = 1;
constexpr int kTrouble = 2;
constexpr int kInterrupted = 128 + SIGINT;  // what shells report for a Ctrl+C

// The searches' control, so that Ctrl+C can stop them from the signal handler.
engine::SearchControl gControl;
static_assert(std::atomic<bool>::is_always_lock_free, "the handler's store must be signal safe");

extern "C" void OnInterrupt(int) { gControl.stop.store(true, std::memory_order_relaxed); }

// Without SA_RESTART, so that a read waiting on a terminal returns too.
void CatchInterrupt() {
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "vintrel-grep: %s\n", message.c_str());
  return kTrouble;
}

bool ReadAll(const std::string& path, std::string* content, std::string* error) {
  bool isStdin = path == "-";
  FILE* file = isStdin ? stdin : std::fopen(path.c_str(), "rb");
  if (!file) {
    *error = std::strerror(errno);
    return false;
  }
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content->append(buffer, got);
  bool failed = std::ferror(file) != 0;
  if (failed) *error = std::strerror(errno);
  if (!isStdin) std::fclose(file);
  return !failed;
}

// Writes each input's output in the inputs' order.
class OrderedOutput {
 public:
  OrderedOutput(size_t inputs, std::string separator)
      : done_(inputs, false), held_(inputs), separator_(std::move(separator)) {}

  // From a sink that fills up: written now if it is that input's turn.
  void Flush(size_t index, cli::Sink& sink) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index == next_) Write(sink);
  }

  void Finish(size_t index, cli::Sink& sink) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index == next_) {
      Write(sink);
    } else {
      held_[index] = sink;
    }
    done_[index] = true;
    while (next_ < done_.size() && done_[next_]) {
      ++next_;
      // A finished input's output was held; a running one writes its own.
      if (next_ < done_.size() && done_[next_]) Write(held_[next_]);
    }
  }

 private:
  struct Held {
    std::string buffer;
    bool startsWithGroup = false;
    Held() = default;
    Held& operator=(cli::Sink& sink) {
      buffer = std::move(sink.buffer);
      startsWithGroup = sink.startsWithGroup;
      return *this;
    }
  };
  template <typename Source>
  void Write(Source& source) {
    if (source.buffer.empty()) return;
    if (source.startsWithGroup) {
      // grep's "--" between context groups also runs between files.
      if (groupWritten_) std::fwrite(separator_.data(), 1, separator_.size(), stdout);
      groupWritten_ = true;
      source.startsWithGroup = false;
    }
    std::fwrite(source.buffer.data(), 1, source.buffer.size(), stdout);
    source.buffer.clear();
  }

  std::mutex mutex_;
  std::vector<bool> done_;
  std::vector<Held> held_;
  size_t next_ = 0;
  bool groupWritten_ = false;
  const std::string separator_;  // "--" between groups
};

struct Totals {
  std::atomic<long long> selected{0};
  std::atomic<bool> error{false}, aborted{false}, stopped{false};
};

void SearchInputs(const cli::GrepOptions& options, const std::vector<cli::Input>& inputs,
                  std::atomic<size_t>* nextInput, OrderedOutput* output, Totals* totals,
                  std::atomic<bool>* quit) {
  cli::Searcher searcher(options, quit, &gControl);
  std::string error;
  if (!searcher.Prepare(&error)) return;  // main prepared one already: cannot happen
  for (;;) {
    size_t i = nextInput->fetch_add(1);
    if (i >= inputs.size()) return;
    const cli::Input& input = inputs[i];
    cli::Sink sink([&, i](cli::Sink& s) { output->Flush(i, s); });
    bool skip = quit->load() || gControl.stop.load();
    if (!skip && !input.problem.empty()) {
      if (!options.noMessages)
        std::fprintf(stderr, "vintrel-grep: %s: %s\n", input.shown.c_str(), input.problem.c_str());
      totals->error = true;
      skip = true;
    }
    int fd = -1;
    if (!skip) {
      fd = input.path == "-" ? 0 : open(input.path.c_str(), O_RDONLY);
      struct stat st;
      if (fd < 0) {
        if (!options.noMessages)
          std::fprintf(stderr, "vintrel-grep: %s: %s\n", input.shown.c_str(), std::strerror(errno));
        totals->error = true;
      } else if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        if (!options.noMessages) std::fprintf(stderr, "vintrel-grep: %s: Is a directory\n", input.shown.c_str());
        totals->error = true;
      } else {
        cli::SearchOutcome outcome = searcher.Search(fd, input.shown, sink);
        totals->selected += outcome.selected;
        if (outcome.error) totals->error = true;
        if (outcome.aborted) totals->aborted = true;
        if (outcome.stopped) totals->stopped = true;
      }
      if (fd > 0) close(fd);
    }
    output->Finish(i, sink);
  }
}

int Run(cli::GrepOptions& options) {
  for (const auto& file : options.patternFiles) {
    std::string content, error;
    if (!ReadAll(file, &content, &error)) return Fail(file + ": " + error);
    for (auto& p : cli::SplitPatternLines(content, true)) options.patterns.push_back(p);
  }
  if (options.maxCount == 0 && !options.whole) return kNoMatch;  // grep reads nothing then
  // The pattern and template are checked before any input is read.
  std::atomic<bool> quit{false};
  {
    cli::Searcher probe(options, &quit, &gControl);
    std::string error;
    if (!probe.Prepare(&error)) return Fail(error);
  }
  std::vector<cli::Input> inputs = cli::ListInputs(options);
  OrderedOutput output(inputs.size(), cli::GroupSeparator(options));
  Totals totals;
  std::atomic<size_t> nextInput{0};
  size_t threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), inputs.size());
  std::vector<std::thread> workers;
  for (size_t t = 1; t < threads; ++t)
    workers.emplace_back(SearchInputs, std::cref(options), std::cref(inputs), &nextInput, &output, &totals, &quit);
  SearchInputs(options, inputs, &nextInput, &output, &totals, &quit);
  for (auto& w : workers) w.join();
  // Output that could not be written (a full disk, a closed pipe) is an error.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Fail(std::string("write error: ") + std::strerror(errno));
    return kTrouble;
  }
  bool selected = totals.selected > 0;
  if (totals.stopped && !(options.quiet && selected)) {
    std::fprintf(stderr, "vintrel-grep: interrupted\n");
    return kInterrupted;
  }
  if (options.quiet && selected) return kMatched;
  if (totals.aborted) {
    Fail("the matcher aborted a search (pattern too deep for its stack); what was found before it is printed");
    return kTrouble;
  }
  if (totals.error) return kTrouble;
  return selected ? kMatched : kNoMatch;
}

}  // namespace

int main(int argc, char** argv) {
  CatchInterrupt();
  std::vector<std::string> args(argv + 1, argv + argc);
  cli::GrepOptions options;
  std::string error;
  const char* term = std::getenv("TERM");
  bool terminal = isatty(1) && !(term && std::strcmp(term, "dumb") == 0);
  if (!cli::ParseGrepOptions(args, terminal, &options, &error))
    return Fail(error + " (see vintrel-grep --help)");
  options.colors = cli::ParseGrepColors(std::getenv("GREP_COLORS"));
  if (options.help) {
    std::fputs(cli::kGrepHelp, stdout);
    return kMatched;
  }
  if (options.version) {
    std::puts("vintrel-grep (Vintrel's regex engine)");
    return kMatched;
  }
  return Run(options);
}
