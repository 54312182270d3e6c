/*
 * Converts between the UTF-8 of the page and single bytes of Windows-1252. On the way in,
 * ToFileBytes reads one code point at a time through NextCodePoint, which advances the shared
 * position, and looks each up as a byte; the way back is left to Windows1252ToUtf8.
 */
#include "WebText.h"

#include "CodePage.h"

#include <cstdint>

namespace kelmark {

namespace {

// The next code point of the UTF-8 text from position, which moves past it.
// A malformed sequence reads as one U+FFFD per byte.
char32_t NextCodePoint(std::string_view text, std::size_t& position) {
    const auto lead = static_cast<unsigned char>(text[position++]);
    int following = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        following = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        following = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        following = 3;
        code = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < following; ++i) {
        // The byte that breaks a sequence is not consumed but read next as a lead of its own, so
        // E2 41 gives U+FFFD and then 'A'.
        if (position >= text.size() || (static_cast<unsigned char>(text[position]) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        code = (code << 6) | (static_cast<unsigned char>(text[position++]) & 0x3F);
    }
    return code;
}

} // namespace

ByteString ToFileBytes(std::string_view utf8) {
    ByteString bytes;
    bytes.reserve(utf8.size());
    for (std::size_t position = 0; position < utf8.size();) {
        const char32_t code = NextCodePoint(utf8, position);
        char byte = '?';
        // In these two ranges the code page and Unicode agree; the table covers 0x80 to 0x9F, so a
        // match at index 5 becomes 0x85.
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            byte = static_cast<char>(code);
        } else {
            for (std::size_t i = 0; i < kWindowsHighCharacters.size(); ++i) {
                if (kWindowsHighCharacters[i] == code) {
                    byte = static_cast<char>(0x80 + i);
                }
            }
        }
        bytes.push_back(byte);
    }
    return bytes;
}

std::string FromFileBytes(std::string_view bytes) {
    return Windows1252ToUtf8(bytes);
}

} // namespace kelmark
