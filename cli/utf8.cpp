/*
 * Converts between UTF-8 bytes and UTF-16 code units, and maps each UTF-16 unit back to its byte
 * offset. DecodeOne checks one sequence and is shared by Utf8ToUtf16 and Utf8UnitOffsets. Both
 * give an invalid byte one unit and a four-byte sequence two units, so offsets line up index for
 * index with the converted text. Utf16ToUtf8 joins surrogate pairs and re-encodes through
 * AppendUtf8.
 */
#include "cli/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cli {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the valid sequence at s[i], 0 if none; the code point in *cp.
// Overlong forms, surrogates and values above U+10FFFF are not valid.
int DecodeOne(std::string_view s, size_t i, char32_t* cp) {
  unsigned char b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    *cp = b0;
    return 1;
  }
  int length;
  char32_t min;
  // Lead bytes 0xC0 and 0xC1 are refused here because they could only begin overlong two-byte
  // forms.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, min = 0x80, *cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, min = 0x800, *cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, min = 0x10000, *cp = b0 & 0x07;
  } else {
    return 0;
  }
  // A sequence cut short by the end fails as a whole. Each of its bytes then becomes its own
  // U+FFFD: E2 82 at the end gives two.
  if (i + length > s.size()) return 0;
  for (int k = 1; k < length; ++k) {
    unsigned char b = static_cast<unsigned char>(s[i + k]);
    if (!IsContinuation(b)) return 0;
    *cp = (*cp << 6) | (b & 0x3F);
  }
  // The min check refuses the remaining overlong forms, such as E0 80 80 for 0. D800–DFFF is
  // refused too: ED A0 80 would decode to 0xD800.
  if (*cp < min || *cp > 0x10FFFF || (*cp >= 0xD800 && *cp <= 0xDFFF)) return 0;
  return length;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  Utf8ToUtf16(utf8, &out);
  return out;
}

void Utf8ToUtf16(std::string_view utf8, std::u16string* to) {
  // Never more units than bytes: written in place, cut to size at the end.
  to->resize(utf8.size());
  char16_t* out = to->data();
  size_t n = 0;
  for (size_t i = 0; i < utf8.size();) {
#if defined(__SSE2__)
    // Sixteen ASCII bytes at a time, widened to units, while no byte has its
    // top bit set.
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= utf8.size()) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(utf8.data() + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), _mm_unpacklo_epi8(v, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n + 8), _mm_unpackhi_epi8(v, zero));
      // The movemask has one bit per byte whose top bit is set. ctz counts the ASCII bytes before
      // the first such byte, so a mask of 0b100000 advances 5. The full 16-unit stores stay inside
      // the buffer because n never exceeds i and i + 16 <= size.
      const unsigned wide = static_cast<unsigned>(_mm_movemask_epi8(v));
      // Units past the first wide byte are written over below.
      const unsigned ascii = wide ? static_cast<unsigned>(__builtin_ctz(wide)) : 16;
      i += ascii;
      n += ascii;
      if (wide) break;
    }
    if (i >= utf8.size()) break;
#endif
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {  // ASCII, the common case, unit for byte
      out[n++] = b;
      ++i;
      continue;
    }
    char32_t cp;
    int length = DecodeOne(utf8, i, &cp);
    if (length == 0) {
      out[n++] = kReplacement;
      ++i;
      continue;
    }
    // U+1F600 becomes 0xF600, then D800+0x3D = D83D and DC00+0x200 = DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out[n++] = static_cast<char16_t>(0xD800 + (cp >> 10));
      out[n++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out[n++] = static_cast<char16_t>(cp);
    }
    i += length;
  }
  to->resize(n);
}

void Utf8UnitOffsets(std::string_view utf8, std::vector<uint32_t>* offsets) {
  offsets->clear();
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp;
    int length = DecodeOne(utf8, i, &cp);
    // Each invalid byte gets one entry, matching its single U+FFFD.
    offsets->push_back(static_cast<uint32_t>(i));
    if (length == 0) {
      ++i;
      continue;
    }
    // A pushed duplicate makes the second unit of a pair point at the same first byte.
    if (cp >= 0x10000) offsets->push_back(static_cast<uint32_t>(i));
    i += length;
  }
  offsets->push_back(static_cast<uint32_t>(utf8.size()));
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t u = utf16[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

}  // namespace cli
