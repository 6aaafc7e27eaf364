/*
 * Renders an element tree as one line of text so tests can compare trees as strings. DumpPattern
 * compiles a pattern and passes its root to DumpTree, and DumpElement wraps the pattern in a
 * Dumper for one call. Dump recurses through each element's children and picks an Of overload by
 * the element's concrete kind. The Dumper keeps a reference to the pattern only so it can name the
 * pattern's shared stock elements and its root, so the pattern must outlive the call.
 */
#include "support/tree_dump.h"

#include <cstdio>

#include "engine/compiled_pattern.h"

namespace engine {

namespace {

std::string Unit(char16_t u, bool inQuotes) {
  const bool plain = u >= 0x20 && u < 0x7F && u != u'\\' && (!inQuotes || u != u'"') &&
                     (inQuotes || (u != u' ' && u != u'(' && u != u')' && u != u'-'));
  if (plain) return std::string(1, static_cast<char>(u));
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, u < 0x100 ? "\\x%02X" : "\\u%04X", u);
  return buffer;
}

std::string Quoted(const std::u16string& text) {
  std::string out = "\"";
  for (char16_t u : text) out += Unit(u, true);
  return out + "\"";
}

// Gives "", "/r", "/i" or "/ri", so elements without either flag print no suffix.
std::string Attributes(int rightToLeft, int ignoreCase) {
  std::string out;
  if (rightToLeft) out += "r";
  if (ignoreCase) out += "i";
  return out.empty() ? out : "/" + out;
}

std::string Count(int n) { return n == kUnboundedExtra ? "+inf" : std::to_string(n); }

// Looks the classifier up by function pointer and returns the table's name minus its final
// character; a classifier that is not in the table prints as "?".
std::string PosixName(CharClassifier classify) {
  for (const PosixClass& c : kPosixClasses) {
    if (c.classify == classify) return std::string(c.name, std::char_traits<char>::length(c.name) - 1);
  }
  return "?";
}

std::string BoundaryName(int kind) {
  switch (kind) {
    case kTextStart: return "TextStart";
    case kTextEnd: return "TextEnd";
    case kTextEndOrFinalLf: return "TextEndZ";
    case kLineStart: return "LineStart";
    case kLineEnd: return "LineEnd";
    case kWordBoundary: return "WordBoundary";
    // Kinds without a name still print, as "Boundary" followed by their number.
    default: return "Boundary" + std::to_string(kind);
  }
}

class Dumper {
 public:
  explicit Dumper(const CompiledPattern& pattern) : pattern_(pattern) {}

  // Null children, such as an absent conditional branch, print as "-".
  std::string Dump(const Element* e) const {
    if (e == nullptr) return "-";
    // The stock elements are shared by the whole pattern and are named by their index, with index
    // 0 shown as "Empty". Because they are checked first, any other EmptyElement prints as
    // "Empty(unshared)".
    for (int i = 0; i < kStockCount; i++) {
      if (e == pattern_.stock[i]) return i == 0 ? "Empty" : "Stock(" + std::to_string(i) + ")";
    }
    return VisitElement(*e, [&](const auto& k) { return Of(k); });
  }

