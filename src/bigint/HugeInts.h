#pragma once
// 64-byte two's-complement integers for decimal serial numbers of up to
// 48 digits. Byte 0 is the least significant byte; bit 7 of byte 63 is the sign.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelmark {

using HugeInt = std::array<std::uint8_t, 64>;

// Writes the decimal text (digits, optionally after "-"; empty is 0) into
// value, byte 0 first. Only the bytes the number needs are written, so callers
// pass a zero-filled value. Magnitudes beyond 64 bytes are kept modulo 2^512.
// Throws ConversionError for any other character and OverflowError for a
// negative zero ("-", "-0").
void DecimalToHuge(std::string_view text, HugeInt& value);

// Decimal text of the value, "-" in front when negative.
std::string HugeToDecimal(HugeInt value);

void HugeNegate(HugeInt& value);
void HugeIncrement(HugeInt& value);
bool HugeIsNegative(const HugeInt& value);
bool HugeIsZero(const HugeInt& value);
// The highest index 1..63 of a non-zero byte, 0 when bytes 1..63 are zero.
int HugeTopByte(const HugeInt& value);

} // namespace kelmark
