// Conversion between the program's narrow texts and UTF-16.
//
// The engine's only platform dependency. The narrow texts are the system's
// ANSI code page (936, GBK, on the machines we target; the posix build uses
// iconv's CP936 so that both builds convert the same bytes the same way). With
// code page 936, what GBK has no bytes for travels as GB18030's four-byte
// sequences (platform/gb18030.h), so every character but a lone surrogate
// survives the trip; a text GBK could write converts as it always did.
//
// Invalid or truncated input never fails the conversion and is never cut
// short; both builds follow Windows: a lead byte 0x81..0xFE takes the next byte
// with it (unless that is a NUL, or the two begin a four-byte sequence) and an
// unassigned pair becomes "?" (the user-defined areas become private-use
// characters), a lead byte at the end is "?", 0xFF is U+F8F5, a four-byte
// sequence that stands for nothing is one "?", and a code unit without
// bytes (a lone surrogate) becomes "?".
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::u16string AnsiToUtf16(std::string_view ansi);
std::string Utf16ToAnsi(std::u16string_view wide);

// The ANSI code page these conversions use (GetACP() on Windows; 936 on posix).
int AnsiCodePage();

// The number of lone surrogates in `wide`: the units no narrow text can hold.
size_t LoneSurrogates(std::u16string_view wide);

}  // namespace platform