 private:
  std::string Of(const StringElement& s) const {
    return "Str" + Attributes(s.rightToLeft, s.ignoreCase) + "(" + Quoted(s.text) + ")";
  }
  std::string Of(const ListElement& l) const {
    return "List" + Attributes(l.rightToLeft, 0) + "(" + Join(l.items) + ")";
  }
  std::string Of(const AlternativeElement& a) const { return "Alt(" + Join(a.alternatives) + ")"; }
  std::string Of(const EmptyElement&) const { return "Empty(unshared)"; }
  std::string Of(const BoundaryElement& b) const { return (b.positive ? "" : "Not") + BoundaryName(b.kind); }
  std::string Of(const SearchStartElement&) const { return "SearchStart"; }
  std::string Of(const RepeatElement& r) const {
    return "Repeat(" + std::to_string(r.count) + "," + Dump(r.body) + ")";
  }
  std::string Of(const GreedyRepeatElement& r) const { return Repeat("Greedy", r.min, r.extra, r.body); }
  std::string Of(const LazyRepeatElement& r) const { return Repeat("Lazy", r.min, r.extra, r.body); }
  std::string Of(const PossessiveRepeatElement& r) const { return Repeat("Possessive", r.min, r.extra, r.body); }
  std::string Of(const GroupMarkerElement& m) const {
    std::string out = "Mark(" + std::to_string(m.groupNumber);
    if (m.isEnd) out += ",end";
    if (!m.name.empty()) out += "," + Quoted(m.name);
    return out + ")";
  }
  std::string Of(const BackrefElement& r) const {
    std::string out = "Ref" + Attributes(r.rightToLeft, r.ignoreCase) + "(" + std::to_string(r.groupNumber);
    if (!r.name.empty()) out += "," + Quoted(r.name);
    return out + ")";
  }
  std::string Of(const AssertElement& a) const {
    return std::string(a.positive ? "Assert(" : "NotAssert(") + Dump(a.body) + ")";
  }
  std::string Of(const IndependentElement& a) const { return "Atomic(" + Dump(a.body) + ")"; }
  std::string Of(const ConditionalElement& c) const {
    return "Cond(" + std::to_string(c.groupNumber) + "," + Dump(c.condition) + "," + Dump(c.yes) + "," +
           Dump(c.no) + ")";
  }
  std::string Of(const RecursionElement& r) const {
    std::string out = "Recurse(" + std::to_string(r.groupNumber);
    if (!r.name.empty()) out += "," + Quoted(r.name);
    return out + ",->" + Target(r.target) + ")";
  }
  std::string Of(const BracketElement& s) const { return Set(s); }
  std::string Of(const PosixClassElement& p) const {
    return std::string(p.positive ? "Posix" : "NotPosix") + Attributes(p.rightToLeft, 0) + "(" +
           (p.classify ? PosixName(p.classify) : "-") + ")";
  }

  std::string Join(const std::vector<Element*>& items) const {
    std::string out;
    for (size_t i = 0; i < items.size(); i++) out += (i ? "," : "") + Dump(items[i]);
    return out;
  }

  std::string Repeat(const char* kind, int min, int extra, const Element* body) const {
    return std::string(kind) + "(" + std::to_string(min) + "," + Count(extra) + "," + Dump(body) + ")";
  }

  // A recursion target is named "root", or by the number in its first item when it is a list that
  // starts with a group marker (the marker, body, marker shape of a group). Any other shape prints
  // as "?".
  std::string Target(const Element* target) const {
    if (target == nullptr) return "none";
    if (target == pattern_.root) return "root";
    if (!IsKind<ListElement>(*target)) return "?";
    auto& list = static_cast<const ListElement&>(*target);
    const Element* first = list.items.empty() ? nullptr : list.items[0];
    if (!first || !IsKind<GroupMarkerElement>(*first)) return "?";
    return std::to_string(static_cast<const GroupMarkerElement&>(*first).groupNumber);
  }

  // Prints ranges, then the single units, then the nested classes, separated by single spaces. For
  // example, ranges {a,z} with chars "_" give Set(a-z "_"). The loop reads ranges in pairs, so an
  // odd trailing value is not printed.
  std::string Set(const BracketElement& s) const {
    std::string out = std::string(s.positive ? "Set" : "NotSet") + Attributes(s.rightToLeft, 0) + "(";
    std::string sep;
    for (size_t i = 0; i + 1 < s.ranges.size(); i += 2) {
      out += sep + Unit(s.ranges[i], false) + "-" + Unit(s.ranges[i + 1], false);
      sep = " ";
    }
    if (!s.chars.empty()) {
      out += sep + Quoted(std::u16string(s.chars.begin(), s.chars.end()));
      sep = " ";
    }
    for (const Element* c : s.classes) {
      out += sep + Dump(c);
      sep = " ";
    }
    return out + ")";
  }

  const CompiledPattern& pattern_;
};

}  // namespace

std::string DumpElement(const CompiledPattern& pattern, const Element* element) {
  return Dumper(pattern).Dump(element);
}

std::string DumpTree(const CompiledPattern& pattern) { return DumpElement(pattern, pattern.root); }

// Build returns null when the pattern does not compile, and that case prints as "null".
std::string DumpPattern(const std::u16string& pattern, unsigned flags) {
  auto compiled = CompiledPattern::Build(pattern.data(), static_cast<int>(pattern.size()), flags);
  return compiled ? DumpTree(*compiled) : "null";
}

}  // namespace engine
