#include "HugeInts.h"

#include "ArithmeticErrors.h"

#include <algorithm>
#include <array>

namespace kelmark {

namespace {
constexpr std::size_t kMaxDecimalLength = 254;
}

int DecimalDivMod256(std::string& text) {
    int remainder = 0;
    std::string quotient;
    quotient.reserve(text.size());
    for (char c : text) {
        if (c < '0' || c > '9') {
            throw ConversionError(text);
        }
        remainder = remainder * 10 + (c - '0');
        quotient.push_back(static_cast<char>('0' + remainder / 256));
        remainder %= 256;
    }
    const auto firstNonZero = quotient.find_first_not_of('0');
    text = firstNonZero == std::string::npos ? std::string() : quotient.substr(firstNonZero);
    return remainder;
}

void DecimalToHuge(std::string_view text, HugeInt& value) {
    if (text.empty()) {
        text = "0";
    }
    const bool negative = text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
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
    std::copy_n(sum.begin(), bytes, value.begin());
    if (negative) {
        HugeNegate(value);
    }
}

namespace {
// Divides the value, taken as unsigned, by divisor (at most 65536) in place;
// returns the remainder.
int HugeDivMod(HugeInt& value, unsigned divisor) {
    unsigned remainder = 0;
    for (int i = HugeTopByte(value); i >= 0; --i) {
        const auto index = static_cast<std::size_t>(i);
        remainder = remainder * 256 + value[index];
        value[index] = static_cast<std::uint8_t>(remainder / divisor);
        remainder %= divisor;
    }
    return static_cast<int>(remainder);
}
} // namespace

std::string HugeToDecimal(HugeInt value) {
    const bool negative = HugeIsNegative(value);
    if (negative) {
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
    do {
        std::uint64_t remainder = 0;
        for (std::size_t i = used; i-- > 0;) {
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

int HugeDivMod100(HugeInt& value) {
    return HugeDivMod(value, 100);
}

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

void HugeShiftUp(HugeInt& value, int k) {
    if (k <= 0) {
        return;
    }
    if (k >= 64) {
        value.fill(0);
        return;
    }
    const auto shift = static_cast<std::size_t>(k);
    std::copy_backward(value.begin(), value.end() - static_cast<std::ptrdiff_t>(shift),
                       value.end());
    std::fill(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(shift), 0);
}

std::string TwoDigitText(int r) {
    return {static_cast<char>('0' + r / 10), static_cast<char>('0' + r % 10)};
}

} // namespace kelmark
