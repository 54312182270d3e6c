/*
 * Converts between decimal text and 64-byte two's-complement integers. Both directions regroup the
 * bytes into sixteen 32-bit words and move nine digits at a time, because 10^9 fits in one word
 * and every intermediate result then fits in 64 bits. The arithmetic works on the magnitude alone;
 * HugeNegate takes the sign off before it or puts it on afterwards.
 */
#include "HugeInts.h"

#include "CommandErrors.h"

#include <algorithm>
#include <array>

namespace kelmark {

namespace {
constexpr std::size_t kMaxDecimalLength = 254;
}

void DecimalToHuge(std::string_view text, HugeInt& value) {
    if (text.empty()) {
        text = "0";
    }
    const bool negative = text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    // Runs before value is touched, so a bad character leaves the caller's number as it was. A
    // second "-" fails here too.
    for (char c : text) {
        if (c < '0' || c > '9') {
            throw ConversionError(std::string(text));
        }
    }
    // value = value * 10^k + the next k digits, nine digits at a time, on
    // 32-bit words; carries beyond the top word fall away (modulo 2^512).
    std::array<std::uint32_t, 16> words{};
    std::size_t used = 1;
    bool wrapped = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t k = std::min<std::size_t>(9, text.size() - i);
        std::uint64_t factor = 1;
        std::uint64_t carry = 0;
        for (std::size_t d = 0; d < k; ++d, ++i) {
            factor *= 10;
            carry = carry * 10 + static_cast<std::uint64_t>(text[i] - '0');
        }
        // For "1234567890123" the first round leaves 123456789; the second has factor 10^4 and
        // carry 123, which makes 1234567890123, and 287 of it carries into a second word. The top
        // non-zero byte is then 5, so six bytes are written.
        for (std::size_t j = 0; j < used; ++j) {
            const std::uint64_t t = words[j] * factor + carry;
            words[j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) {
            if (used < words.size()) {
                words[used++] = static_cast<std::uint32_t>(carry);
            } else {
                wrapped = true;
            }
        }
    }
    HugeInt sum{};
    for (std::size_t i = 0; i < 4 * used; ++i) {
        sum[i] = static_cast<std::uint8_t>(words[i / 4] >> (8 * (i % 4)));
    }
    // As many bytes as the number has (at least one digit's worth; all 64
    // once it wrapped), as documented.
    std::size_t bytes = sum.size();
    if (text.empty()) {
        bytes = 0; // a lone "-": no digits, nothing written
    } else if (!wrapped) {
        bytes = static_cast<std::size_t>(HugeTopByte(sum)) + 1;
    }
    // Bytes above the copied ones keep what the caller passed. HugeNegate flips all 64, so zeros
    // there become the sign extension.
    std::copy_n(sum.begin(), bytes, value.begin());
    if (negative) {
        HugeNegate(value);
    }
}

std::string HugeToDecimal(HugeInt value) {
    const bool negative = HugeIsNegative(value);
    if (negative) {
        // The lowest value, -2^511, negates to itself, but the words below read it as unsigned, so
        // its magnitude is still right.
        HugeNegate(value);
    }
    // The magnitude as sixteen 32-bit words, least significant first, divided
    // by 10^9 until zero: nine digits per division, gathered last digit first.
    std::array<std::uint32_t, 16> words{};
    for (std::size_t i = 0; i < value.size(); ++i) {
        words[i / 4] |= static_cast<std::uint32_t>(value[i]) << (8 * (i % 4));
    }
    std::size_t used = words.size();
    while (used > 0 && words[used - 1] == 0) {
        --used;
    }
    std::string reversed;
    reversed.reserve(160);
    // Zero has no used words, yet the body must run once: it yields nine zeros, which the trimming
    // cuts to "0".
    do {
        std::uint64_t remainder = 0;
        for (std::size_t i = used; i-- > 0;) {
            // The remainder stays below 10^9, so the quotient fits in 32 bits and the cast loses
            // nothing.
            const std::uint64_t current = (remainder << 32) | words[i];
            words[i] = static_cast<std::uint32_t>(current / 1000000000U);
            remainder = current % 1000000000U;
        }
        while (used > 0 && words[used - 1] == 0) {
            --used;
        }
        for (int d = 0; d < 9; ++d, remainder /= 10) {
            reversed.push_back(static_cast<char>('0' + remainder % 10));
        }
    } while (used > 0 && reversed.size() < kMaxDecimalLength);
    while (reversed.size() > 1 && reversed.back() == '0') {
        reversed.pop_back();
    }
    std::string digits = negative ? "-" : "";
    digits.append(reversed.rbegin(), reversed.rend());
    return digits;
}

// Flips every bit and adds one: 1 becomes FE FF ... and then FF FF .... Zero flips to all FF, so
// the increment throws OverflowError.
void HugeNegate(HugeInt& value) {
    for (auto& byte : value) {
        byte = static_cast<std::uint8_t>(~byte);
    }
    HugeIncrement(value);
}

void HugeIncrement(HugeInt& value) {
    unsigned carry = 1;
    for (std::size_t i = 0; i < value.size() && carry != 0; ++i) {
        const unsigned sum = value[i] + carry;
        value[i] = static_cast<std::uint8_t>(sum & 0xFF);
        carry = sum >> 8;
    }
    // A carry is left only when every byte was FF; value is already all zeros when this throws.
    if (carry != 0) {
        throw OverflowError();
    }
}

bool HugeIsNegative(const HugeInt& value) {
    return (value[63] & 0x80) != 0;
}

bool HugeIsZero(const HugeInt& value) {
    return std::all_of(value.begin(), value.end(), [](std::uint8_t b) { return b == 0; });
}

int HugeTopByte(const HugeInt& value) {
    for (int i = 63; i >= 1; --i) {
        if (value[static_cast<std::size_t>(i)] != 0) {
            return i;
        }
    }
    return 0;
}

} // namespace kelmark
