// Vintrel against PCRE2 (16-bit library, no UTF, no UCP: code units and
// ASCII-only case folding, as here) on generated patterns and subjects. Both
// collect matches the way SearchAll does and must agree on every span of every
// group of every match, and on the group count.
//
// Only constructs whose meaning is the same in both engines are generated:
//   - literals (ASCII, U+00E9, U+4E2D), ".", "\d \w \D \W \s \S", escaped
//     metacharacters, bracket sets of literals, ranges and class escapes;
//   - alternation; capturing, non-capturing "(?:" and atomic "(?>" groups;
//   - "* + ? {n} {n,m} {n,}" with their lazy "?" and possessive "+" forms,
//     applied only to atoms that cannot match the empty string;
//   - back-references to a group that closed before the reference;
//   - look-ahead without groups inside; look-behind of literal alternatives
//     and sets (fixed length per alternative, as PCRE2 requires), no groups;
//   - "^ $ \A \z \Z \b \B", and "\G" with GLOBAL (both: the search start);
//   - flags IGNORE_CASE, DOT_ALL, LINE_ANCHORS, GLOBAL as PCRE2_CASELESS,
//     PCRE2_DOTALL, PCRE2_MULTILINE, and PCRE2_DOLLAR_ENDONLY | ALT_CIRCUMFLEX
//     | NEWLINE_LF always, so "$" means the text end and "^" under
//     LINE_ANCHORS also matches after a final LF, as here;
//   - PCRE2_NO_AUTO_POSSESS: PCRE2 10.42's auto-possessification makes "c*"
//     possessive before an optional possessive group ("c*(?:-)?+c" finds
//     nothing in "c"), which plain backtracking, and this engine, match.
// Left out, because the engines differ by design:
//   - CR, VT and FF in subjects: "." here excludes only LF, and "^ $" treat
//     CR LF as one line break; "\s" here is SPACE TAB CR LF only;
//   - "{n}+": here a fixed count ignores the "+", in PCRE2 it is possessive;
//   - quantified atoms that can match empty: the engines end empty
//     iterations differently;
//   - greedy "* + {0,3} {2,}" over a body with more than one way to match
//     (alternatives, inner repetitions): here the repetition does not report
//     an end it has reported before after re-extending, and so drops the
//     other ways of the iterations that reached it, which PCRE2 still tries;
//     such bodies get "?", "{1,2}" or "{2}" instead, where that cannot arise;
//   - groups inside look-around: here an assertion drops the captures made
//     inside it; a reference inside its own group: here it sees the text so
//     far, in PCRE2 it fails;
//   - RIGHT_TO_LEFT (no counterpart), EXTENDED (different comment and blank
//     rules), inline options, named groups (numbered after the plain groups
//     here), conditionals and recursion (different capture and atomicity
//     rules), POSIX classes outside brackets, and malformed syntax, which
//     PCRE2 rejects and this engine degrades.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/flags.h"
#include "engine/regex.h"
#include "tests/differential/random.h"

namespace {

using Spans = std::vector<int>;  // per match: start, end of groups 0..count

using differential::Random;

// What a generator may use.
struct Family {
  bool quantifiers, groups, backrefs, lookaround, anchors;
};

struct Piece {
  std::u16string text;
  bool nullable;
  bool oneWay = true;  // matches in at most one way wherever it starts
};

class PatternGenerator {
 public:
  PatternGenerator(Random& random, Family family, bool global)
      : random_(random), family_(family), global_(global) {}

  std::u16string Generate() {
    groups_ = 0;
    closed_.clear();
    return Alternation(0, true).text;
  }
  int groups() const { return groups_; }

 private:
  Piece Alternation(int depth, bool captures) {
    Piece first = Sequence(depth, captures);
    int more = random_.Chance(25) ? 1 + random_.Below(2) : 0;
    for (int k = 0; k < more; ++k) {
      Piece next = Sequence(depth, captures);
      first.text += u"|" + next.text;
      first.nullable = first.nullable || next.nullable;
      first.oneWay = false;
    }
    return first;
  }

  Piece Sequence(int depth, bool captures) {
    Piece seq{u"", true};
    int length = 1 + random_.Below(depth == 0 ? 4 : 3);
    for (int k = 0; k < length; ++k) {
      Piece p = Quantified(depth, captures);
      seq.text += p.text;
      seq.nullable = seq.nullable && p.nullable;
      seq.oneWay = seq.oneWay && p.oneWay;
    }
    return seq;
  }

  Piece Quantified(int depth, bool captures) {
    bool assertion = false;
    Piece atom = Atom(depth, captures, &assertion);
    if (!family_.quantifiers || atom.nullable || assertion || !random_.Chance(35)) return atom;
    static const char16_t* const kQuantifiers[] = {u"*", u"+", u"?", u"{2}", u"{1,2}", u"{0,3}", u"{2,}"};
    static const char16_t* const kSuffixes[] = {u"", u"", u"?", u"+"};
    std::u16string q = random_.Pick(kQuantifiers);
    std::u16string suffix = random_.Pick(kSuffixes);
    if (q == u"{2}" && suffix == u"+") suffix.clear();
    if (suffix.empty() && !atom.oneWay) {
      // At most one optional iteration, or none: nothing is re-extended.
      if (q == u"*" || q == u"{0,3}") q = u"?";
      else if (q == u"+") q = u"{1,2}";
      else if (q == u"{2,}") q = u"{2}";
    }
    atom.text += q + suffix;
    atom.nullable = q == u"*" || q == u"?" || q == u"{0,3}";
    atom.oneWay = suffix == u"+" || (q == u"{2}" && atom.oneWay);
    return atom;
  }

