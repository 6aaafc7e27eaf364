// The whole-process peer of `vintrel-grep --count`: reads a UTF-8 file, turns
// it into the same UTF-16 text vintrel-grep searches, and counts the matches
// of a pattern with PCRE2's 16-bit library, collecting them the way SearchAll
// does (each search resumes at the end of the previous match; the first match
// that does not end beyond the previous one ends the count).
//
//   pcre2_count [--jit] [-i] [-m] [-s] PATTERN FILE
//
// -i, -m and -s stand for vintrel-grep's letters, with "$" only at the very
// end and "^" under -m also after a final LF, as in Vintrel. Prints the count.
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/pcre2_peer.h"
#include "cli/utf8.h"

int main(int argc, char** argv) {
  bool jit = false;
  uint32_t options = PCRE2_DOLLAR_ENDONLY | PCRE2_ALT_CIRCUMFLEX;
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1]; ++i) {
    if (std::strcmp(argv[i], "--jit") == 0) {
      jit = true;
      continue;
    }
    for (const char* letter = argv[i] + 1; *letter; ++letter) {
      if (*letter == 'i') options |= PCRE2_CASELESS;
      else if (*letter == 'm') options |= PCRE2_MULTILINE;
      else if (*letter == 's') options |= PCRE2_DOTALL;
      else {
        std::fprintf(stderr, "pcre2_count: unknown option -%c\n", *letter);
        return 2;
      }
    }
  }
  if (argc - i != 2) {
    std::fprintf(stderr, "usage: pcre2_count [--jit] [-i] [-m] [-s] PATTERN FILE\n");
    return 2;
  }
  FILE* file = std::fopen(argv[i + 1], "rb");
  if (!file) {
    std::fprintf(stderr, "pcre2_count: cannot read %s\n", argv[i + 1]);
    return 2;
  }
  std::string bytes;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  std::fclose(file);
  const std::u16string pattern = cli::Utf8ToUtf16(argv[i]);
  const std::u16string subject = cli::Utf8ToUtf16(bytes);

  int error;
  PCRE2_SIZE offset;
  pcre2_code* code = CompilePeer(pattern, options, &error, &offset);
  if (!code) {
    std::fprintf(stderr, "pcre2_count: PCRE2 refuses the pattern (error %d at %zu)\n", error, offset);
    return 2;
  }
  if (jit && pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) != 0) {
    std::fprintf(stderr, "pcre2_count: no JIT for this pattern\n");
    return 2;
  }
  const long count = CountPeerMatches(code, subject, jit);
  pcre2_code_free(code);
  std::printf("%ld\n", count);
  return count > 0 ? 0 : 1;
}
