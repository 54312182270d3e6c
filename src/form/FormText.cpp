/*
 * Converts text between UTF-8 and Windows-1252 file bytes, and decides which characters the
 * filtered fields take. Going to bytes, text is first decoded into code points and each is then
 * looked up on its own; one without a byte fails the whole conversion. The character tests build
 * on each other: the address set narrows the storable set, which in turn uses the byte lookup.
 * Nothing here keeps state between calls.
 */
#include "FormText.h"

#include "CodePage.h"
#include "WizardEntries.h"

#include <algorithm>
#include <array>

namespace kelmark::form {

namespace {
// The characters above ASCII that both Windows-1252 and code page 437 have
// (byte 0xE6 of code page 437 read as the Greek mu, not the micro sign).
constexpr std::array<char32_t, 53> kAddressUpperCharacters = {
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A5, 0x00AA, 0x00AB, 0x00AC, 0x00B0, 0x00B1, 0x00B2,
    0x00B7, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BF, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C9,
    0x00D1, 0x00D6, 0x00DC, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F1, 0x00F2, 0x00F3,
    0x00F4, 0x00F6, 0x00F7, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FF, 0x0192};

} // namespace

std::u32string CodePoints(std::string_view utf8) {
    std::u32string points;
    points.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // 0x80 to 0xBF are continuation bytes and cannot lead. 0xC0 and 0xC1 could only start
        // overlong forms, so two-byte sequences begin at 0xC2 and need no overlong check further
        // down.
        int extra = lead < 0x80                   ? 0
                    : lead >= 0xF0 && lead < 0xF5 ? 3
                    : lead >= 0xE0                ? 2
                    : lead >= 0xC2                ? 1
                                                  : -1;
        // The 0xE0 branch above also catches 0xF5 to 0xFF and gives them 2; no valid sequence
        // starts with these.
        if (lead >= 0xF5) {
            extra = -1;
        }
        char32_t c = extra == 0   ? lead
                     : extra == 1 ? lead & 0x1F
                     : extra == 2 ? lead & 0x0F
                                  : lead & 0x07;
        // The last continuation byte must lie inside the text, or the loop would read past its
        // end. The sign is tested first because -1 would wrap in the unsigned sum.
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits. For E2 82 AC the value goes from 0x2 to 0x82
            // to 0x20AC, the euro sign.
            c = (c << 6) | (next & 0x3F);
        }
        // Refuses overlong forms, surrogates and values above U+10FFFF, which pass the byte
        // pattern test.
        if (valid && ((extra == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
                      (extra == 3 && (c < 0x10000 || c > 0x10FFFF)))) {
            valid = false;
        }
        // Only one byte is skipped, so a good character after a broken sequence is kept: E2 82 41
        // gives U+FFFD twice and then "A".
        if (!valid) {
            points.push_back(0xFFFD);
            ++i;
            continue;
        }
        points.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return points;
}

std::string Utf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) {
        AppendUtf8(out, c);
    }
    return out;
}

// Agrees with the length of CodePoints for well-formed text only; a stray continuation byte counts
// 0 here but gives one U+FFFD there.
int CharacterCount(std::string_view utf8) {
    // Continuation bytes do not start a character.
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char b) {
        return (static_cast<unsigned char>(b) & 0xC0) != 0x80;
    }));
}

std::optional<unsigned char> ByteOfCharacter(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<unsigned char>(c);
    }
    // The index is the offset from byte 0x80: the euro sign, at index 0, gives 0x80.
    for (std::size_t i = 0; i < kWindowsHighCharacters.size(); ++i) {
        if (kWindowsHighCharacters[i] == c) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

std::optional<ByteString> ToFileBytes(std::string_view utf8) {
    // ASCII has the same bytes in both encodings. Empty text also leaves here, as an empty string
    // and not as nullopt.
    if (std::all_of(utf8.begin(), utf8.end(),
                    [](char b) { return static_cast<unsigned char>(b) < 0x80; })) {
        return ByteString(utf8);
    }
    ByteString bytes;
    for (char32_t c : CodePoints(utf8)) {
        const auto byte = ByteOfCharacter(c);
        if (!byte) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

std::string FromFileBytes(std::string_view bytes) {
    return Windows1252ToUtf8(bytes);
}

// Stricter than ByteOfCharacter: a tab, U+007F and U+0081 have a byte there but are refused here.
bool IsStorableCharacter(char32_t c) {
    if (c < 0x20 || c == 0x7F) {
        return false;
    }
    if (c < 0x7F || (c >= 0xA0 && c <= 0xFF)) {
        return true;
    }
    // The printable characters of bytes 0x80 to 0x9F (not the C1 controls).
    return c > 0x9F && ByteOfCharacter(c).has_value();
}

// The storable test has to stay, since c < 0x7F alone would let control characters in. The euro
// sign is storable but not in the list, so it is refused.
bool IsAddressCharacter(char32_t c) {
    return IsStorableCharacter(c) &&
           (c < 0x7F || std::find(kAddressUpperCharacters.begin(), kAddressUpperCharacters.end(),
                                  c) != kAddressUpperCharacters.end());
}

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

bool IsHexDigit(char32_t c) {
    return IsDigit(c) || (c >= U'A' && c <= U'F') || (c >= U'a' && c <= U'f');
}

bool IsPhoneCharacter(char32_t c) {
    return IsDigit(c) || c == U'(' || c == U')' || c == U'+' || c == U'-';
}

bool IsNameCharacter(char32_t c) {
    return IsDigit(c) || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

// The style is compared by its item text. "A" is taken for hexadecimal and refused for both
// decimal styles; a text that is none of the three falls through to the storable set.
bool IsStartNumberCharacter(char32_t c, std::string_view countStyle) {
    if (countStyle == kStyleHexadecimal) {
        return IsHexDigit(c);
    }
    if (countStyle == kStyleDecimalBcd || countStyle == kStyleDecimalAscii) {
        return IsDigit(c);
    }
    return IsStorableCharacter(c);
}

} // namespace kelmark::form
