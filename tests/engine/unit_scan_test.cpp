// The vector scans and the unit scans must give the same position for every
// stretch of a subject; the whole engine suite runs again with
// VINTREL_UNIT_SCAN=1 for the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/compiled_pattern.h"
#include "engine/unit_scan.h"

namespace engine {
namespace {

// Candidates near both ends of a block of eight and of sixteen, a unit that
// is a candidate only as the low half of a wider one (0x013C: '<' + 0x100),
// and units above 0x7FFF, whose signed compare differs.
std::u16string Subject() {
  std::u16string s;
  for (int i = 0; i < 80; ++i) s += static_cast<char16_t>(u'k' + i % 7);
  for (int i : {0, 7, 8, 15, 16, 23, 31, 33, 47, 62, 63, 79}) s[i] = u"<\"x9\r\n\x4E2D\xFF10\x013C\xD800"[i % 10];
  return s;
}

int FirstAdmitted(const StartFilter& filter, const std::u16string& s, int from, int to) {
  while (from < to && !filter.MayStartWith(s[from])) ++from;
  return from;
}

int FirstLineBreak(const std::u16string& s, int from, int to) {
  while (from < to && s[from] != u'\n' && s[from] != u'\r') ++from;
  return from;
}

class UnitScan : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    wasOn_ = VectorScansInUse();
    UseVectorScans(GetParam());
  }
  void TearDown() override { UseVectorScans(wasOn_); }

 private:
  bool wasOn_ = false;
};

TEST_P(UnitScan, FindsWhatAUnitByUnitLookFinds) {
  const std::u16string s = Subject();
  const int n = static_cast<int>(s.size());
  const char16_t* patterns[] = {u"<", u"\"", u"<|\\x{4E2D}", u"[<\"x\\r]", u"ab",
                                u"\\d", u"\\w+", u"[^\"\\n]x", u"[\\x{FF10}-\\x{FF19}]", u"[acegikmo]"};
  for (const char16_t* text : patterns) {
    const std::u16string pattern = text;
    auto compiled = CompiledPattern::Build(pattern.data(), static_cast<int>(pattern.size()), 0);
    ASSERT_NE(compiled, nullptr);
    const StartFilter& filter = compiled->startFilter;
    ASSERT_TRUE(filter.enabled);
    for (int from = 0; from <= n; ++from)
      for (int to = from; to <= n; ++to)
        ASSERT_EQ(ScanCandidates(filter, s.data(), from, to), FirstAdmitted(filter, s, from, to))
            << "pattern " << std::string(pattern.begin(), pattern.end()) << " [" << from << ", " << to << ")";
  }
  for (int from = 0; from <= n; ++from)
    for (int to = from; to <= n; ++to)
      ASSERT_EQ(FindLineBreak(s.data(), from, to), FirstLineBreak(s, from, to)) << from << ", " << to;
  for (char16_t unit : {u'\n', u'<', u'\x4E2D', u'#'})
    for (int from = 0; from <= n; ++from)
      for (int to = from; to <= n; ++to)
        ASSERT_EQ(FindUnit(s.data(), from, to, unit), static_cast<int>(std::min<size_t>(s.find(unit, from), to)))
            << from << ", " << to;
}

INSTANTIATE_TEST_SUITE_P(VectorOnAndOff, UnitScan, ::testing::Bool());

TEST(UnitScanChoice, TurnsOffAndBackOnWhereTheProcessorHasIt) {
  const bool wasOn = VectorScansInUse();
#if defined(__x86_64__) || defined(__i386__)
  // Every x86 processor this runs on has SSE2 (x86-64 requires it).
  const char* unitOnly = std::getenv("VINTREL_UNIT_SCAN");
  EXPECT_EQ(wasOn, !unitOnly || !*unitOnly || *unitOnly == '0');
#endif
  UseVectorScans(false);
  EXPECT_FALSE(VectorScansInUse());
  UseVectorScans(true);
#if defined(__x86_64__) || defined(__i386__)
  EXPECT_TRUE(VectorScansInUse());
#endif
  UseVectorScans(wasOn);
}

}  // namespace
}  // namespace engine
