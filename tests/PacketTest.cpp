/*
 * Pins down the packet format byte for byte: one or two length bytes, the data, then the
 * complement of a seeded CRC register, low byte first. BuildPacket is held against worked bytes
 * and then against CrcRegister. The register itself is held against a known check value and
 * against its own bitwise step, so that an error shared by both classes still shows.
 */
#include "Packet.h"
#include "CommandErrors.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

using namespace kelmark;

namespace {

// This is the well-known check value of CRC-16/ARC, which starts from 0.
TEST(CrcTest, CheckValueOfTheNineDigits) {
    CrcRegister crc(0);
    crc.Feed("123456789");
    EXPECT_EQ(crc.Value(), 0xBB3D);
}

struct PacketCase {
    std::string name;
    std::string data;
    long seed;
    std::string expected;
};

class PacketExampleTest : public ::testing::TestWithParam<PacketCase> {};

TEST_P(PacketExampleTest, MatchesTheWorkedBytes) {
    EXPECT_EQ(BuildPacket(GetParam().data, GetParam().seed), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PacketExampleTest,
    ::testing::Values(PacketCase{"abcSeed0", "abc", 0, Hex("03 61 62 63 C7 2C")},
                      PacketCase{"abcSeed1", "abc", 1, Hex("03 61 62 63 C6 D0")},
                      PacketCase{"abcSeed4", "abc", 4, Hex("03 61 62 63 C6 1C")},
                      PacketCase{"zeros300Seed4", std::string(300, '\0'), 4,
                                 Hex("FF 2D") + std::string(300, '\0') + Hex("F6 54")}),
    [](const auto& info) { return info.param.name; });

// A data length and the length bytes it must give. The cases sit on the borders: 254 is the last
// to fit one byte, 255 is FF 00, and 510 is FF FF, the largest.
struct LengthForm {
    std::size_t n;
    std::string lengthBytes;
};

class PacketLengthTest : public ::testing::TestWithParam<LengthForm> {};

TEST_P(PacketLengthTest, UsesOneLengthByteUpTo254) {
    const auto& [n, lengthBytes] = GetParam();
    const std::string data(n, 'x');
    const std::string packet = BuildPacket(data, 2);
    // Asserted first because the slices and indexes below rely on this size.
    ASSERT_EQ(packet.size(), n + lengthBytes.size() + 2);
    EXPECT_EQ(packet.substr(0, lengthBytes.size()), lengthBytes);
    EXPECT_EQ(packet.substr(lengthBytes.size(), n), data);

    // The CRC bytes are the complement of the register fed the length and data.
    CrcRegister crc(2);
    crc.Feed(packet.substr(0, lengthBytes.size() + n));
    // The complement is worked out as an int, so the cast is needed to drop the bits above the
    // sixteenth.
    const auto inverted = static_cast<std::uint16_t>(~crc.Value());
    EXPECT_EQ(static_cast<std::uint8_t>(packet[packet.size() - 2]), inverted & 0xFF);
    EXPECT_EQ(static_cast<std::uint8_t>(packet[packet.size() - 1]), inverted >> 8);
}

INSTANTIATE_TEST_SUITE_P(Forms, PacketLengthTest,
                         ::testing::Values(LengthForm{0, Hex("00")}, LengthForm{254, Hex("FE")},
                                           LengthForm{255, Hex("FF 00")},
                                           LengthForm{256, Hex("FF 01")},
                                           LengthForm{510, Hex("FF FF")}));

// The table-driven register agrees with the bitwise one on every byte value
// from every seed it meets (a page number) and on long runs of any bytes.
TEST(CrcTest, TableMatchesTheBitwiseSteps) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) {
        everyByte.push_back(static_cast<char>(b));
    }
    // A fixed start gives the same noise in each run. The top byte is taken because the low bits
    // of such a generator repeat after few steps.
    std::uint32_t state = 1;
    std::string noise;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1664525u + 1013904223u;
        noise.push_back(static_cast<char>(state >> 24));
    }
    for (std::uint16_t seed : {0, 1, 2, 3, 4, 0xFFFF, 0x1234}) {
        for (const std::string& bytes : {everyByte, noise}) {
            CrcRegister table(seed), bitwise(seed);
            table.Feed(bytes);
            for (char c : bytes) {
                bitwise.Crc16Step(static_cast<std::uint8_t>(c));
            }
            EXPECT_EQ(table.Value(), bitwise.Value()) << "seed " << seed;
        }
    }
}

TEST(PacketTest, SeedChangesOnlyTheCrc) {
    const std::string a = BuildPacket("same data", 1);
    const std::string b = BuildPacket("same data", 3);
    EXPECT_EQ(a.substr(0, a.size() - 2), b.substr(0, b.size() - 2));
    EXPECT_NE(a.substr(a.size() - 2), b.substr(b.size() - 2));
}

TEST(PacketTest, OutOfRangeLengthOrSeedIsARangeError) {
    // Two length bytes reach 255 + 255 = 510, so 511 is the first length refused. The seed must
    // fit the 16-bit register, which makes 65535 the last one taken.
    EXPECT_THROW(BuildPacket(std::string(511, 'x'), 0), RangeError);
    EXPECT_THROW(BuildPacket("x", -1), RangeError);
    EXPECT_THROW(BuildPacket("x", 65536), RangeError);
    EXPECT_NO_THROW(BuildPacket("x", 65535));
}

} // namespace
