// Code page 936 through iconv, the posix twin of MultiByteToWideChar(CP_ACP),
// with GB18030's four-byte sequences for what code page 936 cannot hold.
//
// iconv knows the assigned characters; what it rejects is decided here the way
// Windows decides it, so that both builds give the same code units: a byte
// 0x81..0xFE and the byte after it are one character whatever that byte is
// (the user-defined areas become the private-use characters Windows gives
// them, anything else "?"), except that a NUL stays a character of its own; a
// lead byte at the very end is "?", 0xFF is U+F8F5, and the scattered pairs
// GBK leaves unassigned (A2 AB ...) are the private-use characters Windows
// gives them.
#include "platform/codepage.h"

#include <iconv.h>

#include "platform/gb18030.h"

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

constexpr char16_t kLoneFF = 0xF8F5;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The three user-defined areas of code page 936 and their private-use ranges.
struct UserArea {
  unsigned char firstLead, lastLead;
  int trailsPerLead;
  char16_t firstUnit;
};
constexpr UserArea kUserAreas[] = {
    {0xAA, 0xAF, 94, 0xE000},  // trails A1..FE
    {0xF8, 0xFE, 94, 0xE234},  // trails A1..FE
    {0xA1, 0xA7, 96, 0xE4C6},  // trails 40..7E, 80..A0
};

// The private-use characters Windows gives the pairs that GBK leaves unassigned
// outside those areas (A2 AB is U+E766): runs of consecutive pairs and units.
struct ScatteredRun {
  char16_t firstUnit;
  unsigned short firstPair;
  int count;
};
constexpr ScatteredRun kScattered[] = {
    {0xE766, 0xA2AB, 6}, {0xE76C, 0xA2E3, 2}, {0xE76E, 0xA2EF, 2}, {0xE770, 0xA2FD, 2}, {0xE772, 0xA4F4, 11},
    {0xE77D, 0xA5F7, 8}, {0xE785, 0xA6B9, 8}, {0xE78D, 0xA6D9, 7}, {0xE794, 0xA6EC, 2}, {0xE796, 0xA6F3, 1},
    {0xE797, 0xA6F6, 9}, {0xE7A0, 0xA7C2, 15}, {0xE7AF, 0xA7F2, 13}, {0xE7BC, 0xA896, 11}, {0xE7C7, 0xA8BC, 1},
    {0xE7C8, 0xA8BF, 1}, {0xE7C9, 0xA8C1, 4}, {0xE7CD, 0xA8EA, 21}, {0xE7E2, 0xA958, 1}, {0xE7E3, 0xA95B, 1},
    {0xE7E4, 0xA95D, 3}, {0xE7E7, 0xA989, 13}, {0xE7F4, 0xA997, 13}, {0xE801, 0xA9F0, 15}, {0xE810, 0xD7FA, 5},
    {0xE815, 0xFE50, 47}, {0xE844, 0xFE80, 33},
};

// The index of a trail byte within its area's row, -1 if it has none there.
int TrailIndex(const UserArea& area, unsigned char trail) {
  if (area.trailsPerLead == 94) return trail >= 0xA1 && trail <= 0xFE ? trail - 0xA1 : -1;
  if (trail >= 0x40 && trail <= 0x7E) return trail - 0x40;
  if (trail >= 0x80 && trail <= 0xA0) return trail - 0x41;
  return -1;
}

unsigned char TrailByte(const UserArea& area, int index) {
  if (area.trailsPerLead == 94) return static_cast<unsigned char>(0xA1 + index);
  return static_cast<unsigned char>(index < 0x3F ? 0x40 + index : 0x41 + index);
}

char16_t UserCharacter(unsigned char lead, unsigned char trail) {
  const int pair = lead << 8 | trail;
  for (const ScatteredRun& run : kScattered) {
    if (pair >= run.firstPair && pair < run.firstPair + run.count) {
      return static_cast<char16_t>(run.firstUnit + (pair - run.firstPair));
    }
  }
  for (const UserArea& area : kUserAreas) {
    int index = TrailIndex(area, trail);
    if (lead >= area.firstLead && lead <= area.lastLead && index >= 0) {
      return static_cast<char16_t>(area.firstUnit + (lead - area.firstLead) * area.trailsPerLead + index);
    }
  }
  return u'?';
}

bool UserBytes(char16_t unit, std::string& out) {
  for (const ScatteredRun& run : kScattered) {
    if (unit >= run.firstUnit && unit < run.firstUnit + run.count) {
      int pair = run.firstPair + (unit - run.firstUnit);
      out += static_cast<char>(pair >> 8);
      out += static_cast<char>(pair & 0xFF);
      return true;
    }
  }
  for (const UserArea& area : kUserAreas) {
    int rows = area.lastLead - area.firstLead + 1;
    int offset = unit - area.firstUnit;
    if (offset >= 0 && offset < rows * area.trailsPerLead) {
      out += static_cast<char>(area.firstLead + offset / area.trailsPerLead);
      out += static_cast<char>(TrailByte(area, offset % area.trailsPerLead));
      return true;
    }
  }
  return false;
}

