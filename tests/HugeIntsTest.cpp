/*
 * Checks the conversion of decimal text to 64-byte integers and back, and the errors for text that
 * is no valid number. Values are little-endian two's complement, so a negative one carries 0xFF in
 * its unused high bytes and its sign in byte 63. FromDecimal runs the conversion under test, while
 * WithBytes lays out the expected bytes by hand, so a conversion error cannot hide in both sides
 * of a comparison.
 */
#include "HugeInts.h"
#include "CommandErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelmark;

namespace {
HugeInt FromDecimal(const std::string& text) {
    HugeInt value{};
    DecimalToHuge(text, value);
    return value;
}

// The fill extends the sign: {0xFB} with fill 0xFF is -5, {0x05} with fill 0 is 5. At most 64 low
// bytes fit.
HugeInt WithBytes(std::vector<std::uint8_t> low, std::uint8_t fill = 0) {
    HugeInt value;
    value.fill(fill);
    for (std::size_t i = 0; i < low.size(); ++i) {
        value[i] = low[i];
    }
    return value;
}

struct DecimalCase {
    std::string text;
    HugeInt bytes;
};

class DecimalToHugeTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalToHugeTest, StoresLeastSignificantByteFirst) {
    EXPECT_EQ(FromDecimal(GetParam().text), GetParam().bytes);
}

// 10^48 lies below 2^160, so twenty bytes hold it. The top one, 0xAF, has its high bit set, but
// the zero bytes above keep the value positive.
HugeInt NinesOf48() {
    // 10^48 - 1, little-endian, from an independent big-number calculation.
    const std::vector<std::uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x40,
                                             0x7F, 0x2B, 0xB1, 0x70, 0x96, 0xD6, 0x95,
                                             0x43, 0x0E, 0x05, 0x8D, 0x29, 0xAF};
    return WithBytes(bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, DecimalToHugeTest,
    ::testing::Values(
        DecimalCase{"", WithBytes({})}, DecimalCase{"0", WithBytes({})},
        DecimalCase{"007", WithBytes({0x07})}, DecimalCase{"256", WithBytes({0x00, 0x01})},
        DecimalCase{"1000", WithBytes({0xE8, 0x03})}, DecimalCase{"-5", WithBytes({0xFB}, 0xFF)},
        DecimalCase{"999999999999999999999999999999999999999999999999", NinesOf48()}));

TEST(HugeIntsTest, NinesOf48FillTwentyBytes) {
    const HugeInt value = FromDecimal(std::string(48, '9'));
    EXPECT_EQ(value[19], 0xAF);
    for (std::size_t i = 20; i < 64; ++i) {
        EXPECT_EQ(value[i], 0) << i;
    }
    EXPECT_EQ(HugeToDecimal(value), std::string(48, '9'));
}

TEST(HugeIntsTest, DecimalTextOfValues) {
    EXPECT_EQ(HugeToDecimal(WithBytes({})), "0");
    EXPECT_EQ(HugeToDecimal(WithBytes({5})), "5");
    EXPECT_EQ(HugeToDecimal(WithBytes({100})), "100");
    EXPECT_EQ(HugeToDecimal(WithBytes({0xE8, 0x03})), "1000");
    EXPECT_EQ(HugeToDecimal(WithBytes({0xFB}, 0xFF)), "-5");
    EXPECT_EQ(HugeToDecimal(WithBytes({}, 0xFF)), "-1");
}

// Only bit 511 is set. The text is a minus sign and 154 digits, hence 155 characters.
TEST(HugeIntsTest, MostNegativeValueReadsAsMinusTwoToThe511) {
    HugeInt value{};
    value[63] = 0x80;
    const std::string text = HugeToDecimal(value);
    ASSERT_EQ(text.size(), 155u);
    EXPECT_EQ(text.substr(0, 12), "-67039039649");
    EXPECT_EQ(text.substr(text.size() - 6), "042048");
}

// Conversion works modulo 2^512: 2^512 itself leaves 0, and turning its last digit from 6 to 7
// leaves 1.
TEST(HugeIntsTest, NumbersBeyond512BitsWrapWithoutError) {
    const std::string twoTo512 =
        "1340780792994259709957402499820584612747936582059239337772356144372176"
        "4030073546976801874298166903427690031858186486050853753882811946569946433649006084096";
    EXPECT_TRUE(HugeIsZero(FromDecimal(twoTo512)));
    EXPECT_EQ(FromDecimal(twoTo512.substr(0, twoTo512.size() - 1) + "7"), WithBytes({1}));
    // 2^511 reads back as negative.
    HugeInt half{};
    half[63] = 0x80;
    // Dropping the minus sign from the text of -2^511 gives the digits of 2^511.
    const std::string twoTo511 = HugeToDecimal(half).substr(1);
    EXPECT_TRUE(HugeIsNegative(FromDecimal(twoTo511)));
}

// A lone minus sign counts as negative zero too, whereas empty text converts to plain 0.
TEST(HugeIntsTest, NegativeZeroOverflows) {
    for (const std::string text : {"-", "-0", "-00"}) {
        HugeInt value{};
        EXPECT_THROW(DecimalToHuge(text, value), OverflowError) << text;
    }
    try {
        HugeInt value{};
        DecimalToHuge("-0", value);
    } catch (const OverflowError& error) {
        EXPECT_STREQ(error.what(), "Integer overflow");
    }
}

TEST(HugeIntsTest, NonDigitsAreAConversionError) {
    for (const std::string text : {"12a", "1 2", "+5", "--5"}) {
        HugeInt value{};
        EXPECT_THROW(DecimalToHuge(text, value), ConversionError) << text;
    }
}

// The result is the index of the highest non-zero byte, not its value: 0x7F alone gives 0. Zero
// gives 0 as well, so the result cannot tell it from a one-byte number.
TEST(HugeIntsTest, TopByte) {
    EXPECT_EQ(HugeTopByte(WithBytes({0x01, 0x00, 0x02})), 2);
    EXPECT_EQ(HugeTopByte(WithBytes({0x7F})), 0);
    EXPECT_EQ(HugeTopByte(WithBytes({})), 0);
}

} // namespace
