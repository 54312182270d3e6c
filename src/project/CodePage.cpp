/*
 * Converts Windows-1252 text to UTF-8 by looking up a code point for each byte and appending its
 * encoded form.
 */
#include "CodePage.h"

namespace kelmark {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // For example, byte 0x80 maps to 0x20AC, which is written as E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string text;
    // This is an estimate, not a bound: a three-byte character can exceed it, and the string then
    // grows.
    text.reserve(bytes.size() * 2);
    for (char byte : bytes) {
        AppendUtf8(text, CharacterOfByte(static_cast<unsigned char>(byte)));
    }
    return text;
}

} // namespace kelmark
