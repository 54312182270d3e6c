/*
 * Edits byte strings in place and converts between bytes, hex digits and decimal integers. Hex
 * input goes through one decoder, HexDigitsToBytes, which the two named variants call with their
 * own length limits; it looks digits up in a table built at compile time. Input that cannot be
 * converted raises an exception instead of giving a partial result.
 */
#include "ByteStrings.h"

#include "CommandErrors.h"

#include <algorithm>
#include <array>
#include <limits>

namespace kelmark {

void AddLeadingZero(ByteString& text) {
    text.insert(text.begin(), '0');
}
void AddLeadingSpace(ByteString& text) {
    text.insert(text.begin(), ' ');
}
void AddLeadingNul(ByteString& text) {
    text.insert(text.begin(), '\0');
}
void ReverseText(ByteString& text) {
    std::reverse(text.begin(), text.end());
}

namespace {
bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of each byte as a hex digit, -1 for a byte that is none.
constexpr std::array<signed char, 256> MakeHexValues() {
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (int d = 0; d < 10; ++d) {
        values['0' + d] = static_cast<signed char>(d);
    }
    for (int d = 0; d < 6; ++d) {
        values['A' + d] = static_cast<signed char>(10 + d);
        values['a' + d] = static_cast<signed char>(10 + d);
    }
    return values;
}
constexpr std::array<signed char, 256> kHexValues = MakeHexValues();

} // namespace

ByteString HexDigitsToBytes(std::string_view hex, std::size_t workArea) {
    if (hex.size() > workArea) {
        throw RangeError();
    }
    // Halving rounds down, so a single last digit is never read, nor checked for being a hex
    // digit.
    ByteString bytes(hex.size() / 2, '\0');
    int invalid = 0; // negative once any digit is not a hex digit
    const auto* digit = reinterpret_cast<const unsigned char*>(hex.data());
    for (char& byte : bytes) {
        const int high = kHexValues[digit[0]];
        const int low = kHexValues[digit[1]];
        digit += 2;
        // A table value of -1 has the sign bit set, and OR keeps it, so one test after the loop
        // covers all digits. The bytes built from a bad digit are discarded by the throw.
        invalid |= high | low;
        byte = static_cast<char>(16 * high + low);
    }
    if (invalid < 0) {
        throw ConversionError(std::string(hex));
    }
    return bytes;
}

ByteString HexPairsToBytes(std::string_view hex) {
    return HexDigitsToBytes(hex, 512);
}
ByteString SerialHexToBytes(std::string_view hex) {
    return HexDigitsToBytes(hex, 257);
}

std::string BytesToHexDigits(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0x0F]);
    }
    return hex;
}

int ParseInteger(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        throw ConversionError(std::string(text));
    }
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDecimalDigit(text[i])) {
            throw ConversionError(std::string(text));
        }
        value = value * 10 + (text[i] - '0');
        // The limit is one above the largest int because the sign is applied later: "-2147483648"
        // must get through, while "2147483648" is refused after the loop. Testing at each digit
        // also keeps value from overflowing on long texts.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
            throw ConversionError(std::string(text));
        }
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max()) {
        throw ConversionError(std::string(text));
    }
    return static_cast<int>(value);
}

// Five digits give 3 here, while HexDigitsToBytes makes 2 bytes of them.
int HexByteCount(std::size_t digits) {
    return static_cast<int>((digits + 1) / 2);
}

} // namespace kelmark
