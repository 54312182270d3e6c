/*
 * Checks how a wizard's entries become bytes and how those bytes are cut into packets. The Serial
 * helper builds entries with just a style, a start number and a byte count, and a table of cases
 * runs them through both serial encodings. Further tests cover the order of the pieces in the data
 * text, the limits that raise errors and the room left for typing. The last ones cut texts into
 * numbered pages and compare each packet with one from BuildPacket.
 */
#include "DataText.h"
#include "CommandErrors.h"
#include "DataPages.h"
#include "Packet.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

using namespace kelmark;

namespace {

// The count is stored as text, as the entries hold it; a count that is no number has to be set
// afterwards.
WizardEntries Serial(std::string_view style, std::string start, int n) {
    WizardEntries entries;
    entries.countStyle = style;
    entries.serialStartNumber = std::move(start);
    entries.serialByteCount = std::to_string(n);
    return entries;
}

// field is the serial as the chosen style writes it, startBytes the same number in binary with the
// low byte first. For "1000" in BCD these are 00 10 00 00 and E8 03 00 00, since 1000 is 0x3E8.
struct SerialCase {
    std::string name;
    std::string_view style;
    std::string start;
    int n;
    std::string field;
    std::string startBytes;
};

class SerialEncodingTest : public ::testing::TestWithParam<SerialCase> {};

TEST_P(SerialEncodingTest, FieldAndStartBytes) {
    const auto& c = GetParam();
    const WizardEntries entries = Serial(c.style, c.start, c.n);
    EXPECT_EQ(SerialField(entries), c.field);
    EXPECT_EQ(SerialStartBytes(entries), c.startBytes);
}

// Hexadecimal and BCD fields run low byte first, so "123" in two BCD bytes is padded to 0123 and
// stored as 23 01. ASCII keeps reading order and is padded with spaces on the left. The count does
// not shorten a field: "123456" with a count of 2 still gives three bytes. Decimal start bytes are
// cut, though: 65536 is 0x10000, whose low two bytes are zero.
INSTANTIATE_TEST_SUITE_P(
    Styles, SerialEncodingTest,
    ::testing::Values(
        SerialCase{"thousandHex", kStyleHexadecimal, "3E8", 4, Hex("E8 03 00 00"),
                   Hex("E8 03 00 00")},
        SerialCase{"thousandBcd", kStyleDecimalBcd, "1000", 4, Hex("00 10 00 00"),
                   Hex("E8 03 00 00")},
        SerialCase{"thousandAscii", kStyleDecimalAscii, "1000", 4, "1000", Hex("E8 03 00 00")},
        SerialCase{"asciiPaddedWithSpaces", kStyleDecimalAscii, "12", 4, Hex("20 20 31 32"),
                   Hex("0C 00 00 00")},
        SerialCase{"bcdOddDigits", kStyleDecimalBcd, "123", 2, Hex("23 01"), Hex("7B 00")},
        SerialCase{"emptyHex", kStyleHexadecimal, "", 3, Hex("00 00 00"), Hex("00 00 00")},
        SerialCase{"emptyBcd", kStyleDecimalBcd, "", 3, Hex("00 00 00"), Hex("00 00 00")},
        SerialCase{"emptyAscii", kStyleDecimalAscii, "", 3, "   ", Hex("00 00 00")},
        SerialCase{"hexOddDigits", kStyleHexadecimal, "ABC", 3, Hex("BC 0A 00"), Hex("BC 0A 00")},
        SerialCase{"lowerCaseHex", kStyleHexadecimal, "3e8", 2, Hex("E8 03"), Hex("E8 03")},
        SerialCase{"noStyleIsHex", "", "3E8", 2, Hex("E8 03"), Hex("E8 03")},
        SerialCase{"tooLongHexIsNotCut", kStyleHexadecimal, "123456", 2, Hex("56 34 12"),
                   Hex("56 34 12")},
        SerialCase{"decimalHighBytesDropped", kStyleDecimalAscii, "65536", 2, "65536",
                   Hex("00 00")}),
    [](const auto& info) { return info.param.name; });

// 48 nines pack into 24 bytes of 0x99. As a binary number, 10^48 - 1 needs 160 bits, so its top
// byte 0xAF is at index 19 and the remaining four bytes are zero.
TEST(SerialEncodingTest, LargestBcdNumberFillsTheField) {
    const WizardEntries entries = Serial(kStyleDecimalBcd, std::string(48, '9'), 24);
    EXPECT_EQ(SerialField(entries), std::string(24, '\x99'));
    const std::string startBytes = SerialStartBytes(entries);
    ASSERT_EQ(startBytes.size(), 24u);
    EXPECT_EQ(static_cast<unsigned char>(startBytes[19]), 0xAF);
    EXPECT_EQ(startBytes.substr(20), std::string(4, '\0'));
}

// The limit itself is allowed: 64 bytes are delivered, 65 throw.
TEST(SerialEncodingTest, DecimalStartBytesBeyondSixtyFourAreARangeError) {
    EXPECT_THROW(SerialStartBytes(Serial(kStyleDecimalAscii, "1", 65)), RangeError);
    EXPECT_EQ(SerialStartBytes(Serial(kStyleDecimalAscii, "1", 64)).size(), 64u);
}

TEST(SerialEncodingTest, CountThatIsNoNumberIsAConversionError) {
    WizardEntries entries = Serial(kStyleHexadecimal, "1", 2);
    entries.serialByteCount = "x4";
    EXPECT_THROW(BuildFileDataText(entries), ConversionError);
    EXPECT_THROW(SerialStartBytes(entries), ConversionError);
}

// ASCII takes one digit per byte, the other styles two, and an empty style counts as hexadecimal:
// 24 bytes hold 24 digits or 48.
TEST(SerialEncodingTest, StartNumberDigitsPerStyle) {
    struct Case {
        std::string_view style;
        int byteCount, digits;
    };
    for (const Case c : {Case{kStyleHexadecimal, 4, 8}, Case{kStyleDecimalBcd, 4, 8},
                         Case{kStyleDecimalAscii, 4, 4}, Case{"", 4, 8},
                         Case{kStyleHexadecimal, 24, 48}, Case{kStyleDecimalAscii, 24, 24},
                         Case{kStyleDecimalBcd, 0, 0}, Case{kStyleDecimalAscii, 1, 1}}) {
        EXPECT_EQ(StartNumberDigits(c.style, c.byteCount), c.digits) << c.style << c.byteCount;
    }
}

TEST(DataTextTest, PiecesInOrder) {
    WizardEntries entries = Serial(kStyleHexadecimal, "", 2);
    // Without texts there remain four zero bytes in front and the two-byte serial field, also
    // zero.
    EXPECT_EQ(BuildFileDataText(entries), std::string(6, '\0'));

    entries.charText1 = "ab";
    entries.hexText1 = "ABC";
    entries.serialStartNumber = "0102";
    entries.charText2 = "z";
    entries.hexText2 = "FF";
    // After the four zeros come character text 1, hex text 1, the serial field, character text 2
    // and hex text 2. An odd "ABC" gets a leading zero and keeps its order as 0A BC, while the
    // serial "0102" is turned round to 02 01.
    const std::string expected = std::string(4, '\0') + "ab" + Hex("0A BC 02 01") + "z" + Hex("FF");
    EXPECT_EQ(BuildFileDataText(entries), expected);
    EXPECT_EQ(BuildRawDataText(entries), expected);
}

TEST(DataTextTest, OverlongTextsAreRangeErrors) {
    WizardEntries entries = Serial(kStyleHexadecimal, "", 2);
    entries.hexText1 = std::string(513, 'A');
    EXPECT_THROW(BuildFileDataText(entries), RangeError);
    // The entries are built anew so that the overlong hex text is gone and the start number alone
    // causes the error.
    entries = Serial(kStyleHexadecimal, std::string(258, '1'), 2);
    EXPECT_THROW(SerialStartBytes(entries), RangeError);
}

// What a size's caption promises is what it holds.
TEST(DataTextTest, EverySizeCaptionNamesItsRoom) {
    for (const auto& group :
         {std::vector<FileSize>(std::begin(kFileSizes1024), std::end(kFileSizes1024)),
          std::vector<FileSize>(std::begin(kFileSizes512), std::end(kFileSizes512))}) {
        for (const FileSize& size : group) {
            EXPECT_NE(size.caption.find(std::to_string(size.maxBytes) + " bytes"),
                      std::string_view::npos)
                << size.caption;
        }
    }
}

TEST(DataTextTest, RoomMeasures) {
    WizardEntries entries = Serial(kStyleHexadecimal, "", 4);
    EXPECT_EQ(MaxFileBytes(entries), 0);
    EXPECT_LT(FreeHexRoom(entries), 0);
    // An index of -1 means no choice in that group. In the last pair both are set, and the first
    // wins: 24, not the 57 of the second group's index 1.
    const std::pair<int, int> sizes[] = {{0, -1}, {1, -1}, {2, -1}, {3, -1},
                                         {-1, 0}, {-1, 1}, {0, 1}};
    const int expected[] = {24, 52, 80, 121, 24, 57, 24};
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        EXPECT_EQ(MaxFileBytes(sizes[i].first, sizes[i].second), expected[i]) << i;
    }
    entries.fileSize1024Index = 0;
    entries.hexText1 = "ABC"; // odd digit counts are not rounded up here
    entries.hexText2 = "12";
    // Room is counted in hex digits: 24 bytes are 48 digits, less 3 and 2 typed ones and 8 for the
    // four serial bytes, which leaves 35.
    EXPECT_EQ(FreeHexRoom(entries), 48 - (3 + 2 + 8));
}

