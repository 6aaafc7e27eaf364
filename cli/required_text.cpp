#include "cli/required_text.h"

#include <algorithm>
#include <cstring>

#include "cli/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/char_classes.h"
#include "engine/flags.h"
#include "engine/scanner.h"

namespace cli {
namespace {

using engine::Token;

// In a text, an ASCII letter whose case is ignored: this plus the letter in
// lower case (units the pattern's own would be are left out of texts).
constexpr char16_t kFoldedLetter = 0xE000;

// More alternatives than this are not worth a scan of their own each.
constexpr size_t kMaxTexts = 4;
// Deeper than this, nothing is claimed (the engine refuses far less deep).
constexpr int kMaxDepth = 200;

bool IsQuantifier(const Token& t) {
  return t.special && (t.ch == u'{' || t.ch == u'?' || t.ch == u'*' || t.ch == u'+');
}

bool EndsSequence(const Token& t) { return t.IsEnd() || t.IsSpecial(u'|') || t.IsSpecial(u')'); }

bool IsWhiteUnit(char16_t u) { return u == u' ' || (u >= 9 && u <= 13); }

bool IsDigit(char16_t u) { return u >= u'0' && u <= u'9'; }

bool IsAsciiLetter(char16_t u) { return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'); }

bool IsFolded(char16_t u) { return u >= kFoldedLetter && u < kFoldedLetter + 0x80; }

// A unit a byte scan can look for: decoding never makes it of anything but
// its own encoding, and it cannot lie across a line's end. The units that
// stand for folded letters in a text are not taken from the pattern.
bool Usable(char16_t u) {
  if (u == u'\n' || u == u'\r' || u == 0 || u == 0xFFFD || IsFolded(u)) return false;
  return !(u >= 0xD800 && u <= 0xDFFF);
}

// Where case is ignored an ASCII letter is either case of it.
char16_t Folded(char16_t u, bool ignoreCase) {
  if (!ignoreCase || !IsAsciiLetter(u)) return u;
  return static_cast<char16_t>(kFoldedLetter + (u | 0x20));
}

int Score(const std::u16string& text) {
  int rarest = 0;
  for (char16_t u : text) rarest = std::max(rarest, UnitRarity(u));
  return rarest * 16 + static_cast<int>(std::min<size_t>(text.size(), 15));
}

// A set is as good as its commonest text, less for each text to scan for;
// any set is better than none.
int Score(const std::vector<std::u16string>& texts) {
  if (texts.empty()) return -(1 << 30);
  int worst = 1 << 30;
  for (const auto& t : texts) worst = std::min(worst, Score(t));
  return worst - 8 * static_cast<int>(texts.size() - 1);
}

// What is known of the texts that a part of the pattern matches.
struct Known {
  bool exact = false;       // it matches `text` and nothing else
  bool zeroWidth = false;   // it consumes nothing (an anchor, a look-around)
  std::u16string text;
  std::vector<std::u16string> any;  // every match holds one of these
  bool failed = false;      // a construct the analysis does not follow
};

Known Exact(std::u16string text) {
  Known k;
  k.exact = true;
  k.text = std::move(text);
  if (!k.text.empty()) k.any = {k.text};
  return k;
}

Known ZeroWidth() {
  Known k = Exact(u"");
  k.zeroWidth = true;
  return k;
}

class Analysis {
 public:
  Analysis(std::u16string_view pattern, uint32_t flags) : flags_(flags) {
    scanner_.Prime(pattern.data(), static_cast<int>(pattern.size()), (flags & engine::EXTENDED) != 0);
  }

  std::vector<std::u16string> Run() {
    // An unmatched ")" at the top level ends the pattern, as in the compiler.
    Known all = Alternation(flags_);
    if (failed_ || all.failed) return {};
    return all.any;
  }

 private:
  const Token& Current() const { return scanner_.Current(); }
  void Advance() { scanner_.Advance(); }

  // alternation := sequence ( "|" sequence )*
  Known Alternation(uint32_t flags) {
    if (Current().IsEnd()) return ZeroWidth();
    if (++depth_ > kMaxDepth) failed_ = true;
    std::vector<Known> branches;
    branches.push_back(Sequence(flags));
    while (Current().IsSpecial(u'|')) {
      Advance();
      branches.push_back(Sequence(flags));
    }
    --depth_;
    if (branches.size() == 1) return branches[0];
    Known k;
    for (const Known& b : branches) {
      if (b.any.empty()) return Known();
      for (const auto& t : b.any)
        if (std::find(k.any.begin(), k.any.end(), t) == k.any.end()) k.any.push_back(t);
    }
    if (k.any.size() > kMaxTexts) k.any.clear();
    return k;
  }

  // sequence := piece*   (up to "|", ")" or the end)
  // Consecutive exact pieces are one text; a repeated one ends the text
  // that runs into it and begins the next ("ab+c" holds "ab" and "bc").
  Known Sequence(uint32_t& flags) {
    Known k = Exact(u"");
    std::u16string run;
    auto consider = [&](const std::vector<std::u16string>& texts) {
      if (Score(texts) > Score(k.any)) k.any = texts;
    };
    auto endRun = [&] {
      if (!run.empty()) consider({run});
      run.clear();
    };
    while (!EndsSequence(Current()) && !failed_) {
      int min = 1, max = 1;
      Known piece = Piece(flags, &min, &max);
      if (piece.failed) failed_ = true;
      if (max == 0) continue;
      if (piece.zeroWidth) {
        if (min >= 1) consider(piece.any);
        continue;
      }
      k.zeroWidth = false;
      if (piece.exact && min == 1 && max == 1) {
        run += piece.text;
        k.text += piece.text;
        continue;
      }
      k.exact = false;
      if (piece.exact && min >= 1) {
        run += piece.text;
        endRun();
        run = piece.text;
        continue;
      }
      endRun();
      if (min >= 1) consider(piece.any);
    }
    endRun();
    return k;
  }

  // piece := ( literal-run | atom ) quantifier?
  // A literal directly before a quantifier is a run of its own.
  Known Piece(uint32_t& flags, int* min, int* max) {
    std::u16string run;
    Known atom;
    bool made = false;
    while (!made) {
      const Token& t = Current();
      if (!t.special) {
        if (IsQuantifier(scanner_.Next())) {
          if (run.empty()) {
            run.push_back(t.ch);
            Advance();
          }
          break;
        }
        run.push_back(t.ch);
        Advance();
        continue;
      }
      if (EndsSequence(t) || !run.empty()) break;
      made = true;
      switch (t.ch) {
        case u'(':
          atom = Group(flags);
          break;
        case u'[': case u'.': case u'd': case u'D': case u's': case u'S': case u'w': case u'W':
          Set();
          break;
        case u'^': case u'$': case u'A': case u'B': case u'G': case u'Z': case u'b': case u'z':
          Advance();
          atom = ZeroWidth();
          break;
        case u'\\': case u'k': case u'g':
          Backref();
          break;
        default:
          // A quantifier with nothing to repeat stands for itself.
          made = false;
          run.push_back(t.ch);
          Advance();
          break;
      }
    }
    if (!made) atom = run.empty() ? ZeroWidth() : Literal(run, (flags & engine::IGNORE_CASE) != 0);
    Quantifier(min, max);
    return atom;
  }

  // A literal run: exact when every unit can be scanned for, else its best
  // stretch of such units.
  static Known Literal(const std::u16string& run, bool ignoreCase) {
    bool usable = std::all_of(run.begin(), run.end(), [&](char16_t u) { return Usable(u); });
    std::u16string text;
    for (char16_t u : run) text += Folded(u, ignoreCase);
    if (usable) return Exact(text);
    Known k;
    std::u16string part;
    for (size_t i = 0; i <= run.size(); ++i) {
      if (i < run.size() && Usable(run[i])) {
        part += text[i];
        continue;
      }
      if (!part.empty() && Score(part) > Score(k.any)) k.any = {part};
      part.clear();
    }
    return k;
  }

  // quantifier := ( "*" | "+" | "?" | "{" min [ "," [ max ] ] "}" ) ( "?" | "+" )?
  // Read as the compiler reads it: "{" without a number repeats nothing.
  void Quantifier(int* min, int* max) {
    *min = *max = 1;
    const Token& t = Current();
    if (!IsQuantifier(t)) return;
    constexpr int kMany = 1 << 30;
    if (t.ch == u'+') {
      *min = 1, *max = kMany;
    } else if (t.ch == u'*') {
      *min = 0, *max = kMany;
    } else if (t.ch == u'?') {
      *min = 0, *max = 1;
    } else {
      Advance();
      std::u16string text;
      bool cut = false;  // a unit above 255 ends the text but not the braces
      while (!Current().IsEnd() && !Current().IsSpecial(u'}')) {
        const char16_t u = Current().ch;
        if (u > 255 || u == 0) cut = true;
        if (!cut) text.push_back(u);
        Advance();
      }
      size_t i = 0;
      auto digits = [&] {
        int value = -1;
        for (int n = 0; n < 6 && i < text.size() && IsDigit(text[i]); n++, i++)
          value = (value < 0 ? 0 : value * 10) + (text[i] - u'0');
        return value;
      };
      while (i < text.size() && IsWhiteUnit(text[i])) i++;
      *min = digits();
      if (*min < 0) {
        *min = *max = 0;
      } else {
        *max = *min;
        while (i < text.size() && IsWhiteUnit(text[i])) i++;
        if (i < text.size() && text[i] == u',') {
          i++;
          while (i < text.size() && IsWhiteUnit(text[i])) i++;
          *max = digits();
          if (*max < 0) *max = kMany;
        }
        if (*max < *min) *max = *min;
      }
    }
    Advance();
    if (*max == 0) return;  // the suffix is left to stand for itself
    if (Current().IsSpecial(u'?') || Current().IsSpecial(u'+')) Advance();
  }

  // group := "(" alternation ")" | "(?" extension
  Known Group(uint32_t& flags) {
    Advance();  // "("
    if (Current().IsSpecial(u'?')) return Extension(flags);
    Known body = Alternation(flags);
    SkipUnit(u')');
    return body;
  }

  // extension := look-around | named-group | ">" alternation ")" | options
  // (conditionals and recursion are not followed)
  Known Extension(uint32_t& flags) {
    Advance();  // "?"
    const char16_t c = Current().ch;
    const char16_t after = scanner_.Next().ch;
    if (c == u'=' || c == u'!' || (c == u'<' && (after == u'=' || after == u'!'))) {
      if (c == u'<') Advance();
      const bool positive = Current().ch == u'=';
      Advance();
      Known body = Alternation(flags);
      SkipUnit(u')');
      // What a positive look-around sees lies in the same line, though
      // outside the match.
      Known k = ZeroWidth();
      if (positive && !body.failed) k.any = body.any;
      return k;
    }
    if (c == u'<' || c == u'\'' || c == u'P') {
      if (Current().ch == u'P') Advance();
      const char16_t terminator = Current().ch == u'\'' ? u'\'' : u'>';
      Advance();
      SkipName(terminator);
      Known body = Alternation(flags);
      SkipUnit(u')');
      return body;
    }
    if (c == u'>') {
      Advance();
      Known body = Alternation(flags);
      SkipUnit(u')');
      return body;
    }
    if (c == u'(' || c == u'R') return Failed();
    while (!Current().special && IsWhiteUnit(Current().ch)) Advance();
    if (IsDigit(Current().ch)) return Failed();
    return Options(flags);
  }

  // options := ( "s" | "m" | "g" | "i" | "-" | other )*  ( ":" alternation ")" | ")" )
  Known Options(uint32_t& flags) {
    uint32_t options = flags;
    bool off = false;
    for (;;) {
      const Token& t = Current();
      if (t.IsEnd() || t.ch == u':' || t.ch == u')' || t.IsSpecial(u'(')) break;
      uint32_t bit = 0;
      if (t.ch == u'i' || t.ch == u'I') bit = engine::IGNORE_CASE;
      if (t.ch == u'-') off = true;
      options = off ? (options & ~bit) : (options | bit);
      Advance();
    }
    if (Current().ch == u':' || Current().IsSpecial(u'(')) {
      if (Current().ch == u':') Advance();
      Known body = Alternation(options);
      SkipUnit(u')');
      return body;
    }
    flags = options;  // the rest of the enclosing level
    SkipUnit(u')');
    return ZeroWidth();
  }

  // set := "." | "\d" ... | "[" ( posix-class | bracket-body ); only passed over.
  void Set() {
    const char16_t t = Current().ch;
    Advance();
    if (t != u'[') return;
    if (Current().IsSpecial(u':') && PosixClass()) return;
    if (Current().IsSpecial(u'^')) Advance();
    while (!Current().IsEnd() && !Current().IsSpecial(u']')) {
      const Token& u = Current();
      const bool classEscape = u.special && std::u16string_view(u"dDsSwW").find(u.ch) != std::u16string_view::npos;
      if (classEscape || (u.IsSpecial(u'[') && scanner_.Next().IsSpecial(u':'))) {
        Set();
        continue;
      }
      if (scanner_.Next().IsSpecial(u'-') && !scanner_.AfterNext().special) {
        Advance();
        Advance();
      }
      Advance();
    }
    Advance();  // the "]"
  }

  // posix-class := ":" [ "^" ] name ":" ... "]"; false, with nothing
  // consumed, when the name is unknown.
  bool PosixClass() {
    const engine::PatternScanner saved = scanner_;
    constexpr size_t kDecidingLength = 9;
    std::string text;
    bool cut = false;
    do {
      const char16_t u = Current().ch;
      if (u > 255) cut = true;
      if (!cut && text.size() < kDecidingLength) text.push_back(static_cast<char>(u));
      Advance();
    } while (text.size() < kDecidingLength && !cut && Current().ch != 0 && !Current().IsSpecial(u']'));
    size_t i = 1;
    if (i < text.size() && text[i] == '^') i++;
    if (engine::FindPosixClass(text.c_str() + i) == nullptr) {
      scanner_ = saved;
      return false;
    }
    while (Current().ch != 0 && !Current().IsSpecial(u']')) Advance();
    Advance();
    return true;
  }

  // backref := "\" digits{0,3} | ( "\k" | "\g" ) ( digits{0,3} | "<" name ">" | "'" name "'" )
  void Backref() {
    Advance();
    const char16_t c = Current().ch;
    if (c != u'<' && c != u'\'') {
      for (int digits = 0; digits < 3 && IsDigit(Current().ch); digits++) Advance();
      return;
    }
    Advance();
    SkipName(c == u'<' ? u'>' : u'\'');
  }

  void SkipName(char16_t terminator) {
    while (Current().ch != terminator && Current().ch != 0) Advance();
    Advance();
  }

  void SkipUnit(char16_t c) {
    if (Current().ch == c && !Current().IsEnd()) Advance();
  }

  Known Failed() {
    failed_ = true;
    Known k;
    k.failed = true;
    return k;
  }

  engine::PatternScanner scanner_;
  uint32_t flags_;
  int depth_ = 0;
  bool failed_ = false;
};

}  // namespace

int UnitRarity(char16_t u) {
  if (IsFolded(u)) u = static_cast<char16_t>(u - kFoldedLetter);
  if (u >= 0x80) return 4;
  if (std::u16string_view(u" etaoinsrhl").find(u) != std::u16string_view::npos) return 1;
  if ((u >= u'a' && u <= u'z') || IsDigit(u)) return 2;
  if ((u >= u'A' && u <= u'Z') || std::u16string_view(u".,-()\"'\t").find(u) != std::u16string_view::npos) return 3;
  return 5;
}

std::vector<std::u16string> RequiredTexts(std::u16string_view pattern, uint32_t flags) {
  return Analysis(pattern, flags).Run();
}

void TextScan::Prepare(const std::vector<std::u16string>& texts) {
  needles_.clear();
  for (const auto& text : texts) {
    Needle n;
    for (char16_t u : text) {
      const bool folded = IsFolded(u);
      const std::string bytes = folded ? std::string(1, static_cast<char>(u - kFoldedLetter)) : Utf16ToUtf8(std::u16string(1, u));
      n.bytes += bytes;
      n.folded.append(bytes.size(), folded ? 1 : 0);
    }
    // The rarest byte, one of a single value before a folded one.
    int best = 0;
    for (size_t i = 0; i < n.bytes.size(); ++i) {
      const unsigned char b = static_cast<unsigned char>(n.bytes[i]);
      const int rarity = 2 * (b >= 0x80 ? 4 : UnitRarity(b)) + (n.folded[i] ? 0 : 1);
      if (rarity > best) best = rarity, n.anchor = i;
    }
    if (!n.bytes.empty()) needles_.push_back(std::move(n));
  }
}

namespace {

// The first byte in [p, p + length) that is the letter lower in either case.
const char* FindEitherCase(const char* p, size_t length, char lower) {
  const char* end = p + length;
#if defined(__SSE2__)
  const __m128i letter = _mm_set1_epi8(lower);
  const __m128i caseBit = _mm_set1_epi8(0x20);
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), caseBit);
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(v, letter));
    if (mask) return p + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  for (; p < end; ++p)
    if ((*p | 0x20) == lower) return p;
  return nullptr;
}

}  // namespace

bool TextScan::Needle::At(const char* p) const {
  for (size_t i = 0; i < bytes.size(); ++i)
    if ((folded[i] ? (p[i] | 0x20) : p[i]) != bytes[i]) return false;
  return true;
}

size_t TextScan::Find(const char* data, size_t from, size_t to) const {
  size_t found = to;
  for (const Needle& n : needles_) {
    const size_t size = n.bytes.size();
    if (to - from < size) continue;
    // The starts worth a look: those that end by to and come before the best so far.
    size_t last = to - size;
    if (found < to) {
      if (found == from) break;
      last = std::min(last, found - 1);
    }
    for (size_t start = from; start <= last;) {
      const char* p = data + start + n.anchor;
      const char* hit = n.folded[n.anchor] ? FindEitherCase(p, last - start + 1, n.bytes[n.anchor])
                                           : static_cast<const char*>(std::memchr(p, n.bytes[n.anchor], last - start + 1));
      if (!hit) break;
      const size_t at = static_cast<size_t>(hit - data) - n.anchor;
      if (n.At(data + at)) {
        found = at;
        break;
      }
      start = at + 1;
    }
  }
  return found;
}

}  // namespace cli
