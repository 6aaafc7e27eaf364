#include "toolkit/win32/text.h"

#include <windows.h>

#include <cstring>

#include "platform/codepage.h"

namespace skinkit {

// The program's own conversion, so that a box hands out the same bytes for a
// character as the engine and the files use (GB18030's four bytes for what
// GBK lacks).
std::wstring Wide(const char* ansi) {
  if (!ansi || !*ansi) return std::wstring();
  // ASCII needs no code page: a report's 500,000 index cells come this way.
  const char* end = ansi;
  while (*end && static_cast<unsigned char>(*end) < 0x80) ++end;
  if (!*end) return std::wstring(ansi, end);
  std::u16string wide = platform::AnsiToUtf16(ansi);
  return std::wstring(wide.begin(), wide.end());
}

std::string Ansi(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  return platform::Utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

std::wstring FaceOfFontRecord(const void* record) {
  if (!record) return std::wstring();
  wchar_t face[33] = {};
  std::memcpy(face, record, 32 * sizeof(wchar_t));
  return face;
}

}  // namespace skinkit
