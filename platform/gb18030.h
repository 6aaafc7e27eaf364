// GB18030's four-byte sequences: the characters that GBK (code page 936) has no
// bytes for, so that a narrow text can hold every Unicode character.
//
// The narrow texts of the program are code page 936 exactly as before for
// every character it has; only what it cannot encode is written as a four-byte
// sequence: a byte 81..FE, a byte 30..39, a byte 81..FE, a byte 30..39. No GBK
// character has a second byte below 0x40, so no text that GBK could write
// holds such a sequence and old files read as they always did. The few
// characters that both have (U+20AC, U+E76C, U+F8F5) keep their GBK bytes.
// Lone surrogates have no sequence at all.
//
// This file is plain C++ (no system calls): both platform layers and
// SkinKit.dll build their conversions on it.
#pragma once

#include <cstddef>
#include <string>

namespace platform::gb18030 {

// True when `left` >= 4 bytes at `p` have the shape of a four-byte sequence.
bool IsFourByte(const unsigned char* p, size_t left);
// The code point of a four-byte sequence (U+0080..U+FFFF or a character
// outside the BMP); -1 for a sequence that stands for nothing.
long DecodeFourByte(const unsigned char* p);
// Appends the four bytes of a code point that has them (a BMP character
// outside GBK's two-byte table, or any character outside the BMP); false,
// appending nothing, for the others.
bool AppendFourByte(char32_t codePoint, std::string& out);
// Appends the UTF-16 of a code point (a surrogate pair outside the BMP).
void AppendUtf16(char32_t codePoint, std::u16string& out);

// The sequential reading of narrow text that both layers share: at `p`, how
// many bytes the next character takes, as code page 936 reads them (a lead
// byte 81..FE takes the next byte unless that is a NUL or the end) except that
// a four-byte sequence is one character of 4.
size_t CharacterBytes(const unsigned char* p, size_t left);

}  // namespace platform::gb18030
