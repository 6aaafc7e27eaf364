// The failure memo against the plain search: on generated patterns, subjects
// and flags, a search with every memo row live from its first step must give
// exactly what the search without memo gives (every span of every group of
// every match, from several starts), and so must a search that turns the memo
// on after its budget.
//
// Unlike the PCRE2 differential this one may use every construct, since both
// sides are this engine: right to left, look-behind of any length, lazy,
// possessive and counted repetitions of bodies that may match empty,
// back-references, conditionals on groups and on look-arounds, recursion
// (near its budget too), "\G", and all flags.
//
// Some plain searches run away on the longer subjects; a case whose plain
// walk passes kPlainSteps is skipped (and counted), since only the memo would
// finish it. The memo's walk gets ten times that: past it is a difference.
//
// VINTREL_MEMO_DIFFERENTIAL_CASES sets the number of cases (default 20000),
// VINTREL_MEMO_DIFFERENTIAL_SEED the generators' seed (default 20261213), so
// that a long run can cover other cases than CI's slice.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/compiled_pattern.h"
#include "engine/flags.h"
#include "engine/memo.h"
#include "tests/differential/random.h"
#include "tests/engine/support/match_walk.h"

namespace {

using engine::CompiledPattern;
using engine::MatchContext;
using engine::MemoMode;

using differential::Random;

// Patterns over a, b, c: few units, so that repetitions overlap and backtrack.
class Generator {
 public:
  explicit Generator(Random& random) : random_(random) {}

  std::u16string Pattern() {
    groups_ = 0;
    std::u16string p = Alternation(0);
    // A recursion sometimes, to the whole pattern or to a group.
    if (random_.Chance(4)) p += random_.Chance(50) || groups_ == 0 ? u"(?R)?" : u"(?1)?";
    return p;
  }

  std::u16string Subject() {
    static const char16_t* const kUnits[] = {u"a", u"a", u"a", u"b", u"b", u"c", u"A", u"\n", u" "};
    std::u16string s;
    const int n = random_.Below(random_.Chance(20) ? 24 : 11);
    for (int i = 0; i < n; ++i) s += random_.Pick(kUnits);
    return s;
  }

 private:
  std::u16string Alternation(int depth) {
    std::u16string p = Sequence(depth);
    const int more = random_.Chance(30) ? 1 + random_.Below(2) : 0;
    for (int k = 0; k < more; ++k) p += u"|" + Sequence(depth);
    return p;
  }

  std::u16string Sequence(int depth) {
    std::u16string p;
    const int n = random_.Below(depth == 0 ? 4 : 3) + (depth == 0 ? 1 : 0);
    for (int k = 0; k < n; ++k) p += Quantified(depth);
    return p;
  }

  std::u16string Quantified(int depth) {
    std::u16string atom = Atom(depth);
    if (!random_.Chance(45)) return atom;
    static const char16_t* const kQuantifiers[] = {u"*", u"+", u"?", u"{2}", u"{3}", u"{1,2}",
                                                   u"{0,3}", u"{2,}", u"{0,}", u"{5}"};
    static const char16_t* const kSuffixes[] = {u"", u"", u"?", u"?", u"+"};
    return atom + random_.Pick(kQuantifiers) + random_.Pick(kSuffixes);
  }

  std::u16string Atom(int depth) {
    const int choice = random_.Below(100);
    if (depth < 3 && choice < 30) return Group(depth);
    if (depth < 3 && choice < 38) {
      static const char16_t* const kLook[] = {u"(?=", u"(?!", u"(?<=", u"(?<!"};
      return random_.Pick(kLook) + Alternation(depth + 1) + u")";
    }
    if (choice < 44) {
      static const char16_t* const kAnchors[] = {u"^", u"$", u"\\b", u"\\B", u"\\A", u"\\z", u"\\Z", u"\\G"};
      return random_.Pick(kAnchors);
    }
    if (groups_ > 0 && choice < 50) return std::u16string(u"\\") + Number(1 + random_.Below(groups_));
    if (depth < 3 && choice < 55) {
      if (groups_ > 0 && random_.Chance(50))
        return u"(?(" + Number(1 + random_.Below(groups_)) + u")" + Alternation(depth + 1) + u"|" +
               Alternation(depth + 1) + u")";
      return u"(?(?=" + Unit() + u")" + Alternation(depth + 1) + u"|" + Alternation(depth + 1) + u")";
    }
    return Unit();
  }

