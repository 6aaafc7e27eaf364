#include "workbench/engine_markers.h"

#include <new>

#include "platform/codepage.h"

namespace workbench {
namespace {

void ReplaceAll(std::u16string& text, std::u16string_view marker, std::u16string_view by) {
  std::u16string out;
  size_t from = 0;
  for (size_t at; (at = text.find(marker, from)) != std::u16string::npos; from = at + marker.size()) {
    out.append(text, from, at - from);
    out.append(by);
  }
  if (from == 0) return;
  out.append(text, from, std::u16string::npos);
  text = std::move(out);
}

}  // namespace

// In this order: a marker's replacement never forms the next marker.
std::u16string SubstituteMarkers(std::string_view pattern) {
  std::u16string text = platform::AnsiToUtf16(pattern);
  ReplaceAll(text, u"#换行符", u"\r\n");
  ReplaceAll(text, u"#引号", u"\"");
  ReplaceAll(text, u"#左引号", u"\u201C");
  ReplaceAll(text, u"#右引号", u"\u201D");
  return text;
}

int CompileWithMarkers(engine::Regex& regex, std::string_view pattern, uint32_t flags,
                       bool substitute) {
  if (!substitute) return regex.Compile(pattern, flags);
  std::u16string text;
  try {
    text = SubstituteMarkers(pattern);
  } catch (const std::bad_alloc&) {
    // As the engine does when its own conversion runs out: nothing compiled.
  }
  return regex.CompileUtf16(text, text.empty() ? 0 : flags);
}

}  // namespace workbench
