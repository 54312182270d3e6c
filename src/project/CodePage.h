#pragma once
// The single-byte code page of the files' texts: Windows-1252. The five bytes
// without a character (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control
// of the same number, so every byte survives a round trip.

#include <array>
#include <string>
#include <string_view>

namespace kelmark {

// The characters of bytes 0x80 to 0x9F.
inline constexpr std::array<char16_t, 32> kWindowsHighCharacters = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char16_t CharacterOfByte(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? kWindowsHighCharacters[byte - 0x80] : char16_t{byte};
}

// Appends a character (a Unicode code point) in UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// The bytes as UTF-8 text, one character per byte.
std::string Windows1252ToUtf8(std::string_view bytes);

} // namespace kelmark