  Piece Atom(int depth, bool captures, bool* assertion) {
    int choice = random_.Below(100);
    if (depth < 3 && family_.groups && choice < 25) return Group(depth, captures);
    if (family_.lookaround && choice >= 25 && choice < 35) {
      *assertion = true;
      return LookAround(depth);
    }
    if (family_.anchors && choice >= 35 && choice < 45) {
      *assertion = true;
      static const char16_t* const kAnchors[] = {u"^", u"$", u"\\A", u"\\z", u"\\Z", u"\\b", u"\\B"};
      return {global_ && random_.Chance(20) ? u"\\G" : random_.Pick(kAnchors), true};
    }
    if (family_.backrefs && !closed_.empty() && choice >= 45 && choice < 55) {
      int n = closed_[random_.Below(static_cast<int>(closed_.size()))];
      return {u"(?:\\" + Number(n) + u")", true};
    }
    return Unit();
  }

  Piece Group(int depth, bool captures) {
    int kind = random_.Below(3);
    if (kind == 0 && captures) {
      int n = ++groups_;
      Piece body = Alternation(depth + 1, captures);
      closed_.push_back(n);
      return {u"(" + body.text + u")", body.nullable, body.oneWay};
    }
    Piece body = Alternation(depth + 1, captures);
    return {(kind == 1 ? u"(?>" : u"(?:") + body.text + u")", body.nullable, kind == 1 || body.oneWay};
  }

  Piece LookAround(int depth) {
    if (random_.Chance(50)) {
      Piece body = Alternation(depth + 1, false);
      return {(random_.Chance(50) ? u"(?=" : u"(?!") + body.text + u")", true};
    }
    std::u16string body;
    int alternatives = 1 + random_.Below(2);
    for (int a = 0; a < alternatives; ++a) {
      if (a) body += u"|";
      int length = 1 + random_.Below(2);
      for (int k = 0; k < length; ++k) body += Unit().text;
    }
    return {(random_.Chance(50) ? u"(?<=" : u"(?<!") + body + u")", true};
  }

  Piece Unit() {
    static const char16_t* const kUnits[] = {
        u"a", u"b", u"c", u"A", u"B", u"1", u"_", u"-", u" ", u"\u00E9", u"\u4E2D", u".", u"\\.",
        u"\\d", u"\\w", u"\\s", u"\\D", u"\\W", u"\\S", u"\\n",
        u"[ab]", u"[^a]", u"[a-c]", u"[^a-cA]", u"[\\d_]", u"[^\\w]", u"[\\s\u00E9]", u"[B-a]", u"[\\W1]"};
    return {random_.Pick(kUnits), false};
  }

  static std::u16string Number(int n) {
    std::u16string s;
    for (char c : std::to_string(n)) s += static_cast<char16_t>(c);
    return s;
  }

  Random& random_;
  Family family_;
  bool global_;
  int groups_ = 0;
  std::vector<int> closed_;
};

std::u16string Subject(Random& random) {
  static const char16_t kAlphabet[] = u"aaabbbcAB1_- \n\u00E9\u4E2D";
  int length = random.Below(17);
  std::u16string s;
  for (int k = 0; k < length; ++k) s += kAlphabet[random.Below(static_cast<int>(sizeof kAlphabet / 2 - 1))];
  return s;
}

std::string Printable(const std::u16string& text) {
  std::ostringstream out;
  for (char16_t u : text) {
    if (u >= 0x20 && u < 0x7F)
      out << static_cast<char>(u);
    else
      out << "\\u{" << std::hex << static_cast<int>(u) << std::dec << "}";
  }
  return out.str();
}

// Every match as SearchAll collects them, flattened; false if PCRE2 refused.
bool Pcre2Matches(const std::u16string& pattern, uint32_t flags, const std::u16string& subject, int start,
                  int* groupCount, std::vector<Spans>* matches) {
  uint32_t options = PCRE2_DOLLAR_ENDONLY | PCRE2_ALT_CIRCUMFLEX | PCRE2_NO_AUTO_POSSESS;
  if (flags & engine::IGNORE_CASE) options |= PCRE2_CASELESS;
  if (flags & engine::DOT_ALL) options |= PCRE2_DOTALL;
  if (flags & engine::LINE_ANCHORS) options |= PCRE2_MULTILINE;
  pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
  pcre2_set_newline(context, PCRE2_NEWLINE_LF);
  int error;
  PCRE2_SIZE offset;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                                   &error, &offset, context);
  pcre2_compile_context_free(context);
  if (!code) return false;
  uint32_t captures = 0;
  pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
  *groupCount = static_cast<int>(captures);
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
  bool ok = true;
  PCRE2_SIZE from = static_cast<PCRE2_SIZE>(start), previousEnd = 0;
  while (from <= subject.size()) {
    int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), from, 0, data,
                         nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) {
      ok = false;
      break;
    }
    PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    if (ovector[1] <= previousEnd) break;
    Spans spans;
    for (uint32_t n = 0; n <= captures; ++n) {
      bool unset = n >= static_cast<uint32_t>(rc) || ovector[2 * n] == PCRE2_UNSET;
      spans.push_back(unset ? -1 : static_cast<int>(ovector[2 * n]));
      spans.push_back(unset ? -1 : static_cast<int>(ovector[2 * n + 1]));
    }
    matches->push_back(spans);
    previousEnd = from = ovector[1];
  }
  pcre2_match_data_free(data);
  pcre2_code_free(code);
  return ok;
}

