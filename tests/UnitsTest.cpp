// The maker's production run: the images of units 2 and 10 of the worked
// serial examples, byte by byte, with every packet's CRC from the bitwise
// reference; units that do not fit; orders that are refused; each unit's
// whole file inspected back with its own start number; Intel HEX.

#include "FixtureOrders.h"
#include "ProductionRun.h"
#include "ProjectFile.h"
#include "RunFiles.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace kelmark;
using namespace kelmark::units;

namespace {

// The CRC bit by bit, as the format defines it: polynomial 0xA001 taken
// least significant bit first, seeded with the page, inverted.
std::uint16_t ReferenceCrc(std::string_view bytes, std::uint16_t seed) {
    std::uint16_t crc = seed;
    for (unsigned char byte : bytes) {
        for (int bit = 0; bit < 8; ++bit) {
            const bool low = ((byte ^ crc) & 1) != 0;
            crc = static_cast<std::uint16_t>(crc >> 1);
            byte = static_cast<unsigned char>(byte >> 1);
            if (low) {
                crc ^= 0xA001;
            }
        }
    }
    return static_cast<std::uint16_t>(~crc);
}

// Length and data, then the reference CRC low byte first.
std::string ReferencePacket(const std::string& lengthAndData, std::uint16_t seed) {
    const std::uint16_t crc = ReferenceCrc(lengthAndData, seed);
    return lengthAndData + static_cast<char>(crc & 0xFF) + static_cast<char>(crc >> 8);
}

std::string FilledTo(std::string bytes, std::size_t size) {
    bytes.resize(size, '\xFF');
    return bytes;
}

TEST(ReferenceCrcTest, GivesTheWorkedPackets) {
    EXPECT_EQ(ReferenceCrc("123456789", 0), static_cast<std::uint16_t>(~0xBB3D));
    EXPECT_EQ(ReferencePacket(Hex("03") + "abc", 0), Hex("03 61 62 63 C7 2C"));
    EXPECT_EQ(ReferencePacket(Hex("03") + "abc", 1), Hex("03 61 62 63 C6 D0"));
    EXPECT_EQ(ReferencePacket(Hex("03") + "abc", 4), Hex("03 61 62 63 C6 1C"));
    EXPECT_EQ(ReferencePacket(Hex("0F AA 00 00 00 00 08 01 49 44 4E 52 80 01 01 00"), 0),
              Hex("0F AA 00 00 00 00 08 01 49 44 4E 52 80 01 01 00 13 E2"));
}

// The device image of a 16K-bit order without texts whose serial field holds
// field: a directory naming IDNR.0 with one data page, or one raw packet.
std::string DirectoryImage(const std::string& field) {
    const std::string dataText = std::string(4, '\0') + field;
    const std::string page0 =
        FilledTo(Hex("0F AA 00 00 00 00 08 01 49 44 4E 52 80 01 01 00 13 E2"), 32);
    const std::string page1 =
        FilledTo(ReferencePacket(static_cast<char>(dataText.size() + 1) + dataText + '\0', 1), 32);
    return FilledTo(page0 + page1, 128);
}

std::string RawImage(const std::string& field) {
    const std::string dataText = std::string(4, '\0') + field;
    return FilledTo(ReferencePacket(static_cast<char>(dataText.size()) + dataText, 0), 128);
}

WizardEntries SerialOrder(bool raw, int n, std::string_view style, const std::string& start) {
    WizardEntries e = DirectoryFixtureOrder(); // 16K-bit, IDNR.0, no texts
    e.fileSize1024Index = raw ? kRawSize1024Index : 0;
    e.defaultNameChecked = !raw;
    e.serialByteCount = std::to_string(n);
    e.countStyle = std::string(style);
    e.serialStartNumber = start;
    return e;
}

inspect::Input Received(const std::string& bytes) {
    return inspect::InputInMemory("ORDR.7", bytes);
}

ProductionRun RunOf(WizardEntries e) {
    return ProductionRun(Received(BuildProjectFile(e, kDirectoryFixtureTime)));
}

struct SerialCase {
    const char* name;
    std::string_view style;
    int n;
    const char* start;
    const char* field2;  // the serial field of unit 2
    const char* field10; // and of unit 10
    const char* shown2;  // the serial number as the manifest shows it
    const char* shown10;
    const char* read2; // the start number the inspector reads from the unit's file
    const char* read10;
};

void PrintTo(const SerialCase& c, std::ostream* out) {
    *out << c.name;
}

const SerialCase kSerialCases[] = {
    // Start number one thousand, n = 4, in the three styles.
    {"ThousandHex", kStyleHexadecimal, 4, "3E8", "E9 03 00 00", "F1 03 00 00", "000003E9",
     "000003F1", "000003E9", "000003F1"},
    {"ThousandBcd", kStyleDecimalBcd, 4, "1000", "01 10 00 00", "09 10 00 00", "1001", "1009",
     "1001", "1009"},
    {"ThousandAscii", kStyleDecimalAscii, 4, "1000", "31 30 30 31", "31 30 30 39", "1001", "1009",
     "1001", "1009"},
    // "12" right-aligned in four characters: 13 and 21.
    {"AsciiTwelve", kStyleDecimalAscii, 4, "12", "20 20 31 33", "20 20 32 31", "13", "21", "13",
     "21"},
    // "123" in two BCD bytes: 124 and 132.
    {"BcdOneTwoThree", kStyleDecimalBcd, 2, "123", "24 01", "32 01", "124", "132", "124", "132"},
    // "ABC" in three bytes: ABD and AC5.
    {"HexAbc", kStyleHexadecimal, 3, "ABC", "BD 0A 00", "C5 0A 00", "000ABD", "000AC5", "000ABD",
     "000AC5"},
    // Leading zeros keep their digit count in the characters, and a unit's
    // file reads back with them: 0099, 0100.
    {"AsciiLeadingZeros", kStyleDecimalAscii, 4, "0099", "30 31 30 30", "30 31 30 38", "0100",
     "0108", "0100", "0108"},
    // An empty ASCII start number is zero in four spaces.
    {"AsciiEmpty", kStyleDecimalAscii, 4, "", "20 20 20 31", "20 20 20 39", "1", "9", "1", "9"},
    // Carries into the next byte.
    {"HexCarry", kStyleHexadecimal, 2, "FF", "00 01", "08 01", "0100", "0108", "0100", "0108"},
    {"BcdCarry", kStyleDecimalBcd, 2, "99", "00 01", "08 01", "100", "108", "100", "108"},
};

class UnitImageTest : public ::testing::TestWithParam<std::tuple<SerialCase, bool>> {};

TEST_P(UnitImageTest, UnitsTwoAndTenCarryTheirNumbers) {
    const auto& [c, raw] = GetParam();
    const ProductionRun run = RunOf(SerialOrder(raw, c.n, c.style, c.start));
    auto image = [raw = raw](const char* field) {
        return raw ? RawImage(Hex(field)) : DirectoryImage(Hex(field));
    };
    const Unit unit2 = run.BuildUnit(2);
    const Unit unit10 = run.BuildUnit(10);
    EXPECT_EQ(unit2.Image(), image(c.field2));
    EXPECT_EQ(unit10.Image(), image(c.field10));
    EXPECT_EQ(run.ShownSerial(2), c.shown2);
    EXPECT_EQ(run.ShownSerial(10), c.shown10);

    // The whole file of a unit is one the inspector finds ok, with the
    // unit's start number.
    for (const auto& [unit, read] : {std::pair{&unit2, c.read2}, std::pair{&unit10, c.read10}}) {
        const inspect::Report report = inspect::Inspect(Received(unit->file));
        EXPECT_EQ(report["verdict"], inspect::kOk) << report["reason"];
        EXPECT_EQ(report["order"]["serial"]["start_number"], read);
        EXPECT_EQ(report["order"]["serial"]["byte_count"], c.n);
    }
}

TEST_P(UnitImageTest, UnitOneIsTheOrdersOwnImage) {
    const auto& [c, raw] = GetParam();
    WizardEntries e = SerialOrder(raw, c.n, c.style, c.start);
    const std::string file = BuildProjectFile(e, kDirectoryFixtureTime);
    const ProductionRun run(Received(file));
    EXPECT_EQ(run.BuildUnit(1).Image(), file.substr(0, 128));
}

INSTANTIATE_TEST_SUITE_P(WorkedSerials, UnitImageTest,
                         ::testing::Combine(::testing::ValuesIn(kSerialCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Raw" : "Directory");
                         });

TEST(PageBoundaryTest, FieldAcrossThePageBoundaryIsSplitAsTheBuilderSplitsIt) {
    // Text 1 of 22 bytes puts the four serial bytes at data text bytes 27 to
    // 30: two on page 1, two on page 2. 0999 becomes 1000, then 1008.
    WizardEntries e = SerialOrder(false, 4, kStyleDecimalAscii, "0999");
    e.fileSize1024Index = 1;
    e.charText1 = "ABCDEFGHIJKLMNOPQRSTUV";
    const ProductionRun run = RunOf(e);
    auto image = [](const std::string& onPage1, const std::string& onPage2) {
        const std::string directory =
            ReferencePacket(Hex("0F AA 00 00 00 00 08 01 49 44 4E 52 80 01 02 00"), 0);
        const std::string page1 = ReferencePacket(
            Hex("1D 00 00 00 00") + "ABCDEFGHIJKLMNOPQRSTUV" + onPage1 + Hex("02"), 1);
        const std::string page2 = ReferencePacket(Hex("03") + onPage2 + Hex("00"), 2);
        return FilledTo(FilledTo(directory, 32) + page1 + page2, 128);
    };
    EXPECT_EQ(run.BuildUnit(1).Image(), image("09", "99"));
    EXPECT_EQ(run.BuildUnit(2).Image(), image("10", "00"));
    EXPECT_EQ(run.BuildUnit(10).Image(), image("10", "08"));
    const Unit unit2 = run.BuildUnit(2);
    EXPECT_TRUE(unit2.pageCrcs[0] && unit2.pageCrcs[1] && unit2.pageCrcs[2]);
    EXPECT_FALSE(unit2.pageCrcs[3]);
    EXPECT_EQ(*unit2.pageCrcs[2], ReferenceCrc(Hex("03") + "00" + Hex("00"), 2));
}

struct OverflowCase {
    const char* name;
    std::string_view style;
    int n;
    const char* start;
    const char* number;  // of unit 3, the first that does not fit
    const char* largest; // the largest number the field holds, unit 2's
};

class UnitOverflowTest : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(UnitOverflowTest, TheLastUnitThatFitsIsUnitTwo) {
    const OverflowCase& c = GetParam();
    const ProductionRun run = RunOf(SerialOrder(false, c.n, c.style, c.start));
    EXPECT_FALSE(run.FirstOverflow(1, 2));
    EXPECT_TRUE(run.Fits(2));
    EXPECT_FALSE(run.Fits(3));
    for (const auto& [first, count] :
         {std::pair<std::uint64_t, std::uint64_t>{1, 3}, {2, 500}, {3, 1}}) {
        const auto overflow = run.FirstOverflow(first, count);
        ASSERT_TRUE(overflow);
        EXPECT_EQ(overflow->unit, 3U);
        EXPECT_EQ(overflow->number, c.number);
        EXPECT_EQ(overflow->largestNumber, c.largest);
    }
    EXPECT_EQ(run.ShownSerial(2), c.largest);
    EXPECT_THROW(run.BuildUnit(3), RunRefused);
    const std::string text = run.FirstOverflow(1, 9)->Describe(std::string(c.style), c.n);
    EXPECT_NE(text.find("unit 3 "), std::string::npos) << text;
    EXPECT_NE(text.find(std::string(c.largest) + " (unit 2)"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, UnitOverflowTest,
    ::testing::Values(OverflowCase{"Ascii", kStyleDecimalAscii, 2, "98", "100", "99"},
                      OverflowCase{"AsciiThree", kStyleDecimalAscii, 3, "998", "1000", "999"},
                      OverflowCase{"Bcd", kStyleDecimalBcd, 2, "9998", "10000", "9999"},
                      OverflowCase{"Hex", kStyleHexadecimal, 2, "FFFE", "10000", "FFFF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WideFieldTest, CountsPastMachineIntegersWithoutOverflow) {
    // 48 BCD digits: the numbers pass 2^64 without a machine integer.
    const ProductionRun run =
        RunOf(SerialOrder(true, 24, kStyleDecimalBcd, "18446744073709551615"));
    EXPECT_EQ(run.ShownSerial(2), "18446744073709551616");
    EXPECT_FALSE(run.FirstOverflow(UINT64_MAX - 10, 11));
    EXPECT_EQ(run.BuildUnit(2).Image().substr(5, 11), Hex("16 16 55 09 37 07 44 67 44 18 00"));
}

TEST(AddToDigitsTest, CountsInBothBases) {
    EXPECT_EQ(AddToDigits("0099", 1, 10), "100");
    EXPECT_EQ(AddToDigits("", 0, 10), "0");
    EXPECT_EQ(AddToDigits("00", 0, 16), "0");
    EXPECT_EQ(AddToDigits("ff", 1, 16), "100");
    EXPECT_EQ(AddToDigits("1", UINT64_MAX, 10), "18446744073709551616");
    EXPECT_EQ(AddToDigits("0", UINT64_MAX, 16), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(SignificantDigits("000"), 0U);
    EXPECT_EQ(SignificantDigits("0120"), 3U);
}

TEST(ProductionRunTest, RefusesWhatTheInspectorDoesNotFindOk) {
    const std::string file = ReadFixture("directory_16k.0");
    std::string damaged = file;
    damaged[140] = static_cast<char>(damaged[140] ^ 0x20);
    for (const auto& [bytes, verdict] : {std::pair<std::string, std::string>{damaged, "damaged ("},
                                         {std::string(300, 'x'), "not-a-project-file ("}}) {
        try {
            ProductionRun run(Received(bytes));
            ADD_FAILURE() << "no refusal for " << verdict;
        } catch (const RunRefused& refused) {
            EXPECT_EQ(std::string(refused.what()).rfind(verdict, 0), 0U) << refused.what();
        }
    }
    inspect::Input missing;
    missing.name = "missing.4";
    missing.error = "No such file or directory";
    EXPECT_THROW(ProductionRun{missing}, RunRefused);
}

TEST(ProductionRunTest, RefusesAnOkFileWhoseImageItsEntriesDoNotBuild) {
    // A name with a space inside, "A B", reads back as "AB": the file is
    // whole, but the image its entries build names "AB  ".
    WizardEntries e = SerialOrder(false, 4, kStyleHexadecimal, "3E8");
    e.defaultNameChecked = false;
    e.specifiedNameChecked = true;
    e.fileName = "AB";
    std::string file = BuildProjectFile(e, kDirectoryFixtureTime);
    std::string data = file.substr(1, 15);
    data.replace(7, 4, "A B ");
    const std::string packet = ReferencePacket(Hex("0F") + data, 0);
    file.replace(0, packet.size(), packet);
    ASSERT_EQ(inspect::Inspect(Received(file))["verdict"], inspect::kOk);
    try {
        ProductionRun run(Received(file));
        ADD_FAILURE() << "no refusal";
    } catch (const RunRefused& refused) {
        EXPECT_STREQ(refused.what(),
                     "ok, but byte 9 of its device image holds 20, its entries give 42");
    }
}

TEST(ProductionRunTest, TheFixtureOrdersRunAsSaved) {
    // Files written by the independent script: their images rebuild.
    const ProductionRun directory(Received(ReadFixture("directory_16k.0")));
    EXPECT_EQ(directory.ShownSerial(2), "ABCDF0");
    EXPECT_EQ(directory.BuildUnit(2).Image().substr(37, 3), Hex("F0 CD AB"));
    const ProductionRun raw(Received(ReadFixture("raw_64k.0")));
    EXPECT_EQ(raw.ShownSerial(2), "1235");
    EXPECT_EQ(raw.BuildUnit(2).Image().substr(10, 6), "  1235");
    EXPECT_EQ(raw.BuildUnit(1).Image(), ReadFixture("raw_64k.0").substr(0, 128));
}

// A small Intel HEX reader: checks every record and its checksum, gives the
// bytes of the data records at their addresses.
std::string ReadIntelHex(const std::string& text) {
    std::string bytes;
    bool ended = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "a record without CR LF";
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        EXPECT_FALSE(ended) << "a record after the end";
        EXPECT_EQ(line[0], ':');
        const std::string record = Hex(line.substr(1));
        EXPECT_EQ(record.size() * 2 + 1, line.size());
        unsigned sum = 0;
        for (char c : record) {
            sum += static_cast<unsigned char>(c);
        }
        EXPECT_EQ(sum & 0xFF, 0U) << line;
        const std::size_t length = static_cast<unsigned char>(record[0]);
        EXPECT_EQ(record.size(), length + 5) << line;
        const std::size_t address =
            static_cast<unsigned char>(record[1]) * 256U + static_cast<unsigned char>(record[2]);
        if (record[3] == 1) {
            ended = true;
            continue;
        }
        EXPECT_EQ(record[3], 0) << line;
        if (bytes.size() < address + length) {
            bytes.resize(address + length, '\0');
        }
        bytes.replace(address, length, record.substr(4, length));
    }
    EXPECT_TRUE(ended);
    return bytes;
}

TEST(IntelHexTest, DecodesToTheImage) {
    const ProductionRun run = RunOf(SerialOrder(false, 4, kStyleDecimalBcd, "1000"));
    const Unit unit = run.BuildUnit(7);
    const std::string hex = UnitFileBytes(unit, ImageFormat::IntelHex);
    EXPECT_EQ(ReadIntelHex(hex), UnitFileBytes(unit, ImageFormat::Binary));
    // Eight data records of 16 bytes; the last holds page 3's fill.
    EXPECT_NE(hex.find("\r\n:10007000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF90\r\n:00000001FF\r\n"),
              std::string::npos)
        << hex;
    EXPECT_EQ(hex.rfind(":1000000", 0), 0U);
    EXPECT_EQ(IntelHex(Hex("01 02 03")), ":03000000010203F7\r\n:00000001FF\r\n");
}

// A small Motorola S-record reader written from the format's description:
// every line S1 or S9, its count, its checksum (the ones' complement of the
// sum of count, address and data), and the data at its address.
std::string ReadSRecord(const std::string& text) {
    std::string bytes;
    bool ended = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "a record without CR LF";
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        EXPECT_FALSE(ended) << "a record after the end";
        EXPECT_EQ(line[0], 'S') << line;
        const std::string record = Hex(line.substr(2));
        const std::size_t count = static_cast<unsigned char>(record[0]);
        EXPECT_EQ(record.size(), count + 1) << line;
        unsigned sum = 0;
        for (char c : record) {
            sum += static_cast<unsigned char>(c);
        }
        EXPECT_EQ(sum & 0xFF, 0xFFU) << line;
        const std::size_t address =
            static_cast<unsigned char>(record[1]) * 256U + static_cast<unsigned char>(record[2]);
        if (line[1] == '9') {
            EXPECT_EQ(count, 3U) << line;
            EXPECT_EQ(address, 0U) << "start address " << line;
            ended = true;
            continue;
        }
        EXPECT_EQ(line[1], '1') << line;
        const std::size_t length = count - 3;
        EXPECT_LE(length, 16U) << line;
        if (bytes.size() < address + length) {
            bytes.resize(address + length, '\0');
        }
        bytes.replace(address, length, record.substr(3, length));
    }
    EXPECT_TRUE(ended);
    return bytes;
}

struct SRecordCase {
    const char* name;
    bool raw;
    int n;
    std::string_view style;
    const char* start;
    std::uint64_t unit;
};

class SRecordTest : public ::testing::TestWithParam<SRecordCase> {};

TEST_P(SRecordTest, DecodesToTheBinaryImage) {
    const SRecordCase& c = GetParam();
    const ProductionRun run = RunOf(SerialOrder(c.raw, c.n, c.style, c.start));
    const Unit unit = run.BuildUnit(c.unit);
    const std::string srec = UnitFileBytes(unit, ImageFormat::MotorolaSRecord);
    EXPECT_EQ(ReadSRecord(srec), UnitFileBytes(unit, ImageFormat::Binary));
    EXPECT_EQ(srec.rfind("S1130000", 0), 0U) << srec;
    EXPECT_NE(srec.find("\r\nS9030000FC\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, SRecordTest,
    ::testing::Values(SRecordCase{"DirectoryHex", false, 3, kStyleHexadecimal, "ABCDEF", 2},
                      SRecordCase{"DirectoryBcd", false, 4, kStyleDecimalBcd, "1000", 7},
                      SRecordCase{"RawAscii", true, 6, kStyleDecimalAscii, "1234", 10},
                      SRecordCase{"RawWide", true, 24, kStyleHexadecimal, "FF", 300}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SRecordTest, RecordsWorkedByHand) {
    // Count 06 = 2 address + 3 data + 1; 06+00+00+01+02+03 = 0C, ~0C = F3.
    EXPECT_EQ(MotorolaSRecord(Hex("01 02 03")), "S1060000010203F3\r\nS9030000FC\r\n");
    // The second record of sixteen 0xFF bytes starts at 0x0010:
    // 13+00+10+16*FF = 0x1013, ~13 = EC.
    const std::string srec = MotorolaSRecord(std::string(32, '\xFF'));
    EXPECT_NE(srec.find("\r\nS1130010FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFEC\r\n"), std::string::npos)
        << srec;
}

TEST(UnitFileNameTest, ListsInUnitOrder) {
    EXPECT_EQ(UnitFileName(1, 100000, ImageFormat::Binary), "unit-000001.bin");
    EXPECT_EQ(UnitFileName(42, 999999, ImageFormat::IntelHex), "unit-000042.hex");
    EXPECT_EQ(UnitFileName(7, 1000000, ImageFormat::Binary), "unit-0000007.bin");
    EXPECT_EQ(UnitFileName(3, 10, ImageFormat::MotorolaSRecord), "unit-000003.srec");
}

} // namespace
