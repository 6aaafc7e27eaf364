// The four-byte part of GB18030.
//
// Outside the BMP the sequences count the code points from U+10000 in order,
// from 90 30 81 30. Inside it they count, in order, every code point from
// U+0080 that GB18030's one- and two-byte tables leave out (GB18030-2000, so
// GBK's A8 BC stays U+E7C7 as Windows' code page 936 has it), from 81 30 81 30;
// kBmpRanges lists where that count jumps. kTwins swaps 80 of them.
#include "platform/gb18030.h"

#include "platform/codepage.h"

#include <algorithm>
#include <iterator>

namespace platform::gb18030 {
namespace {

// A run of four-byte sequences whose code points follow one another: the
// run's first sequence number and first code point.
struct Range {
  // The sequence number of the run's first four-byte sequence, counted from 81 30 81 30 as
  // SequenceNumber counts it.
  unsigned short index;
  char16_t first;
};

// Sorted by both index and first, which both binary searches need. A run lasts until the next
// entry's index; the last run ends at kBmpSequences. For example, number 37: upper_bound stops at
// {38, ...}, the step back gives {36, 0x00A5}, and the code point is 0x00A5 + 1 = U+00A6.
constexpr Range kBmpRanges[] = {
    {0, 0x0080}, {36, 0x00A5}, {38, 0x00A9}, {45, 0x00B2}, {50, 0x00B8}, {81, 0x00D8}, {89, 0x00E2},
    {95, 0x00EB}, {96, 0x00EE}, {100, 0x00F4}, {103, 0x00F8}, {104, 0x00FB}, {105, 0x00FD}, {109, 0x0102},
    {126, 0x0114}, {133, 0x011C}, {148, 0x012C}, {172, 0x0145}, {175, 0x0149}, {179, 0x014E}, {208, 0x016C},
    {306, 0x01CF}, {307, 0x01D1}, {308, 0x01D3}, {309, 0x01D5}, {310, 0x01D7}, {311, 0x01D9}, {312, 0x01DB},
    {313, 0x01DD}, {341, 0x01FA}, {428, 0x0252}, {443, 0x0262}, {544, 0x02C8}, {545, 0x02CC}, {558, 0x02DA},
    {741, 0x03A2}, {742, 0x03AA}, {749, 0x03C2}, {750, 0x03CA}, {805, 0x0402}, {819, 0x0450}, {820, 0x0452},
    {7922, 0x2011}, {7924, 0x2017}, {7925, 0x201A}, {7927, 0x201E}, {7934, 0x2027}, {7943, 0x2031},
    {7944, 0x2034}, {7945, 0x2036}, {7950, 0x203C}, {8062, 0x20AD}, {8148, 0x2104}, {8149, 0x2106},
    {8152, 0x210A}, {8164, 0x2117}, {8174, 0x2122}, {8236, 0x216C}, {8240, 0x217A}, {8262, 0x2194},
    {8264, 0x219A}, {8374, 0x2209}, {8380, 0x2210}, {8381, 0x2212}, {8384, 0x2216}, {8388, 0x221B},
    {8390, 0x2221}, {8392, 0x2224}, {8393, 0x2226}, {8394, 0x222C}, {8396, 0x222F}, {8401, 0x2238},
    {8406, 0x223E}, {8416, 0x2249}, {8419, 0x224D}, {8424, 0x2253}, {8437, 0x2262}, {8439, 0x2268},
    {8445, 0x2270}, {8482, 0x2296}, {8485, 0x229A}, {8496, 0x22A6}, {8521, 0x22C0}, {8603, 0x2313},
    {8936, 0x246A}, {8946, 0x249C}, {9046, 0x254C}, {9050, 0x2574}, {9063, 0x2590}, {9066, 0x2596},
    {9076, 0x25A2}, {9092, 0x25B4}, {9100, 0x25BE}, {9108, 0x25C8}, {9111, 0x25CC}, {9113, 0x25D0},
    {9131, 0x25E6}, {9162, 0x2607}, {9164, 0x260A}, {9218, 0x2641}, {9219, 0x2643}, {11329, 0x2E82},
    {11331, 0x2E85}, {11334, 0x2E89}, {11336, 0x2E8D}, {11346, 0x2E98}, {11361, 0x2EA8}, {11363, 0x2EAB},
    {11366, 0x2EAF}, {11370, 0x2EB4}, {11372, 0x2EB8}, {11375, 0x2EBC}, {11389, 0x2ECB}, {11682, 0x2FFC},
    {11686, 0x3004}, {11687, 0x3018}, {11692, 0x301F}, {11694, 0x302A}, {11714, 0x303F}, {11716, 0x3094},
    {11723, 0x309F}, {11725, 0x30F7}, {11730, 0x30FF}, {11736, 0x312A}, {11982, 0x322A}, {11989, 0x3232},
    {12102, 0x32A4}, {12336, 0x3390}, {12348, 0x339F}, {12350, 0x33A2}, {12384, 0x33C5}, {12393, 0x33CF},
    {12395, 0x33D3}, {12397, 0x33D6}, {12510, 0x3448}, {12553, 0x3474}, {12851, 0x359F}, {12962, 0x360F},
    {12973, 0x361B}, {13738, 0x3919}, {13823, 0x396F}, {13919, 0x39D1}, {13933, 0x39E0}, {14080, 0x3A74},
    {14298, 0x3B4F}, {14585, 0x3C6F}, {14698, 0x3CE1}, {15583, 0x4057}, {15847, 0x4160}, {16318, 0x4338},
    {16434, 0x43AD}, {16438, 0x43B2}, {16481, 0x43DE}, {16729, 0x44D7}, {17102, 0x464D}, {17122, 0x4662},
    {17315, 0x4724}, {17320, 0x472A}, {17402, 0x477D}, {17418, 0x478E}, {17859, 0x4948}, {17909, 0x497B},
    {17911, 0x497E}, {17915, 0x4984}, {17916, 0x4987}, {17936, 0x499C}, {17939, 0x49A0}, {17961, 0x49B8},
    {18664, 0x4C78}, {18703, 0x4CA4}, {18814, 0x4D1A}, {18962, 0x4DAF}, {19043, 0x9FA6}, {33469, 0xE76C},
    {33470, 0xE7C8}, {33471, 0xE7E7}, {33484, 0xE815}, {33485, 0xE819}, {33490, 0xE81F}, {33497, 0xE827},
    {33501, 0xE82D}, {33505, 0xE833}, {33513, 0xE83C}, {33520, 0xE844}, {33536, 0xE856}, {33550, 0xE865},
    {37845, 0xF92D}, {37921, 0xF97A}, {37948, 0xF996}, {38029, 0xF9E8}, {38038, 0xF9F2}, {38064, 0xFA10},
    {38065, 0xFA12}, {38066, 0xFA15}, {38069, 0xFA19}, {38075, 0xFA22}, {38076, 0xFA25}, {38078, 0xFA2A},
    {39108, 0xFE32}, {39109, 0xFE45}, {39113, 0xFE53}, {39114, 0xFE58}, {39115, 0xFE67}, {39116, 0xFE6C},
    {39265, 0xFF5F}, {39394, 0xFFE6},
};

// Characters whose GB18030 two-byte code page 936 reads as a private-use
// character (FE 50 is U+2E81 in GB18030, U+E815 in code page 936). Those bytes
// stay the private-use character's, so each of these characters is written
// with the four-byte sequence GB18030 gives its private-use twin, and that
// sequence reads as the character. Sorted by character.
struct Twin {
  char16_t character;
  char16_t privateUse;
};

// AppendFourByte finds a character here with lower_bound, so the sort by character must hold.
// DecodeFourByte scans linearly by privateUse, which is not sorted.
constexpr Twin kTwins[] = {
    {0x01F9, 0xE7C8}, {0x2E81, 0xE815}, {0x2E84, 0xE819}, {0x2E88, 0xE81C}, {0x2E8B, 0xE81D}, {0x2E8C, 0xE822},
    {0x2E97, 0xE823}, {0x2EA7, 0xE830}, {0x2EAA, 0xE833}, {0x2EAE, 0xE836}, {0x2EB3, 0xE838}, {0x2EB6, 0xE839},
    {0x2EB7, 0xE83A}, {0x2EBB, 0xE83E}, {0x2ECA, 0xE848}, {0x2FF0, 0xE7E8}, {0x2FF1, 0xE7E9}, {0x2FF2, 0xE7EA},
    {0x2FF3, 0xE7EB}, {0x2FF4, 0xE7EC}, {0x2FF5, 0xE7ED}, {0x2FF6, 0xE7EE}, {0x2FF7, 0xE7EF}, {0x2FF8, 0xE7F0},
    {0x2FF9, 0xE7F1}, {0x2FFA, 0xE7F2}, {0x2FFB, 0xE7F3}, {0x303E, 0xE7E7}, {0x3447, 0xE81B}, {0x3473, 0xE81A},
    {0x359E, 0xE81F}, {0x360E, 0xE821}, {0x361A, 0xE820}, {0x3918, 0xE825}, {0x396E, 0xE824}, {0x39CF, 0xE827},
    {0x39D0, 0xE82A}, {0x39DF, 0xE828}, {0x3A73, 0xE829}, {0x3B4E, 0xE82D}, {0x3C6E, 0xE82E}, {0x3CE0, 0xE82F},
    {0x4056, 0xE834}, {0x415F, 0xE835}, {0x4337, 0xE837}, {0x43AC, 0xE83D}, {0x43B1, 0xE83C}, {0x43DD, 0xE83F},
    {0x44D6, 0xE840}, {0x464C, 0xE842}, {0x4661, 0xE841}, {0x4723, 0xE844}, {0x4729, 0xE845}, {0x477C, 0xE846},
    {0x478D, 0xE847}, {0x4947, 0xE849}, {0x497A, 0xE84A}, {0x497D, 0xE84B}, {0x4982, 0xE84C}, {0x4983, 0xE84D},
    {0x4985, 0xE84E}, {0x4986, 0xE84F}, {0x499B, 0xE851}, {0x499F, 0xE850}, {0x49B6, 0xE853}, {0x49B7, 0xE852},
    {0x4C77, 0xE85A}, {0x4C9F, 0xE857}, {0x4CA0, 0xE858}, {0x4CA1, 0xE859}, {0x4CA2, 0xE85B}, {0x4CA3, 0xE856},
    {0x4D13, 0xE85C}, {0x4D14, 0xE85D}, {0x4D15, 0xE85E}, {0x4D16, 0xE85F}, {0x4D17, 0xE860}, {0x4D18, 0xE861},
    {0x4D19, 0xE862}, {0x4DAE, 0xE863},
};

// 84 31 A4 39 is ((3*10+1)*126+35)*10+9 = 39419, the last BMP sequence. Numbers from here up to
// kSupplementaryStart stand for nothing. 90 30 81 30 gives 15*10*126*10 = 189000.
constexpr long kBmpSequences = 39420;  // 81 30 81 30 .. 84 31 A4 39
constexpr long kSupplementaryStart = 189000;  // the sequence number of 90 30 81 30
constexpr char32_t kLastCodePoint = 0x10FFFF;

// Both bounds are inclusive.
bool Between(unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; }

// Sequence numbers count the fourth byte fastest: 10 x 126 x 10 x 126 of them.
long SequenceNumber(const unsigned char* p) {
  // 81 30 81 30 is 0, 81 30 81 31 is 1 and 81 30 82 30 is 10. The largest, FE 39 FE 39, is
  // 1587599, which fits a long.
  return (((p[0] - 0x81L) * 10 + (p[1] - 0x30)) * 126 + (p[2] - 0x81)) * 10 + (p[3] - 0x30);
}

// Inverse of SequenceNumber: it peels off the fourth byte's digit first. For example, 189000 gives
// 30, then 18900 % 126 = 0 gives 81, then 150 gives 30 and 90. The largest number callers pass,
// 189000 + 0xFFFFF, keeps the first byte within 81..FE.
void AppendSequence(long number, std::string& out) {
  char bytes[4];
  bytes[3] = static_cast<char>(0x30 + number % 10);
  number /= 10;
  bytes[2] = static_cast<char>(0x81 + number % 126);
  number /= 126;
  bytes[1] = static_cast<char>(0x30 + number % 10);
  bytes[0] = static_cast<char>(0x81 + number / 10);
  out.append(bytes, 4);
}

}  // namespace

// The length test comes first, so no byte past `left` is read.
bool IsFourByte(const unsigned char* p, size_t left) {
  return left >= 4 && Between(p[0], 0x81, 0xFE) && Between(p[1], 0x30, 0x39) && Between(p[2], 0x81, 0xFE) &&
         Between(p[3], 0x30, 0x39);
}

// Expects bytes that passed IsFourByte. For a BMP number, kBmpRanges starts at index 0, so the
// step back from upper_bound always lands on a run. A code point that is a twin's private-use
// character decodes as the twin's character; for example, the sequence for U+E815 reads as U+2E81.
// Numbers between the BMP part and 189000 give a negative offset and fail the test, returning -1,
// as do numbers past U+10FFFF.
long DecodeFourByte(const unsigned char* p) {
  long number = SequenceNumber(p);
  if (number < kBmpSequences) {
    const Range* range = std::upper_bound(std::begin(kBmpRanges), std::end(kBmpRanges), number,
                                          [](long n, const Range& r) { return n < r.index; }) - 1;
    long codePoint = range->first + (number - range->index);
    for (const Twin& twin : kTwins) {
      if (twin.privateUse == codePoint) return twin.character;
    }
    return codePoint;
  }
  long codePoint = 0x10000 + (number - kSupplementaryStart);
  return number >= kSupplementaryStart && codePoint <= static_cast<long>(kLastCodePoint) ? codePoint : -1;
}

// Code points below 0x80 are rejected first, which also keeps the upper_bound step back from
// falling before the first run. Outside the BMP the number is just 189000 plus the offset from
// U+10000.
bool AppendFourByte(char32_t codePoint, std::string& out) {
  if (codePoint > kLastCodePoint || codePoint < 0x80) return false;
  if (codePoint >= 0x10000) {
    AppendSequence(kSupplementaryStart + static_cast<long>(codePoint - 0x10000), out);
    return true;
  }
  // A twin is written with its private-use partner's sequence, mirroring the swap in
  // DecodeFourByte.
  const Twin* twin = std::lower_bound(std::begin(kTwins), std::end(kTwins), codePoint,
                                      [](const Twin& t, char32_t c) { return t.character < c; });
  if (twin != std::end(kTwins) && twin->character == codePoint) codePoint = twin->privateUse;
  const Range* range = std::upper_bound(std::begin(kBmpRanges), std::end(kBmpRanges), codePoint,
                                        [](char32_t c, const Range& r) { return c < r.first; }) - 1;
  // For example, U+00A6 in run {36, 0x00A5} gives 37, which is below the next index 38, so it is
  // written. U+00A4 in run {0, 0x0080} gives 36, which reaches the next index 36, so it is
  // refused. The final run ends at kBmpSequences, so U+FFFF maps to 39419.
  long number = range->index + static_cast<long>(codePoint - range->first);
  long nextIndex = range + 1 == std::end(kBmpRanges) ? kBmpSequences : (range + 1)->index;
  if (number >= nextIndex) return false;  // between two runs: a one- or two-byte character
  AppendSequence(number, out);
  return true;
}

// Expects a code point no higher than U+10FFFF, as DecodeFourByte guarantees. For example, U+10000
// becomes D800 DC00 and U+10FFFF becomes DBFF DFFF.
void AppendUtf16(char32_t codePoint, std::u16string& out) {
  if (codePoint < 0x10000) {
    out.push_back(static_cast<char16_t>(codePoint));
    return;
  }
  codePoint -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

size_t CharacterBytes(const unsigned char* p, size_t left) {
  if (left == 0) return 0;
  if (IsFourByte(p, left)) return 4;
  if (Between(p[0], 0x81, 0xFE) && left >= 2 && p[1] != 0) return 2;
  return 1;
}

}  // namespace platform::gb18030

namespace platform {

// A high surrogate followed by a low one is skipped as one pair. Any other surrogate unit counts,
// including a low surrogate with no high before it. For example, D800 D800 DC00 counts 1: the
// first D800 is followed by another high surrogate, not a low one.
size_t LoneSurrogates(std::u16string_view wide) {
  size_t lone = 0;
  for (size_t i = 0; i < wide.size(); ++i) {
    char16_t unit = wide[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      ++lone;
    }
  }
  return lone;
}

}  // namespace platform
