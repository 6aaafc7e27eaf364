// Character sets: one code unit tested, one unit consumed, nothing pushed.
#include <typeinfo>

#include "engine/element.h"
#include "engine/match_context.h"

namespace engine {

namespace {

// Only bracket and POSIX-class elements are tested; any other nested kind admits nothing.
bool NestedAdmits(const Element* nested, char16_t u) {
  if (IsKind<BracketElement>(*nested))
    return static_cast<const BracketElement*>(nested)->Admits(u);
  if (IsKind<PosixClassElement>(*nested))
    return static_cast<const PosixClassElement*>(nested)->Admits(u);
  return false;
}

// The unit a set tests at the current position, or -1 at the subject's edge.
inline int UnitUnderTest(const MatchContext& ctx, int rightToLeft) {
  // Right to left, the unit tested is the one before the position.
  const int i = rightToLeft ? ctx.currentPos - 1 : ctx.currentPos;
  if (i < 0 || i >= ctx.subjectLength) return -1;
  return ctx.subject[i];
}

}  // namespace

bool BracketElement::contains(char16_t u) const {
  // Ranges are inclusive lo, hi pairs, such as {'a','f','0','9'}. An odd trailing entry is
  // skipped.
  for (size_t i = 0; i + 1 < ranges.size(); i += 2)
    if (ranges[i] <= u && u <= ranges[i + 1]) return true;
  for (char16_t c : chars)
    if (c == u) return true;
  return false;
}

bool BracketElement::AdmitsAny(char16_t u) const {
  bool member = contains(u);
  for (size_t i = 0; !member && i < classes.size(); ++i) member = NestedAdmits(classes[i], u);
  // Negation is applied after nested classes are consulted.
  return member == (positive != 0);
}

// Caches AdmitsAny for units 0 to 255, with unit u at bit u & 63 of word u >> 6. Unit 200, for
// example, is bit 8 of word 3.
void BracketElement::FillLowTable() {
  uint64_t members[4] = {0, 0, 0, 0};
  for (int u = 0; u < 256; ++u)
    if (AdmitsAny(static_cast<char16_t>(u))) members[u >> 6] |= uint64_t{1} << (u & 63);
  for (int w = 0; w < 4; ++w) lowMembers[w] = members[w];
  lowFilled = true;
}

int BracketElement::Match(MatchContext& ctx) const {
  const int u = UnitUnderTest(ctx, rightToLeft);
  // A subject edge (-1) always fails.
  if (u < 0 || !Admits(static_cast<char16_t>(u))) return 0;
  ctx.currentPos += rightToLeft ? -1 : 1;
  return 1;
}

int BracketElement::MatchNext(MatchContext& ctx) const {
  // Undoes the one-unit move of a successful Match. A set has no other way.
  ctx.currentPos += rightToLeft ? 1 : -1;
  return 0;
}

bool PosixClassElement::Admits(char16_t u) const {
  // A null classify admits nothing, even when positive is zero.
  return classify && classify(u) == (positive != 0);
}

int PosixClassElement::Match(MatchContext& ctx) const {
  const int u = UnitUnderTest(ctx, rightToLeft);
  if (u < 0 || !Admits(static_cast<char16_t>(u))) return 0;
  ctx.currentPos += rightToLeft ? -1 : 1;
  return 1;
}

int PosixClassElement::MatchNext(MatchContext& ctx) const {
  ctx.currentPos += rightToLeft ? 1 : -1;
  return 0;
}

}  // namespace engine
