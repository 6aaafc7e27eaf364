// Compiles and runs arbitrary patterns on arbitrary subjects through the
// Regex object, reading every position and text of every match; then runs
// the pattern with the failure memo on from the first step and without it
// over the subject's first kMemoUnits units, and traps when they differ.
//
// Input: byte 0 the compile flags (low six bits); byte 1 how the rest is read
// (bit 0: two bytes per code unit, little-endian, else one byte per unit;
// bit 1: through the GBK boundary instead; bits 2-7: the start position);
// byte 2 the pattern's length in units; then the pattern, then the subject.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/compiled_pattern.h"
#include "tests/engine/support/match_walk.h"
#include "vintrel/vintrel.h"

namespace {

std::u16string Units(const uint8_t* data, size_t size, bool wide) {
  std::u16string out;
  if (wide) {
    for (size_t i = 0; i + 1 < size; i += 2) out += static_cast<char16_t>(data[i] | data[i + 1] << 8);
  } else {
    for (size_t i = 0; i < size; ++i) out += static_cast<char16_t>(data[i]);
  }
  return out;
}

void ReadEverything(const engine::SearchResults& results) {
  volatile size_t sink = 0;
  for (const auto& r : results) {
    int count = r->GetGroupCount();
    for (int n = -1; n <= count + 1; ++n) {
      sink = sink + r->GetGroupStart(n) + r->GetGroupEnd(n);
      sink = sink + r->GetGroupTextUtf16(n).size() + r->GetGroupText(n).size();
    }
    sink = sink + r->GetGroupText("a").size() + r->GetGroupText(1.5).size();
  }
}

// Plain backtracking must end on most inputs within the fuzzer's timeout;
// a walk past kPlainSteps is not compared, since only the memo would finish it.
constexpr size_t kMemoUnits = 16;
constexpr int kMostMatches = 16;
constexpr uint64_t kPlainSteps = 2000000;

void CompareMemo(const std::u16string& pattern, uint32_t flags, std::u16string subject, int start) {
  auto compiled = engine::CompiledPattern::Build(pattern.data(), static_cast<int>(pattern.size()), flags);
  if (!compiled || compiled->memoRows == 0) return;
  if (subject.size() > kMemoUnits) subject.resize(kMemoUnits);
  using engine::MemoMode;
  const std::vector<int> plain =
      engine::CollectSpans(*compiled, subject, start, MemoMode::kOff, kMostMatches, kPlainSteps);
  if (!plain.empty() && plain.back() <= -2) return;  // the stack guard or the step bound: nothing to compare
  // The memo's walk past ten times the bound is a difference too.
  if (engine::CollectSpans(*compiled, subject, start, MemoMode::kFromStart, kMostMatches, 10 * kPlainSteps) != plain)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  uint32_t flags = data[0] & 0x3F;
  bool wide = data[1] & 1, gbk = data[1] & 2;
  int start = data[1] >> 2;
  size_t unit = wide ? 2 : 1;
  size_t patternBytes = static_cast<size_t>(data[2]) * unit;
  data += 3;
  size -= 3;
  if (patternBytes > size) patternBytes = size;

  auto regex = engine::Regex::Create();
  if (!regex) return 0;
  if (gbk) {
    std::string_view pattern(reinterpret_cast<const char*>(data), patternBytes);
    std::string_view subject(reinterpret_cast<const char*>(data + patternBytes), size - patternBytes);
    if (!regex->Compile(pattern, flags)) return 0;
    ReadEverything(regex->SearchAll(subject, start));
  } else {
    const std::u16string pattern = Units(data, patternBytes, wide);
    const std::u16string subject = Units(data + patternBytes, size - patternBytes, wide);
    if (!regex->CompileUtf16(pattern, flags)) return 0;
    ReadEverything(regex->SearchAllUtf16(subject, start));
    CompareMemo(pattern, flags, subject, start);
  }
  // Again without a text, from where the last search ended.
  ReadEverything(regex->SearchAll(nullptr, -1));
  return 0;
}