std::vector<Spans> VintrelMatches(engine::Regex& regex, const std::u16string& subject, int start,
                                  int* groupCount) {
  std::vector<Spans> matches;
  *groupCount = -1;
  for (const auto& r : regex.SearchAllUtf16(subject, start)) {
    *groupCount = r->GetGroupCount();
    Spans spans;
    for (int n = 0; n <= r->GetGroupCount(); ++n) {
      spans.push_back(r->GetGroupStart(n));
      spans.push_back(r->GetGroupEnd(n));
    }
    matches.push_back(spans);
  }
  return matches;
}

std::string Describe(const std::vector<Spans>& matches) {
  std::ostringstream out;
  for (const Spans& m : matches) {
    out << "[";
    for (size_t k = 0; k < m.size(); k += 2) out << (k ? " " : "") << m[k] << "," << m[k + 1];
    out << "]";
  }
  return matches.empty() ? "none" : out.str();
}

// Runs `patterns` generated patterns, each over a few subjects.
// VINTREL_DIFFERENTIAL_SCALE=N runs N times as many patterns (N >= 1), for
// longer runs by hand than CI makes.
int Scale() {
  const char* text = std::getenv("VINTREL_DIFFERENTIAL_SCALE");
  const int scale = text ? std::atoi(text) : 1;
  return scale > 1 ? scale : 1;
}

void Compare(uint64_t seed, Family family, int patterns) {
  patterns *= Scale();
  Random random(seed);
  int compared = 0, refused = 0, reported = 0, withMatches = 0;
  auto regex = engine::Regex::Create();
  for (int p = 0; p < patterns; ++p) {
    uint32_t flags = 0;
    if (random.Chance(30)) flags |= engine::IGNORE_CASE;
    if (random.Chance(30)) flags |= engine::DOT_ALL;
    if (random.Chance(30)) flags |= engine::LINE_ANCHORS;
    if (random.Chance(30)) flags |= engine::GLOBAL;
    PatternGenerator generator(random, family, (flags & engine::GLOBAL) != 0);
    std::u16string pattern = generator.Generate();
    ASSERT_EQ(regex->CompileUtf16(pattern, flags), 1) << Printable(pattern);
    for (int s = 0; s < 4; ++s) {
      std::u16string subject = Subject(random);
      int start = random.Chance(20) ? random.Below(static_cast<int>(subject.size()) + 1) : 0;
      int pcreGroups = 0;
      std::vector<Spans> expected;
      if (!Pcre2Matches(pattern, flags, subject, start, &pcreGroups, &expected)) {
        ++refused;
        continue;
      }
      int groups = 0;
      std::vector<Spans> actual = VintrelMatches(*regex, subject, start, &groups);
      ++compared;
      if (!expected.empty()) ++withMatches;
      bool same = actual == expected && (actual.empty() || groups == pcreGroups);
      if (!same && reported++ < 10) {
        ADD_FAILURE() << "pattern /" << Printable(pattern) << "/ flags 0x" << std::hex << flags << std::dec
                      << " subject \"" << Printable(subject) << "\" start " << start << "\n  PCRE2:   "
                      << Describe(expected) << "\n  Vintrel: " << Describe(actual);
      }
    }
  }
  EXPECT_EQ(reported, 0) << "disagreements (first 10 shown above)";
  // The generator must produce what PCRE2 accepts; a refusal means a generator bug.
  EXPECT_EQ(refused, 0);
  EXPECT_GT(compared, 0);
  // Cases where nothing matches prove little; keep the generator honest.
  EXPECT_GT(withMatches, compared / 4);
}

TEST(Pcre2Differential, LiteralsSetsAndAlternation) { Compare(1, {false, false, false, false, false}, 600); }
TEST(Pcre2Differential, Quantifiers) { Compare(2, {true, false, false, false, false}, 800); }
TEST(Pcre2Differential, GroupsAndBackReferences) { Compare(3, {true, true, true, false, false}, 1000); }
TEST(Pcre2Differential, LookAroundAndAnchors) { Compare(4, {true, true, false, true, true}, 1000); }
TEST(Pcre2Differential, Everything) { Compare(5, {true, true, true, true, true}, 1500); }

}  // namespace