// One converter per direction and thread, opened at its first use: opening
// one costs more than converting a cell's text, and a match run converts
// every cell. iconv_t is not safe to share between threads.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (Usable()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Handle() const { return cd_; }
  // Drops whatever state an earlier conversion, finished or not, left behind.
  void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

 private:
  iconv_t cd_;
};

Converter& ToUtf16() {
  thread_local Converter converter("UTF-16LE", "CP936");
  return converter;
}

Converter& ToAnsi() {
  thread_local Converter converter("CP936", "UTF-16LE");
  return converter;
}

// Runs iconv over the whole input; at each sequence it rejects, `onBad` appends
// the replacement and says how many input units it stands for.
template <typename Out, typename OnBad>
Out Convert(Converter& converter, const char* in, size_t inLeft, OnBad onBad) {
  Out out;
  if (inLeft == 0 || !converter.Usable()) return out;
  iconv_t cd = converter.Handle();
  converter.Reset();
  using Unit = typename Out::value_type;
  std::string buffer(4 * inLeft + 16, '\0');
  char* src = const_cast<char*>(in);
  while (inLeft > 0) {
    char* dst = buffer.data();
    size_t dstLeft = buffer.size();
    size_t rc = iconv(cd, &src, &inLeft, &dst, &dstLeft);
    size_t produced = buffer.size() - dstLeft;
    out.append(reinterpret_cast<const Unit*>(buffer.data()), produced / sizeof(Unit));
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      size_t skip = onBad(src, inLeft, out);
      if (skip > inLeft) skip = inLeft;
      src += skip;
      inLeft -= skip;
      converter.Reset();
    }
  }
  return out;
}

// Units of the BMP other than surrogates.
std::string BmpToAnsi(std::u16string_view wide) {
  return Convert<std::string>(ToAnsi(), reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(char16_t),
                              [](const char* at, size_t left, std::string& out) -> size_t {
                                char16_t unit = u'?';
                                if (left >= 2) std::memcpy(&unit, at, sizeof unit);
                                if (unit == kLoneFF) {
                                  out += '\xFF';
                                } else if (!UserBytes(unit, out) && !gb18030::AppendFourByte(unit, out)) {
                                  out += '?';
                                }
                                return sizeof(char16_t);
                              });
}

}  // namespace

std::u16string AnsiToUtf16(std::string_view ansi) {
  return Convert<std::u16string>(ToUtf16(), ansi.data(), ansi.size(),
                                 [](const char* at, size_t left, std::u16string& out) -> size_t {
                                   auto lead = static_cast<unsigned char>(at[0]);
                                   auto bytes = reinterpret_cast<const unsigned char*>(at);
                                   if (gb18030::IsFourByte(bytes, left)) {
                                     long codePoint = gb18030::DecodeFourByte(bytes);
                                     if (codePoint < 0) {
                                       out += u'?';
                                     } else {
                                       gb18030::AppendUtf16(static_cast<char32_t>(codePoint), out);
                                     }
                                     return 4;
                                   }
                                   if (lead == 0xFF) {
                                     out += kLoneFF;
                                     return 1;
                                   }
                                   if (lead < 0x81 || left < 2 || at[1] == '\0') {
                                     out += u'?';
                                     return 1;
                                   }
                                   out += UserCharacter(lead, static_cast<unsigned char>(at[1]));
                                   return 2;
                                 });
}

std::string Utf16ToAnsi(std::u16string_view wide) {
  std::string ansi;
  // iconv never sees a surrogate: it would drop the tag characters
  // (U+E0000..U+E007F) without a word.
  size_t run = 0;
  for (size_t at = 0; at <= wide.size(); ++at) {
    if (at < wide.size() && !IsHighSurrogate(wide[at]) && !IsLowSurrogate(wide[at])) continue;
    if (at > run) ansi += BmpToAnsi(wide.substr(run, at - run));
    if (at == wide.size()) break;
    if (IsHighSurrogate(wide[at]) && at + 1 < wide.size() && IsLowSurrogate(wide[at + 1])) {
      gb18030::AppendFourByte(0x10000 + ((wide[at] - 0xD800u) << 10) + (wide[at + 1] - 0xDC00u), ansi);
      ++at;
    } else {
      ansi += '?';
    }
    run = at + 1;
  }
  return ansi;
}

int AnsiCodePage() { return 936; }

}  // namespace platform
