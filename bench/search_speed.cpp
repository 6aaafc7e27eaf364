// Counts the matches of everyday patterns over a text with Vintrel and with
// PCRE2's 16-bit interpreter and JIT, on the same UTF-16 text, and prints a
// table of the best of a few runs with each pattern's ratios and their
// geometric means. Exits 1 when the engines' counts disagree. Every engine collects matches the way
// SearchAll does: each search resumes at the end of the previous match, and
// a match that does not end beyond the previous one ends the count.
//
//   search_speed [TEXT_FILE] [RUNS] [NAME_PART]   (only the patterns whose name has it)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "bench/pcre2_peer.h"
#include "cli/utf8.h"
#include "engine/flags.h"
#include "vintrel/vintrel.h"

namespace {

struct Case {
  const char* name;
  const char16_t* pattern;
  uint32_t flags;   // engine flags; PCRE2 gets their counterparts
  long expected;    // -1: only the three engines must agree
};

// The first three are the long-standing set with their known counts; the
// rest are everyday shapes over the same text.
const Case kCases[] = {
    {"Email", u"[\\w\\.+-]+@[\\w\\.-]+\\.[\\w\\.-]+", 0, 82},
    {"URI", u"[\\w]+://[^/\\s?#]+[^\\s?#]+(?:\\?[^\\s#]*)?(?:#[^\\s]*)?", 0, 4407},
    {"IPv4",
     u"(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9])\\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9])", 0,
     16},
    {"words", u"\\w+", 0, -1},
    {"snake_case", u"\\b[a-z]+(?:_[a-z]+)+\\b", 0, -1},
    {"camelCase", u"\\b[a-z]+(?:[A-Z][a-z]+)+\\b", 0, -1},
    {"numbers", u"\\d+(?:\\.\\d+)?", 0, -1},
    {"dates", u"\\d{4}-\\d{2}-\\d{2}", 0, -1},
    {"quoted", u"\"[^\"\\n]*\"", 0, -1},
    {"tags", u"</?[A-Za-z][\\w-]*(?:\\s[^<>]*)?>", 0, -1},
    {"URL", u"https?://[^\\s)\\]>\"']+", 0, -1},
    {"keywords", u"\\b(?:function|return|class|import|while|public|static|const|print|string)\\b", 0,
     -1},
    {"nocase", u"\\b(?:python|java|haskell|ruby)\\b", engine::IGNORE_CASE, -1},
    {"headings m", u"^#+ .*$", engine::LINE_ANCHORS, -1},
    {"comments m", u"^\\s*(?://|#).*$", engine::LINE_ANCHORS, -1},
    {"doubled word", u"\\b(\\w+)\\s+\\1\\b", 0, -1},
    {"look-ahead", u"\\b\\w+(?=\\()", 0, -1},
    {"look-behind", u"(?<=\\$)\\w+", 0, -1},
    {"lazy line", u"\\[.*?\\]", 0, -1},
};

struct Timed {
  long count = -1;
  double ms = 1e300;
};

// Best time over `runs` calls of `count`.
Timed Best(int runs, const std::function<long()>& count) {
  Timed best;
  for (int r = 0; r < runs; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    long n = count();
    auto t1 = std::chrono::steady_clock::now();
    best.count = n;
    best.ms = std::min(best.ms, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return best;
}

long CountVintrel(const Case& c, const std::u16string& text) {
  auto regex = engine::Regex::Create();
  if (!regex->CompileUtf16(c.pattern, c.flags)) return -1;
  return static_cast<long>(regex->SearchAllUtf16(text).size());
}

long CountPcre2(const Case& c, const std::u16string& text, bool jit) {
  int error;
  PCRE2_SIZE offset;
  // "$" only at the very end and "^" under MULTILINE also after a final LF,
  // as in this engine.
  uint32_t compileOptions = PCRE2_DOLLAR_ENDONLY | PCRE2_ALT_CIRCUMFLEX;
  if (c.flags & engine::IGNORE_CASE) compileOptions |= PCRE2_CASELESS;
  if (c.flags & engine::LINE_ANCHORS) compileOptions |= PCRE2_MULTILINE;
  if (c.flags & engine::DOT_ALL) compileOptions |= PCRE2_DOTALL;
  const std::u16string pattern = c.pattern;
  pcre2_code* code = CompilePeer(pattern, compileOptions, &error, &offset);
  if (!code) return -1;
  if (jit && pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) != 0) {
    pcre2_code_free(code);
    return -1;
  }
  const long count = CountPeerMatches(code, text, jit);
  pcre2_code_free(code);
  return count;
}

// How long a runaway search takes to return once another thread sets stop.
double StopDelayMs() {
  auto regex = engine::Regex::Create();
  // A runaway that the failure memo cannot cover: the back-reference reads the group.
  regex->CompileUtf16(u"(a+?)+?\\1b");
  engine::SearchControl control;
  regex->SetSearchControl(&control);
  std::chrono::steady_clock::time_point returned;
  std::thread search([&] {
    regex->SearchAllUtf16(std::u16string(40, u'a'));
    returned = std::chrono::steady_clock::now();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto stopped = std::chrono::steady_clock::now();
  control.stop = true;
  search.join();
  return std::chrono::duration<double, std::milli>(returned - stopped).count();
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "/work/shared/bench/input-text.txt";
  int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const char* filter = argc > 3 ? argv[3] : nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "search_speed: cannot read %s\n", path);
    return 2;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::u16string text = cli::Utf8ToUtf16(bytes.str());
  std::printf("%s: %zu bytes, %zu UTF-16 code units, best of %d runs\n\n", path, bytes.str().size(),
              text.size(), runs);
  std::printf("| pattern (matches) | Vintrel | PCRE2 interpreter | PCRE2 JIT | / interpreter | / JIT |\n");
  std::printf("|---|---:|---:|---:|---:|---:|\n");
  double total[3] = {0, 0, 0};
  double logInterp = 0, logJit = 0, firstTotal[3] = {0, 0, 0};
  int measured = 0;
  bool agree = true;
  for (const Case& c : kCases) {
    if (filter && !std::strstr(c.name, filter)) continue;
    Timed results[3] = {
        Best(runs, [&] { return CountVintrel(c, text); }),
        Best(runs, [&] { return CountPcre2(c, text, false); }),
        Best(runs, [&] { return CountPcre2(c, text, true); }),
    };
    bool same = results[0].count >= 0 && results[0].count == results[1].count &&
                results[1].count == results[2].count &&
                (c.expected < 0 || results[0].count == c.expected);
    agree = agree && same;
    for (int e = 0; e < 3; ++e) {
      total[e] += results[e].ms;
      if (&c < kCases + 3) firstTotal[e] += results[e].ms;
    }
    logInterp += std::log(results[0].ms / results[1].ms);
    logJit += std::log(results[0].ms / results[2].ms);
    ++measured;
    std::printf("| %s (%ld) | %.1f ms (%ld) | %.1f ms (%ld) | %.1f ms (%ld) | %.2f | %.2f |%s\n", c.name,
                results[1].count, results[0].ms, results[0].count, results[1].ms, results[1].count,
                results[2].ms, results[2].count, results[0].ms / results[1].ms,
                results[0].ms / results[2].ms, same ? "" : " DISAGREE");
  }
  if (firstTotal[1] > 0)
    std::printf("| first three, total | %.1f ms | %.1f ms | %.1f ms | %.2f | %.2f |\n", firstTotal[0],
                firstTotal[1], firstTotal[2], firstTotal[0] / firstTotal[1], firstTotal[0] / firstTotal[2]);
  std::printf("| all, total | %.1f ms | %.1f ms | %.1f ms | %.2f | %.2f |\n", total[0], total[1], total[2],
              total[0] / total[1], total[0] / total[2]);
  if (measured)
    std::printf("| all, geometric mean of the ratios | | | | %.2f | %.2f |\n", std::exp(logInterp / measured),
                std::exp(logJit / measured));
  std::printf("\nstop of (a+?)+?b over 40 \"a\" seen after %.3f ms\n", StopDelayMs());
  if (!agree) {
    std::printf("\nCOUNTS DISAGREE (see the rows marked DISAGREE)\n");
    return 1;
  }
  return 0;
}