// A data page packet: length, chunk, continuation byte, CRC seeded with the page.
void ExpectPage(const std::string& packet, int page, const std::string& chunk, char continuation) {
    // The four extra bytes are the length, the continuation and two of CRC. The length byte counts
    // the chunk and the continuation but neither itself nor the CRC.
    ASSERT_EQ(packet.size(), chunk.size() + 4);
    EXPECT_EQ(static_cast<std::size_t>(packet[0]), chunk.size() + 1);
    EXPECT_EQ(packet.substr(1, chunk.size()), chunk);
    EXPECT_EQ(packet[chunk.size() + 1], continuation);
    EXPECT_EQ(packet, BuildPacket(chunk + continuation, page));
}

// Three pages are the most, so 84 bytes still fit, while 85 give no packets at all and leave the
// counter at 0, just as an empty text does.
TEST(DataPagesTest, TextIsCutIntoPagesOf28) {
    struct Case {
        std::size_t length;
        std::size_t pages;
    };
    for (const Case c : {Case{1, 1}, Case{28, 1}, Case{29, 2}, Case{56, 2}, Case{57, 3},
                         Case{84, 3}, Case{85, 0}, Case{0, 0}}) {
        std::string text;
        for (std::size_t i = 0; i < c.length; ++i) {
            // Each byte differs from the others in the text, so a chunk cut at the wrong place
            // cannot pass for the right one.
            text.push_back(static_cast<char>(i + 1));
        }
        int counter = 0;
        const auto packets = SplitDataPages(text, counter);
        ASSERT_EQ(packets.size(), c.pages) << c.length;
        EXPECT_EQ(counter, static_cast<int>(c.pages));
        for (std::size_t k = 0; k < packets.size(); ++k) {
            const bool last = k + 1 == packets.size();
            ExpectPage(packets[k], static_cast<int>(k + 1), text.substr(28 * k, 28),
                       last ? '\0' : static_cast<char>(k + 2));
            if (!last) {
                EXPECT_EQ(packets[k].size(), 32u);
            }
        }
    }
}

TEST(DataPagesTest, SecondPageOfTwentyNineBytesHoldsOneByte) {
    const std::string text(29, 'q');
    int counter = 0;
    const auto packets = SplitDataPages(text, counter);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[1].size(), 5u);
    // Length 2 covers the single 'q' (0x71) and the closing 0; the two CRC bytes after them make
    // up the five.
    EXPECT_EQ(packets[1].substr(0, 3), Hex("02 71 00"));
}

} // namespace
