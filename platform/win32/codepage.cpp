// The system's ANSI code page (936 on the machines we target) through
// MultiByteToWideChar and WideCharToMultiByte. With code page 936, what it has
// no bytes for goes through GB18030's four-byte sequences, worked out here:
// Windows has them as code page 54936, but Wine (8.0) does not, and 54936 would
// also read and write the few characters where it differs from 936 otherwise.
#include "platform/codepage.h"

#include <vector>

#include "platform/gb18030.h"
#include "platform/win32/windows_api.h"

namespace platform {
namespace {

constexpr UINT kGbk = 936;

bool FourByteSequencesOn() {
  static const bool on = GetACP() == kGbk;
  return on;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// One bit per BMP unit: the ANSI code page writes it as itself, not as a
// default character or a look-alike. Learnt from one conversion of every unit.
class WrittenAsItself {
 public:
  WrittenAsItself() : bits_(0x10000 / 32, 0) {
    std::vector<wchar_t> units;
    for (unsigned u = 1; u < 0x10000; ++u) {
      if (u < 0xD800 || u > 0xDFFF) units.push_back(static_cast<wchar_t>(u));
    }
    int count = static_cast<int>(units.size());
    int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units.data(), count, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size : 0, '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units.data(), count, bytes.data(), size, nullptr, nullptr);
    Set(0);
    size_t at = 0;
    for (wchar_t unit : units) {
      if (at >= bytes.size()) break;
      if (IsDBCSLeadByte(static_cast<BYTE>(bytes[at]))) {
        Set(unit);
        at += 2;
      } else {
        if (bytes[at] != '?' || unit == L'?') Set(unit);
        at += 1;
      }
    }
  }
  bool Has(char16_t unit) const { return (bits_[unit >> 5] >> (unit & 31)) & 1; }

 private:
  void Set(unsigned unit) { bits_[unit >> 5] |= 1u << (unit & 31); }
  std::vector<unsigned> bits_;
};

const WrittenAsItself& Encodable() {
  static const WrittenAsItself table;
  return table;
}

void AppendFromAnsi(const char* bytes, int size, std::u16string& out) {
  if (size <= 0) return;
  int units = MultiByteToWideChar(CP_ACP, 0, bytes, size, nullptr, 0);
  if (units <= 0) return;
  size_t at = out.size();
  out.resize(at + static_cast<size_t>(units));
  MultiByteToWideChar(CP_ACP, 0, bytes, size, reinterpret_cast<wchar_t*>(&out[at]), units);
}

// No byte 30..39 follows a byte 81..FE: the text holds no four-byte sequence
// and the code page reads all of it (one pass, no character boundaries).
bool NoFourByteShape(std::string_view ansi) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(ansi.data());
  unsigned found = 0;
  for (size_t i = 1; i < ansi.size(); ++i) {
    found |= static_cast<unsigned>(bytes[i - 1] >= 0x81 && bytes[i - 1] <= 0xFE) &
             static_cast<unsigned>(bytes[i] >= 0x30 && bytes[i] <= 0x39);
  }
  return found == 0;
}

void AppendToAnsi(const char16_t* wide, int size, std::string& out) {
  if (size <= 0) return;
  const wchar_t* units = reinterpret_cast<const wchar_t*>(wide);
  int bytes = WideCharToMultiByte(CP_ACP, 0, units, size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return;
  size_t at = out.size();
  out.resize(at + static_cast<size_t>(bytes));
  WideCharToMultiByte(CP_ACP, 0, units, size, &out[at], bytes, nullptr, nullptr);
}

}  // namespace

std::u16string AnsiToUtf16(std::string_view ansi) {
  std::u16string wide;
  if (!FourByteSequencesOn() || NoFourByteShape(ansi)) {
    AppendFromAnsi(ansi.data(), static_cast<int>(ansi.size()), wide);
    return wide;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(ansi.data());
  size_t size = ansi.size(), run = 0, at = 0;
  while (at < size) {
    size_t length = gb18030::CharacterBytes(bytes + at, size - at);
    if (length == 4) {
      AppendFromAnsi(ansi.data() + run, static_cast<int>(at - run), wide);
      long codePoint = gb18030::DecodeFourByte(bytes + at);
      if (codePoint < 0) {
        wide += u'?';
      } else {
        gb18030::AppendUtf16(static_cast<char32_t>(codePoint), wide);
      }
      run = at + 4;
    }
    at += length;
  }
  AppendFromAnsi(ansi.data() + run, static_cast<int>(size - run), wide);
  return wide;
}

std::string Utf16ToAnsi(std::u16string_view wide) {
  std::string ansi;
  if (!FourByteSequencesOn()) {
    AppendToAnsi(wide.data(), static_cast<int>(wide.size()), ansi);
    return ansi;
  }
  const WrittenAsItself& encodable = Encodable();
  size_t size = wide.size(), run = 0;
  for (size_t at = 0; at < size; ++at) {
    char16_t unit = wide[at];
    if (encodable.Has(unit)) continue;
    AppendToAnsi(wide.data() + run, static_cast<int>(at - run), ansi);
    if (IsHighSurrogate(unit) && at + 1 < size && IsLowSurrogate(wide[at + 1])) {
      gb18030::AppendFourByte(0x10000 + ((unit - 0xD800u) << 10) + (wide[at + 1] - 0xDC00u), ansi);
      ++at;
    } else if (!gb18030::AppendFourByte(unit, ansi)) {
      ansi += '?';  // a lone surrogate
    }
    run = at + 1;
  }
  AppendToAnsi(wide.data() + run, static_cast<int>(size - run), ansi);
  return ansi;
}

int AnsiCodePage() { return static_cast<int>(GetACP()); }

}  // namespace platform
