/*
 * Checks how the bytes of a stored project file are read back into values, from the first test of
 * whether they look like such a file to the order shown after opening. The tests set bytes by
 * offset, load a fixture, or use FileWithInfo, which places an info packet at offset 128.
 * ReadBuffer wraps the bytes and ScanKeys takes the keyed values out of them; SerialStartAddress
 * and SerialByteCountOf then turn two of those values into numbers. RecoverTexts, StartNumberBytes
 * and StoredPageCodes read the same kind of buffer directly. StoredStartTest runs ReadStoredOrder
 * over a whole file.
 */
#include "ProjectReader.h"
#include "CommandErrors.h"
#include "FixtureOrders.h"
#include "Packet.h"
#include "StoredOrder.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

using namespace kelmark;
using namespace std::string_literals;

namespace {

// A file of the raw layout whose info packet holds exactly infoText.
std::string FileWithInfo(const std::string& infoText,
                         std::string image = std::string(128, '\xFF')) {
    // Pads a shorter image with 0xFF, or cuts a longer one, so that the info packet begins at
    // offset 128. StoredStartTest relies on this when it passes an image packet of a few bytes.
    image.resize(128, '\xFF');
    return image + BuildPacket(infoText, 4);
}

// DV is accepted at offset 129 or at 130. The cut to 130 bytes drops the V at 130, so the first
// pair is incomplete, and in the last file a D at 130 with its V at 132 is no pair either.
TEST(FileCheckTest, DvMustStandRightAfterTheLength) {
    std::string file(131, '\0');
    file[129] = 'D';
    file[130] = 'V';
    EXPECT_TRUE(LooksLikeProjectFile(ReadBuffer(file)));
    EXPECT_FALSE(LooksLikeProjectFile(ReadBuffer(file.substr(0, 130))));
    file[129] = 'x';
    file[130] = 'D';
    file.push_back('V');
    EXPECT_TRUE(LooksLikeProjectFile(ReadBuffer(file)));
    file[131] = '?';
    file.push_back('V');
    EXPECT_FALSE(LooksLikeProjectFile(ReadBuffer(file))); // D?V
    EXPECT_FALSE(LooksLikeProjectFile(ReadBuffer()));
}

TEST(FileCheckTest, OnlySixHundredBytesAreKept) {
    const std::string file(700, '\x11');
    const ReadBuffer buffer(file);
    EXPECT_EQ(buffer.At(599), 0x11);
    // Offset 600 reads as zero although the file goes on with 0x11 there. The end-of-buffer cases
    // further down depend on 601 being the first offset that throws.
    EXPECT_EQ(buffer.At(600), 0x00);
    EXPECT_THROW(buffer.At(601), RangeError);
    EXPECT_THROW(buffer.At(-1), RangeError);
}

// One directory entry and what it reads as. The extension byte is the number plus 128, so 0x85
// gives 5, 0x7F gives -1 and 0x00 gives -128.
struct DirectoryCase {
    std::string nameBytes;
    unsigned char extension;
    std::string name, extensionText;
    bool isDefault;
};

class DirectoryReadTest : public ::testing::TestWithParam<DirectoryCase> {};

TEST_P(DirectoryReadTest, NameExtensionAndDefault) {
    const auto& c = GetParam();
    std::string file(600, '\0');
    file[1] = '\xAA';
    // nameBytes has to be four characters long to fill offsets 8 to 11, which is why the short
    // names in the cases carry spaces.
    file.replace(8, 4, c.nameBytes);
    file[12] = static_cast<char>(c.extension);
    file[14] = 2;
    const DirectoryEntry entry = ReadDirectoryPage(ReadBuffer(file));
    EXPECT_EQ(entry.name, c.name);
    EXPECT_EQ(entry.extensionText, c.extensionText);
    EXPECT_EQ(entry.isDefaultName, c.isDefault);
    EXPECT_EQ(entry.pageCount, 2);
}

// Spaces are dropped wherever they stand: "AB C" gives ABC and "  Q " gives Q. The default flag
// needs both IDNR in capitals and extension 0, so idnr with 0x80 and IDNR with 0x81 are ordinary
// names.
INSTANTIATE_TEST_SUITE_P(Entries, DirectoryReadTest,
                         ::testing::Values(DirectoryCase{"IDNR", 0x80, "IDNR", "0", true},
                                           DirectoryCase{"AB C", 0x85, "ABC", "5", false},
                                           DirectoryCase{"IDNR", 0x81, "IDNR", "1", false},
                                           DirectoryCase{"idnr", 0x80, "idnr", "0", false},
                                           DirectoryCase{"X   ", 0x7F, "X", "-1", false},
                                           DirectoryCase{"  Q ", 0xE3, "Q", "99", false},
                                           DirectoryCase{"Z1  ", 0x00, "Z1", "-128", false}));

TEST(KeyScanTest, ReadsTheReferenceFile) {
    const std::string file = ReadFixture("directory_16k.0");
    const ScannedValues values = ScanKeys(ReadBuffer(file), static_cast<int>(file.size()));
    EXPECT_EQ(values[InfoKey::DV], "5E");
    EXPECT_EQ(values[InfoKey::P0], "Y ");
    EXPECT_EQ(values[InfoKey::P1], "PC");
    // SESTA is two raw bytes, high byte first: 00 25 becomes 0 * 256 + 37 = 37 in
    // SerialStartAddress. LEN is one raw byte, unlike the values held as text.
    EXPECT_EQ(values[InfoKey::SESTA], Hex("00 25"));
    EXPECT_EQ(values[InfoKey::LEN], Hex("03"));
    EXPECT_EQ(values[InfoKey::CNT], "HEX");
    EXPECT_EQ(values[InfoKey::COD], "BIN");
    EXPECT_EQ(values[InfoKey::START], ""); // passed over, never taken
    EXPECT_EQ(values[InfoKey::CN], "Acme Devices");
    EXPECT_EQ(values[InfoKey::MS], "");
    EXPECT_EQ(values[InfoKey::PH], "(217) 555-0100");
    EXPECT_EQ(values[InfoKey::FX], " ");
    EXPECT_EQ(SerialStartAddress(values), 37);
}

TEST(KeyScanTest, RawValuesMayHoldKeysAndLineEnds) {
    // 13 serial bytes (LEN 0x0D) whose start bytes spell a key and hold 0x0D.
    const std::string start = std::string("CN:") + Hex("0D 0D") + "DV:99" + std::string(3, '\0');
    // SESTA and LEN have to be read by their width and not up to the first 0D. In 00 0D 0D the
    // middle byte belongs to the address 13 and the last one is the line end.
    const std::string info = std::string("DV:2D\r") + "SESTA:" + Hex("00 0D 0D") +
                             "LEN:" + Hex("0D 0D") + "START#:" + start + "\r" + "CN:Real\r";
    const std::string file = FileWithInfo(info);
    // The scan must step over the start bytes by the count from LEN. Since duplicates are joined,
    // taking the keys inside them would add 99 to DV and put stray text in front of Real.
    const ScannedValues values = ScanKeys(ReadBuffer(file), static_cast<int>(file.size()));
    EXPECT_EQ(values[InfoKey::DV], "2D");
    EXPECT_EQ(values[InfoKey::CN], "Real");
    EXPECT_EQ(SerialByteCountOf(values[InfoKey::LEN]), 13);
    EXPECT_EQ(SerialStartAddress(values), 13);
}

TEST(KeyScanTest, DuplicatesAreJoinedAndMissingKeysAreEmpty) {
    const std::string file = FileWithInfo("DV:5E\rCN:First\rCN:Second\r");
    const ScannedValues values = ScanKeys(ReadBuffer(file), static_cast<int>(file.size()));
    EXPECT_EQ(values[InfoKey::CN], "FirstSecond");
    EXPECT_EQ(values[InfoKey::CT], "");
    // Without SESTA the address falls back to 5, the serial offset that the raw-layout tests below
    // use. Without LEN the count is 0, so both functions have to accept an empty value.
    EXPECT_EQ(SerialStartAddress(values), 5);
    EXPECT_EQ(SerialByteCountOf(values[InfoKey::LEN]), 0);
}

TEST(KeyScanTest, ErrorsThatStopTheScan) {
    struct Case {
        const char* name;
        std::string info;
    };
    // START# needs an earlier LEN to tell how many bytes to step over, and a text value needs a
    // line end. In the last case 255 start bytes begin beyond offset 440 and so run past the end
    // of the buffer.
    const Case cases[] = {
        {"startBeforeLen", "DV:5E\rSTART#:\x01\x02\r"},
        {"textWithoutLineEnd", std::string("DV:5E\rCN:") + std::string(400, 'x')},
        {"startBytesPastTheBuffer",
         std::string("DV:5E\r") + std::string(300, ' ') + "LEN:\xFF\rSTART#:"},
    };
    for (const Case& c : cases) {
        const std::string file = FileWithInfo(c.info);
        EXPECT_THROW(
            ScanKeys(ReadBuffer(file), static_cast<int>(std::min<std::size_t>(file.size(), 600))),
            RangeError)
            << c.name;
    }
}

TEST(KeyScanTest, ScanEndsAt594AndStopsFrom595) {
    const std::string file = FileWithInfo("DV:5E\r");
    ScannedValues values;
    // The longest key, START#:, has seven characters. Compared at 594 it ends at 600, the last
    // readable offset; at 595 it would need 601, which throws.
    EXPECT_NO_THROW(values = ScanKeys(ReadBuffer(file), 594));
    EXPECT_EQ(values[InfoKey::DV], "5E");
    EXPECT_THROW(ScanKeys(ReadBuffer(file), 595), RangeError);
    // An end of -1 leaves nothing to scan, so even an empty buffer passes.
    EXPECT_NO_THROW(ScanKeys(ReadBuffer(), -1));
}

TEST(KeyScanTest, RepeatedSerialKeys) {
    // Repeated keys are joined, so two SESTA lines give four bytes, which SerialStartAddress
    // refuses. Two LEN lines give 04 04, which still reads as 4 and not as 0x0404; three are
    // refused. The s suffix keeps the text behind the embedded zero bytes, where a plain literal
    // would end.
    const std::string twice = FileWithInfo("SESTA:\x00\x25\rSESTA:\x00\x30\rLEN:\x04\rLEN:\x04\r"s);
    const ScannedValues values = ScanKeys(ReadBuffer(twice), static_cast<int>(twice.size()));
    EXPECT_THROW(SerialStartAddress(values), RangeError);
    EXPECT_EQ(SerialByteCountOf(values[InfoKey::LEN]), 4);

    const std::string thrice = FileWithInfo(std::string("LEN:\x04\rLEN:\x04\rLEN:\x04\r"));
    const ScannedValues three = ScanKeys(ReadBuffer(thrice), static_cast<int>(thrice.size()));
    EXPECT_THROW(SerialByteCountOf(three[InfoKey::LEN]), RangeError);
}

// The first space is dropped and later ones stay in the number, so "1 2 3" gives "1" and "2 3".
// Without a space the whole value is the number and the area code is empty.
TEST(PhoneSplitTest, SplitsAtTheFirstSpace) {
    const std::pair<std::string, std::pair<std::string, std::string>> cases[] = {
        {"(217) 555-0100", {"(217)", "555-0100"}},
        {"5550100", {"", "5550100"}},
        {" ", {"", ""}},
        {"1 2 3", {"1", "2 3"}},
        {"", {"", ""}}};
    for (const auto& [value, parts] : cases) {
        const PhoneParts split = SplitPhoneNumber(value);
        EXPECT_EQ(split.areaCode, parts.first) << value;
        EXPECT_EQ(split.number, parts.second) << value;
    }
}

TEST(DeviceChoiceTest, RowsAndSizesFromTheDeviceCode) {
    EXPECT_EQ(DeviceRowFor("3E").list, DeviceListChoice::Extended);
    EXPECT_EQ(DeviceRowFor("3E").row, 1);
    EXPECT_EQ(DeviceRowFor("7D").row, 4);
    EXPECT_EQ(DeviceRowFor("5D").row, 1);
    EXPECT_EQ(DeviceRowFor("6E").row, 2);
    EXPECT_EQ(DeviceRowFor("1E").row, 0);
    // An empty or unlisted code selects no row, which is reported as -1 and not as row 0, since 0
    // is a real row (1E).
    EXPECT_EQ(DeviceRowFor("").row, -1);
    EXPECT_EQ(DeviceRowFor("4E").row, -1);

    // The item depends on the code as well as on the second argument: with 1, code 5D gives 3, 1D
    // gives 1 and 1E gives 0. For 5E the argument 2 gives item 1, while 4 has no item and gives
    // -1.
    EXPECT_EQ(FileSizeFor("5D", 1).item, 3);
    EXPECT_EQ(FileSizeFor("5E", 2).item, 1);
    EXPECT_EQ(FileSizeFor("5E", 4).item, -1);
    EXPECT_EQ(FileSizeFor("", 3).item, 2);
    EXPECT_TRUE(FileSizeFor("1E", 1).use512Group);
    EXPECT_EQ(FileSizeFor("1E", 1).item, 0);
    EXPECT_EQ(FileSizeFor("1D", 1).item, 1);
}

TEST(TextRecoveryTest, RawLayoutAroundTheSerialField) {
    std::string file(600, '\0');
    file[0] = 9; // raw packet of 9 bytes: lead, serial at 5 and 6, text 2 at 7 to 9
    file.replace(5, 5, "\x01\x02xyz");
    // The serial field starts at 5, right behind the lead bytes, so nothing is left for text 1.
    // Text 2 must end at 9, where the length in offset 0 ends; the zeros after it are no text.
    const StoredTexts texts = RecoverTexts(ReadBuffer(file), 5, 2);
    EXPECT_EQ(texts.text1, "");
    EXPECT_EQ(texts.text2, "xyz");
    EXPECT_EQ(TextChoiceFor(texts), 2);
}

TEST(TextRecoveryTest, DirectoryLayoutSkipsThePageGaps) {
    std::string file(600, '\0');
    file[1] = '\xAA';
    // Page 1 has its length at 32, and 32 + 29 = 61 is the offset of its next-page byte. Page 2
    // repeats this from 64, with 64 + 10 = 74. Offsets 61 to 64 lie between the data of the two
    // pages and must neither enter a text nor count towards the serial field.
    file[32] = 29;
    file[61] = 2; // page 1 continues on page 2
    file[64] = 10;
    file[74] = 0; // page 2 is the last
    for (int offset = 37; offset <= 60; ++offset) {
        file[offset] = 'a';
    }
    for (int offset = 65; offset <= 73; ++offset) {
        file[offset] = 'b';
    }
    // Serial field of 6 bytes from 57: offsets 57 to 60 and 65 to 66.
    const StoredTexts texts = RecoverTexts(ReadBuffer(file), 57, 6);
    // Text 1 runs from 37 to 56, just before the serial field: 20 bytes.
    EXPECT_EQ(texts.text1, std::string(20, 'a'));
    EXPECT_EQ(texts.text2, std::string(7, 'b')); // 67 to 73
    // Choice 3 means that both texts are there, as 2 in the raw test meant text 2 alone.
    EXPECT_EQ(TextChoiceFor(texts), 3);
}

TEST(StartNumberTest, BytesAndTextPerStyle) {
    const std::string file = FileWithInfo("LEN:\x02\rSTART#:\x20\x00\r"s);
    const ByteString bytes = StartNumberBytes(ReadBuffer(file), 2);
    EXPECT_EQ(bytes, Hex("20 00"));
    // The bytes are stored with the least significant first. Decimal style prints their value, so
    // 20 00 is 0x0020 = 32; the other style prints the bytes in reverse order with all zeros kept,
    // so E8 03 00 00 becomes 000003E8.
    EXPECT_EQ(StartNumberText(bytes, true), "32");
    EXPECT_EQ(StartNumberText(Hex("0D 00"), true), "13");
    EXPECT_EQ(StartNumberText(Hex("E8 03 00 00"), false), "000003E8");
    // No bytes at all count as the value 0 in decimal but give no digits in hexadecimal.
    EXPECT_EQ(StartNumberText("", true), "0");
    EXPECT_EQ(StartNumberText("", false), "");
    EXPECT_THROW(StartNumberText(std::string(65, '\x01'), true), RangeError);
    EXPECT_THROW(StartNumberText(std::string(202, '\x01'), false), RangeError);
    EXPECT_THROW(RestoredHexText(std::string(202, 'x')), RangeError);
}

TEST(StartNumberTest, BytesPastTheBufferAreARangeError) {
    std::string file(600, '\0');
    file.replace(503, 7, "START#:");                                  // the last offset searched
    EXPECT_THROW(StartNumberBytes(ReadBuffer(file), 92), RangeError); // 510 to 601
    // 91 bytes from 510 end at 600, the one readable offset behind the kept bytes.
    EXPECT_EQ(StartNumberBytes(ReadBuffer(file), 91).size(), 91u);
}

// A "Decimal (ASCII)" field holds the digits as typed; the settings record
// only the value.
struct TypedStartCase {
    const char* name;
    std::string field;     // as the image holds it
    std::string startText; // the value the settings record gives
    std::string shown;
};
class TypedAsciiStartTest : public ::testing::TestWithParam<TypedStartCase> {};
// The field wins if, after its leading spaces, it consists of digits with the same value as
// startText; typed zeros then stay, so "  07" shows 07. A blank field, another number, or a space
// or letter among the digits falls back to startText.
TEST_P(TypedAsciiStartTest, DigitsOfTheSameNumberAreShownAsTyped) {
    EXPECT_EQ(TypedAsciiStartNumber(GetParam().field, GetParam().startText), GetParam().shown);
}
INSTANTIATE_TEST_SUITE_P(Fields, TypedAsciiStartTest,
                         ::testing::Values(TypedStartCase{"leadingZeros", "0007", "7", "0007"},
                                           TypedStartCase{"spacesAndZeros", "  07", "7", "07"},
                                           TypedStartCase{"spacesOnly", "   7", "7", "7"},
                                           TypedStartCase{"zeros", "0000", "0", "0000"},
                                           TypedStartCase{"otherNumber", "0008", "7", "7"},
                                           TypedStartCase{"blankField", "    ", "0", "0"},
                                           TypedStartCase{"spaceAmongDigits", " 1 2", "12", "12"},
                                           TypedStartCase{"notDigits", "00x7", "7", "7"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StoredStartCase {
    const char* name;
    std::string cod;   // "ASC" or "BIN" (decimal BCD)
    std::string image; // the raw packet's data text
    std::string shown;
};
class StoredStartTest : public ::testing::TestWithParam<StoredStartCase> {};
TEST_P(StoredStartTest, ReadFromTheFieldOnlyForAscii) {
    const StoredStartCase& c = GetParam();
    // Four serial bytes at offset 5 holding the value 7.
    const std::string info = "DV:6D\rP0:P \rP1:N \rSESTA:"s + Hex("00 05 0D") +
                             "LEN:" + Hex("04 0D") + "CNT:DEC\rCOD:" + c.cod +
                             "\rSTART#:" + Hex("07 00 00 00 0D");
    // The image packet has a length byte at 0 and four zero bytes at 1 to 4, which puts the field
    // at offsets 5 to 8, where SESTA points. In asciiTextAfter the 41 lies at 9, outside the four
    // bytes of LEN, and must not be shown.
    const std::string file = FileWithInfo(info, BuildPacket(c.image, 0));
    const StoredOrder order = ReadStoredOrder(ReadBuffer(file), static_cast<int>(file.size()));
    EXPECT_EQ(order.startNumber, c.shown);
}
INSTANTIATE_TEST_SUITE_P(
    Files, StoredStartTest,
    ::testing::Values(
        StoredStartCase{"asciiTyped", "ASC", Hex("00 00 00 00 30 30 30 37"), "0007"},
        StoredStartCase{"asciiOtherValue", "ASC", Hex("00 00 00 00 30 30 31 37"), "7"},
        StoredStartCase{"bcdField", "BIN", Hex("00 00 00 00 07 00 00 00"), "7"},
        StoredStartCase{"asciiTextAfter", "ASC", Hex("00 00 00 00 30 30 30 37 41"), "0007"}),
    [](const auto& info) { return std::string(info.param.name); });

// The text type an opened file ends with.
struct TextTypeCase {
    const char* name;
    std::array<ByteString, 4> codes; // as StoredPageCodes reads them
    int textChoice;
    bool directoryLayout;
    std::string_view type;
};
class RestoredTextTypeTest : public ::testing::TestWithParam<TextTypeCase> {};
TEST_P(RestoredTextTypeTest, FromTheTextsPagesOrTheFirstPageCode) {
    const TextTypeCase& c = GetParam();
    // The codes keep their line end as a third character. The first argument is P1 as ScanKeys
    // gives it, two characters without the line end.
    const ByteString p1 = c.codes[1].substr(0, 2);
    EXPECT_EQ(RestoredTextType(p1, c.codes, c.textChoice, c.directoryLayout), c.type);
}
// With P1 set to N the raw layout goes by P0: PH and PC name the type, and a bare P gives no type
// unless there is a text, which then counts as hexadecimal. The directory layout takes the type
// from P1, as its P0 holds Y.
INSTANTIATE_TEST_SUITE_P(
    Codes, RestoredTextTypeTest,
    ::testing::Values(
        TextTypeCase{
            "rawHexNoText", {"PH\r", "N \r", "N \r", "N \r"}, 0, false, kTextTypeHexadecimal},
        TextTypeCase{
            "rawCharactersNoText", {"PC\r", "N \r", "N \r", "N \r"}, 0, false, kTextTypeCharacters},
        TextTypeCase{"rawNoTypeNoText", {"P \r", "N \r", "N \r", "N \r"}, 0, false, ""},
        TextTypeCase{
            "rawNoTypeWithText", {"P \r", "N \r", "N \r", "N \r"}, 1, false, kTextTypeHexadecimal},
        TextTypeCase{"rawCharactersWithText",
                     {"PC\r", "N \r", "N \r", "N \r"},
                     3,
                     false,
                     kTextTypeCharacters},
        TextTypeCase{
            "rawLongTextNamesP1", {"PC\r", "PC\r", "N \r", "N \r"}, 0, false, kTextTypeCharacters},
        TextTypeCase{
            "directoryFromP1", {"Y \r", "PH\r", "N \r", "N \r"}, 0, true, kTextTypeHexadecimal},
        TextTypeCase{"directoryNoType", {"P \r", "P \r", "N \r", "N \r"}, 0, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageCodeReadTest, CodesAndAMissingP1) {
    const std::string file = ReadFixture("raw_64k.0");
    const auto codes = StoredPageCodes(ReadBuffer(file));
    EXPECT_EQ(codes[0], "PC\r");
    EXPECT_EQ(codes[1], "N \r");
    // P0 is present here, so the error comes from a later page code that is absent. Unlike
    // ScanKeys, StoredPageCodes does not return an empty value for it.
    EXPECT_THROW(StoredPageCodes(ReadBuffer(FileWithInfo("DV:5E\rP0:Y \r"))), RangeError);
}

} // namespace
