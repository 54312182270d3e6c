#include "HugeInts.h"

#include "ArithmeticErrors.h"

#include <algorithm>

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

void DecimalToHuge(std::string text, HugeInt& value) {
    if (text.empty()) {
        text = "0";
    }
    const bool negative = text.front() == '-';
    if (negative) {
        text.erase(0, 1);
    }
    for (std::size_t i = 0; !text.empty() && i < value.size(); ++i) {
        value[i] = static_cast<std::uint8_t>(DecimalDivMod256(text));
    }
    if (negative) {
        HugeNegate(value);
    }
}

std::string HugeToDecimal(HugeInt value) {
    const bool negative = HugeIsNegative(value);
    if (negative) {
        HugeNegate(value);
    }
    std::string pairs;
    do {
        pairs.insert(0, TwoDigitText(HugeDivMod100(value)));
    } while (!HugeIsZero(value) && pairs.size() < kMaxDecimalLength);
    const auto firstNonZero = pairs.find_first_not_of('0');
    std::string digits = firstNonZero == std::string::npos ? "0" : pairs.substr(firstNonZero);
    return negative ? "-" + digits : digits;
}

int HugeDivMod100(HugeInt& value) {
    int remainder = 0;
    HugeInt quotient{};
    for (int i = HugeTopByte(value); i >= 0; --i) {
        remainder = remainder * 256 + value[static_cast<std::size_t>(i)];
        HugeShiftUp(quotient, 1);
        quotient[0] = static_cast<std::uint8_t>(remainder / 100);
        remainder %= 100;
    }
    value = quotient;
    return remainder;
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