  std::u16string Group(int depth) {
    switch (random_.Below(4)) {
      case 0:
      case 1: {
        ++groups_;
        // Not u"(" + ...: g++ 12 flags that with a false -Wrestrict.
        std::u16string group = u"(";
        group += Alternation(depth + 1);
        return group + u")";
      }
      case 2:
        return u"(?:" + Alternation(depth + 1) + u")";
      default:
        return u"(?>" + Alternation(depth + 1) + u")";
    }
  }

  std::u16string Unit() {
    static const char16_t* const kUnits[] = {u"a", u"a", u"a", u"b", u"b", u"c", u"ab", u"aa",
                                             u".", u"[ab]", u"[^a]", u"\\w", u"\\s", u"A"};
    return random_.Pick(kUnits);
  }

  static std::u16string Number(int n) {
    std::u16string s;
    for (char c : std::to_string(n)) s += static_cast<char16_t>(c);
    return s;
  }

  Random& random_;
  int groups_ = 0;
};

std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t u : s) {
    if (u == u'\n') out += "\\n";
    else if (u < 128) out += static_cast<char>(u);
    else out += "?";
  }
  return out;
}

// Matches compared per case.
constexpr int kMostMatches = 12;

// Steps of a walk without memo (an everyday case takes well under 10,000).
constexpr uint64_t kPlainSteps = 2000000;

long PositiveFromEnvironment(const char* name, long otherwise) {
  const char* text = std::getenv(name);
  const long n = text ? std::strtol(text, nullptr, 10) : 0;
  return n > 0 ? n : otherwise;
}

TEST(MemoDifferential, SameMatchesWithAndWithoutMemo) {
  const int wanted = static_cast<int>(PositiveFromEnvironment("VINTREL_MEMO_DIFFERENTIAL_CASES", 20000));
  const long seed = PositiveFromEnvironment("VINTREL_MEMO_DIFFERENTIAL_SEED", 20261213);
  Random random(static_cast<uint64_t>(seed));
  Generator generator(random);
  static const uint32_t kFlagChoices[] = {0, 0, 0, engine::IGNORE_CASE, engine::DOT_ALL, engine::LINE_ANCHORS,
                                          engine::GLOBAL, engine::RIGHT_TO_LEFT, engine::RIGHT_TO_LEFT,
                                          engine::RIGHT_TO_LEFT | engine::LINE_ANCHORS};
  int cases = 0, withRows = 0, aborted = 0, runaways = 0, differences = 0;
  while (cases < wanted && differences < 5) {
    const std::u16string pattern = generator.Pattern();
    const uint32_t flags = random.Pick(kFlagChoices);
    auto compiled = CompiledPattern::Build(pattern.data(), static_cast<int>(pattern.size()), flags);
    if (!compiled) continue;
    if (compiled->memoRows > 0) ++withRows;
    for (int s = 0; s < 4 && cases < wanted; ++s, ++cases) {
      const std::u16string subject = generator.Subject();
      const int length = static_cast<int>(subject.size());
      const int start = s == 0 ? ((flags & engine::RIGHT_TO_LEFT) ? length : 0) : random.Below(length + 1);
      const std::vector<int> plain =
          CollectSpans(*compiled, subject, start, MemoMode::kOff, kMostMatches, kPlainSteps);
      if (!plain.empty() && plain.back() <= -2) {
        ++(plain.back() == -2 ? aborted : runaways);
        continue;
      }
      const std::vector<int> memo =
          CollectSpans(*compiled, subject, start, MemoMode::kFromStart, kMostMatches, 10 * kPlainSteps);
      if (memo != plain) {
        ++differences;
        ADD_FAILURE() << "pattern " << Narrow(pattern) << " flags " << flags << " subject \""
                      << Narrow(subject) << "\" start " << start << "\n"
                      << engine::DescribeMemo(*compiled);
      }
    }
  }
  std::printf(
      "memo differential (seed %ld): %d cases, %d%% of patterns with memo rows, %d aborted and %d past %llu steps "
      "without memo (skipped), %d differences\n",
      seed, cases, cases ? withRows * 400 / cases : 0, aborted, runaways, static_cast<unsigned long long>(kPlainSteps),
      differences);
  EXPECT_EQ(differences, 0);
}

}  // namespace
