// PCRE2's 16-bit library as the peer of the benchmarks: compiled with LF as
// the newline, and its matches counted the way SearchAll collects them (each
// search resumes at the end of the previous match; a match that does not end
// beyond the previous one ends the count).
#pragma once

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <cstdint>
#include <string>

// The compiled pattern, or nullptr with PCRE2's error and offset.
inline pcre2_code* CompilePeer(const std::u16string& pattern, uint32_t options, int* error,
                               PCRE2_SIZE* offset) {
  pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
  pcre2_set_newline(context, PCRE2_NEWLINE_LF);
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   options, error, offset, context);
  pcre2_compile_context_free(context);
  return code;
}

inline long CountPeerMatches(const pcre2_code* code, const std::u16string& subject, bool jit) {
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
  auto text = reinterpret_cast<PCRE2_SPTR>(subject.data());
  long count = 0;
  PCRE2_SIZE start = 0, previousEnd = 0;
  while (pcre2_match(code, text, subject.size(), start, jit ? 0 : PCRE2_NO_JIT, data, nullptr) > 0) {
    PCRE2_SIZE end = pcre2_get_ovector_pointer(data)[1];
    if (end <= previousEnd) break;
    ++count;
    previousEnd = start = end;
  }
  pcre2_match_data_free(data);
  return count;
}
