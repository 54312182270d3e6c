/*
 * Checks the pieces an order's file is built from: device codes and lists, image sizes, the
 * directory page, the four page codes, the serial start address, and the settings and contact
 * records. The tests fill a WizardEntries with just the fields a builder needs, call the builder
 * and compare its bytes with literals. The file-size choice runs through nearly all of it, because
 * it picks between the directory layout, with 32-byte pages, and the raw layout, one packet from
 * byte 0. Device and ExampleOrder supply the starting orders.
 */
#include "CommandErrors.h"
#include "DataPages.h"
#include "DeviceSizing.h"
#include "DirectoryPage.h"
#include "ProjectReader.h"
#include "Records.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace kelmark;

namespace {

// An index of -1 means that nothing is chosen in that size group.
WizardEntries Device(std::string_view row, int size1024, int size512 = -1) {
    WizardEntries entries;
    entries.deviceText = row;
    entries.fileSize1024Index = size1024;
    entries.fileSize512Index = size512;
    return entries;
}

// The high nibble of the code is the device type and the low one the layout: E for directory, D
// for raw. A 16K device is therefore 0x5E, or 0x5D once size index 3 selects the raw layout.
TEST(DeviceCodeTest, TypeAndLayoutNibbles) {
    struct Case {
        std::string_view row;
        int directoryCode;
    };
    // The last two rows are a different wording of the 1024-bit device and no text at all; both
    // must give the same code as kDevice1024.
    for (const Case c : {Case{kDevice1024, 0x2E}, Case{kDevice8K, 0x3E}, Case{kDevice16K, 0x5E},
                         Case{kDevice64K, 0x6E}, Case{kDeviceSwitch, 0x7E},
                         Case{"1024-bits kelmark (KM-1A/KM-1B)", 0x2E}, Case{"", 0x2E}}) {
        for (int size = -1; size <= 2; ++size) {
            EXPECT_EQ(DeviceCode(Device(c.row, size)), c.directoryCode) << c.row << size;
            EXPECT_TRUE(HasDirectory(Device(c.row, size)));
        }
        EXPECT_EQ(DeviceCode(Device(c.row, 3)), c.directoryCode - 1) << c.row;
        EXPECT_FALSE(HasDirectory(Device(c.row, 3)));
    }
    // The hidden 512-bit group decides when it has a choice.
    EXPECT_EQ(DeviceCode(Device(kDevice16K, 3, 0)), 0x5E);
}

// The order of the rows matters as much as their presence, since a device is also identified by
// its row number. The 64K device is row 2 in the default list but row 3 in lists B and C.
TEST(DeviceListTest, RowsOfEachList) {
    using Rows = std::vector<std::string_view>;
    const std::pair<DeviceList, Rows> cases[] = {
        {DeviceList::Default, {kDevice1024, kDevice16K, kDevice64K}},
        {DeviceList::A, {kDevice1024, kDevice16K, kDevice64K, kDeviceSwitch}},
        {DeviceList::B, {kDevice1024, kDevice8K, kDevice16K, kDevice64K}},
        {DeviceList::C, {kDevice1024, kDevice8K, kDevice16K, kDevice64K, kDeviceSwitch}},
    };
    for (const auto& [list, rows] : cases) {
        EXPECT_EQ(DeviceRows(list), rows) << static_cast<int>(list);
    }
}

// Every row of every list is written with its device's code and read back
// as the same row: the default list's where it offers the device, else the
// extended list's.
TEST(DeviceListTest, EveryRowReadsBackFromItsCode) {
    // readRow counts within the list that the code is read back to, not the list the row came
    // from. The switch is the last row of list A at index 3, yet it reads back as row 4 of the
    // extended list.
    struct Case {
        std::string_view row;
        int type;
        DeviceListChoice list;
        int readRow;
    };
    const Case cases[] = {
        {kDevice1024, 0x20, DeviceListChoice::Default, 0},
        {kDevice8K, 0x30, DeviceListChoice::Extended, 1},
        {kDevice16K, 0x50, DeviceListChoice::Default, 1},
        {kDevice64K, 0x60, DeviceListChoice::Default, 2},
        {kDeviceSwitch, 0x70, DeviceListChoice::Extended, 4},
    };
    for (DeviceList list : {DeviceList::Default, DeviceList::A, DeviceList::B, DeviceList::C}) {
        for (std::string_view row : DeviceRows(list)) {
            const auto c = std::find_if(std::begin(cases), std::end(cases),
                                        [row](const Case& k) { return k.row == row; });
            // Stops the test before c is dereferenced, so a row added to a list without a case
            // here fails cleanly.
            ASSERT_NE(c, std::end(cases)) << row;
            for (const int size : {0, kRawSize1024Index}) {
                const int code = DeviceCode(Device(row, size));
                // For a 64K device this is 0x6E with size index 0 and 0x6D with the raw index.
                EXPECT_EQ(code, c->type + (size == 0 ? 0x0E : 0x0D)) << row;
                static constexpr char kHex[] = "0123456789ABCDEF";
                // The code is read back from text, as two upper-case hexadecimal digits with the
                // type first: 0x6D becomes "6D".
                const ByteString dv{kHex[code >> 4], kHex[code & 0x0F]};
                const DeviceRowChoice read = DeviceRowFor(dv);
                EXPECT_EQ(read.list, c->list) << dv;
                EXPECT_EQ(read.row, c->readRow) << dv;
                EXPECT_EQ(DeviceRowText(read), row) << dv;
            }
        }
    }
    // The 512-bit device's code shows the 1024-bit row; no other type is a
    // device.
    EXPECT_EQ(DeviceRowText(DeviceRowFor("1E")), kDevice1024);
    // The second digit is a valid layout in all of these, so it is the first one, an unknown type
    // or no hexadecimal digit, that makes the row -1.
    for (const char* dv : {"0E", "4E", "8E", "9D", "AE", "FE", "-E"}) {
        EXPECT_EQ(DeviceRowFor(dv).row, -1) << dv;
    }
}

// Only index 3 of the 1024-bit group and index 1 of the 512-bit group are sizes without a name.
// The groups number their choices separately: index 1 in the first and index 3 in the second both
// take a name.
TEST(FileSizeTest, SizesWithoutAFileName) {
    struct Case {
        int size1024, size512;
        bool withoutName;
    };
    for (const Case c : {Case{3, -1, true}, Case{-1, 1, true}, Case{3, 1, true},
                         Case{-1, -1, false}, Case{0, -1, false}, Case{1, -1, false},
                         Case{2, -1, false}, Case{-1, 0, false}, Case{-1, 3, false}}) {
        EXPECT_EQ(IsSizeWithoutFileName(c.size1024, c.size512), c.withoutName)
            << c.size1024 << " " << c.size512;
    }
}

// A page carries 28 bytes of data, and the first also spends 4 of them on lead bytes. So 24 serial
// bytes make 28 and fill one page, 25 make 29 and need two, and 81 make 85 and need four. The
// directory page itself is not counted.
TEST(ImageSizeTest, DirectoryLayoutRoundsToPages) {
    const std::pair<int, int> cases[] = {{2, 32},  {24, 32}, {25, 64}, {28, 64},
                                         {52, 64}, {53, 96}, {80, 96}, {81, 128}};
    for (const auto& [t, size] : cases) {
        WizardEntries entries = Device(kDevice16K, 0);
        entries.serialByteCount = std::to_string(t);
        EXPECT_EQ(ImageSize(entries), size) << t;
    }
}

// Character and hexadecimal texts are added up together, whatever the text type says, and an odd
// number of hexadecimal digits rounds up to a whole byte. The lead bytes, length and CRC stay out
// of the count.
TEST(ImageSizeTest, CountsEveryTextAndRawLayoutIsTheCount) {
    WizardEntries entries = Device(kDevice16K, 3);
    entries.serialByteCount = "4";
    entries.charText1 = "abc";
    entries.charText2 = "de";
    entries.hexText1 = "12345"; // 3 bytes
    entries.hexText2 = "";
    EXPECT_EQ(ImageSize(entries), 4 + 3 + 2 + 3);
    // 112 + 9 = 121 is the most a raw image can take: with 1 length byte, 4 lead bytes and 2 CRC
    // bytes it comes to 128.
    entries.charText1 = std::string(112, 'x');
    entries.charText2.clear();
    entries.hexText1.clear();
    entries.serialByteCount = "9";
    EXPECT_EQ(ImageSize(entries), 121);
}

// The start number is left empty; a test that looks at the START# field sets its own.
WizardEntries ExampleOrder() {
    WizardEntries entries = Device(kDevice16K, 0);
    entries.defaultNameChecked = true;
    entries.serialByteCount = "3";
    entries.countStyle = kStyleHexadecimal;
    entries.textType = kTextTypeCharacters;
    return entries;
}

// The first byte, 0F, counts the 15 bytes between itself and the two CRC bytes at the end, 18 in
// all. 49 44 4E 52 is the name IDNR, and 80 is extension 0.
TEST(DirectoryPageTest, ExampleOrderPacket) {
    WizardEntries entries = ExampleOrder();
    EXPECT_EQ(BuildDirectoryPage(entries),
              Hex("0F AA 00 00 00 00 08 01 49 44 4E 52 80 01 01 00 13 E2"));
    EXPECT_EQ(DefaultSaveName(entries), "IDNR.0");
}

// Positions count from the length byte at 0, so bytes 6 and 7 come just before the name at 8.
TEST(DirectoryPageTest, DeviceBytes) {
    const std::tuple<std::string_view, char, char> cases[] = {{kDevice64K, 0x08, 0x04},
                                                              {kDevice16K, 0x08, 0x01},
                                                              {kDevice8K, 0x08, 0x01},
                                                              {kDevice1024, 0x00, 0x01},
                                                              {kDeviceSwitch, 0x00, 0x01}};
    for (const auto& [row, first, second] : cases) {
        WizardEntries entries = Device(row, 0);
        entries.defaultNameChecked = true;
        const std::string packet = BuildDirectoryPage(entries);
        EXPECT_EQ(packet[6], first) << row;
        EXPECT_EQ(packet[7], second) << row;
    }
}

// nameBytes is the name padded with spaces to four characters. extensionByte is 0x80 plus the
// extension as a number: "99" is 0x63 and gives 0xE3. As only the number is stored, "07" and "7"
// give the same byte, and a missing extension counts as 0.
struct NameCase {
    std::string name, extension;
    std::string nameBytes;
    char extensionByte;
    std::string saveName;
};

class DirectoryNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DirectoryNameTest, NameAndExtensionBytes) {
    const auto& c = GetParam();
    WizardEntries entries = Device(kDevice16K, 0);
    entries.specifiedNameChecked = true;
    entries.fileName = c.name;
    entries.fileExtension = c.extension;
    EXPECT_EQ(DefaultSaveName(entries), c.saveName);
    const std::string packet = BuildDirectoryPage(entries);
    EXPECT_EQ(packet.substr(8, 4), c.nameBytes);
    EXPECT_EQ(packet[12], c.extensionByte);
    EXPECT_EQ(entries.fileExtension, c.extension); // an empty extension stays empty
}

INSTANTIATE_TEST_SUITE_P(Names, DirectoryNameTest,
                         ::testing::Values(NameCase{"AB", "7", Hex("41 42 20 20"), '\x87', "AB.7"},
                                           NameCase{"AB", "99", Hex("41 42 20 20"), '\xE3',
                                                    "AB.99"},
                                           // The name offered is the one the directory holds.
                                           NameCase{"AB", "07", Hex("41 42 20 20"), '\x87', "AB.7"},
                                           NameCase{"Zq9x", "", "Zq9x", '\x80', "Zq9x.0"}));

TEST(DirectoryPageTest, EmptySpecifiedNameBecomesTheDefault) {
    WizardEntries entries = Device(kDevice16K, 0);
    entries.specifiedNameChecked = true;
    entries.fileExtension = "5"; // no name: the directory holds IDNR.0 all the same
    EXPECT_EQ(DefaultSaveName(entries), "IDNR.0");
    const std::string packet = BuildDirectoryPage(entries);
    EXPECT_EQ(packet.substr(8, 5), Hex("49 44 4E 52 80"));
    // The defaults end up in the order itself, not just in the packet, so code that uses the
    // entries afterwards sees IDNR and 0 in place of what was typed.
    EXPECT_EQ(entries.fileName, "IDNR");
    EXPECT_EQ(entries.fileExtension, "0");
}

// Padding only lengthens: a text already over the width is neither cut nor reported, so keeping
// names to four characters is up to the caller.
TEST(DirectoryPageTest, PadWithSpaces) {
    std::string text = "AB";
    PadWithSpaces(text, 4);
    EXPECT_EQ(text, "AB  ");
    text = "ABCDE";
    PadWithSpaces(text, 4);
    EXPECT_EQ(text, "ABCDE");
}

// imageSize is handed to PageCodes as it is instead of being worked out from texts, which lets a
// case sit exactly on a page boundary.
struct PageCodeCase {
    std::string name;
    int size1024;
    bool writeProtect;
    std::string_view textType;
    int imageSize;
    std::array<std::string, 4> codes;
};

class PageCodeTest : public ::testing::TestWithParam<PageCodeCase> {};

// Each code is two characters, padded with a space. In the directory layout P0 is the directory
// page, and write protection turns its Y into P. The letter of the text type, C or H, follows on
// P1 alone there, but on each used page in the raw layout. Pages beyond the image are N.
TEST_P(PageCodeTest, CodesOfTheFourPages) {
    const auto& c = GetParam();
    WizardEntries entries = Device(kDevice16K, c.size1024);
    entries.writeProtect = c.writeProtect;
    entries.textType = c.textType;
    const auto codes = PageCodes(entries, c.imageSize);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(codes[i], c.codes[i]) << "P" << i;
    }
}

// The raw cases sit on the steps in page count, where the size plus 3 passes a multiple of 32: 29
// gives 32 and one page, 30 gives 33 and two, 62 gives 65 and three, 94 gives 97 and four.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PageCodeTest,
    ::testing::Values(
        PageCodeCase{
            "directoryTwoPagesHex", 1, false, kTextTypeHexadecimal, 64, {"Y ", "PH", "P ", "N "}},
        PageCodeCase{"directoryProtectedThreePages",
                     2,
                     true,
                     kTextTypeCharacters,
                     96,
                     {"P ", "PC", "P ", "P "}},
        PageCodeCase{"directoryNoTextType", 0, false, "", 32, {"Y ", "P ", "N ", "N "}},
        PageCodeCase{"raw29", 3, false, kTextTypeCharacters, 29, {"PC", "N ", "N ", "N "}},
        PageCodeCase{"raw30", 3, false, kTextTypeCharacters, 30, {"PC", "PC", "N ", "N "}},
        PageCodeCase{"raw94Hex", 3, true, kTextTypeHexadecimal, 94, {"PH", "PH", "PH", "PH"}},
        PageCodeCase{"rawNoTextType", 3, false, "", 62, {"P ", "P ", "P ", "N "}}),
    [](const auto& info) { return info.param.name; });

// Data page 1 starts at byte 32, and a length byte and 4 lead bytes put the serial field at 37.
// With 23 text bytes before it the field starts at 60, the last data byte of that page. With 24 it
// moves to 65, past the link, the CRC and the next length byte.
TEST(SerialStartValueTest, AddressOfTheFirstSerialByte) {
    const std::pair<int, int> directory[] = {{0, 37},  {23, 60}, {24, 65},
                                             {51, 92}, {52, 97}, {80, 125}};
    for (const auto& [pre, address] : directory) {
        WizardEntries entries = Device(kDevice16K, 0);
        entries.charText1 = std::string(static_cast<std::size_t>(pre), 'x');
        // Built from a list of characters because the value starts with a zero byte, which would
        // end a C string at once.
        const std::string expected{'\0', static_cast<char>(address), '\r'};
        EXPECT_EQ(SerialStartValue(entries), expected) << pre;
    }
    WizardEntries raw = Device(kDevice16K, 3);
    // The raw packet starts at byte 0, so 1 length byte and 4 lead bytes put the serial field at
    // 5.
    EXPECT_EQ(SerialStartValue(raw), Hex("00 05 0D"));
    raw.hexText1 = "1234567"; // seven digits are four bytes
    EXPECT_EQ(SerialStartValue(raw), Hex("00 09 0D"));
}

// The style is split over two fields: BCD and ASCII both count in DEC and differ only in the
// coding.
TEST(RecordsTest, StyleCodes) {
    const std::tuple<std::string_view, std::string, std::string> cases[] = {
        {kStyleHexadecimal, "HEX", "BIN"},
        {kStyleDecimalBcd, "DEC", "BIN"},
        {kStyleDecimalAscii, "DEC", "ASC"},
        {"", "", ""}};
    for (const auto& [style, count, coding] : cases) {
        WizardEntries entries;
        entries.countStyle = style;
        EXPECT_EQ(CountStyleCode(entries), count) << style;
        EXPECT_EQ(SerialCodingCode(entries), coding) << style;
    }
}

// Each field ends with a carriage return, 0D. SESTA holds the address 37 as 00 25, LEN holds the
// count 3 as a binary byte, and START# holds ABCDEF with its lowest byte first.
TEST(RecordsTest, ExampleSettingsRecord) {
    WizardEntries entries = ExampleOrder();
    entries.serialStartNumber = "ABCDEF";
    entries.companyName = "Acme";
    entries.contact = "Jo";
    const std::string expected = std::string("DV:5E\rP0:Y \rP1:PC\rP2:N \rP3:N \r") +
                                 "SESTA:" + Hex("00 25 0D") + "LEN:" + Hex("03 0D") +
                                 "CNT:HEX\rCOD:BIN\r" + "START#:" + Hex("EF CD AB 0D") +
                                 "CN:Acme\rCT:Jo\r";
    EXPECT_EQ(BuildSettingsRecord(entries), expected);
}

// 13 is 0D, the same byte that ends a field. A reader that splits the record at carriage returns
// would lose its place here; LEN has to be read as one byte followed by its terminator. Searching
// up to CNT: proves that both bytes are there.
TEST(RecordsTest, ThirteenSerialBytesStoreACarriageReturn) {
    WizardEntries entries = ExampleOrder();
    entries.serialByteCount = "13";
    const std::string record = BuildSettingsRecord(entries);
    EXPECT_NE(record.find(std::string("LEN:") + Hex("0D 0D") + "CNT:"), std::string::npos);
}

// An empty entry still writes its tag and terminator, so the lines keep their places. Area code
// and number are joined by a space even when both are empty, which leaves "FX: ". The date is
// month, day and two-digit year.
TEST(RecordsTest, ContactRecordKeepsEmptyLines) {
    WizardEntries entries;
    entries.streetAddress = "1 Main St";
    entries.city = "Springfield";
    entries.zip = "12345";
    entries.country = "USA";
    entries.phoneAreaCode = "(555)";
    entries.phoneNumber = "123-4567";
    const StampTime time{2003, 6, 15, 14, 5, 9};
    EXPECT_EQ(BuildContactRecord(entries, time),
              "AD:1 Main St\rMS:\rCI:Springfield\rST:\rZI:12345\rCO:USA\rPH:(555) 123-4567\r"
              "FX: \rDC:061503 14:05:09 4.00\r");
    EXPECT_EQ(DateVersionStamp({2026, 12, 1, 0, 0, 0}), "120126 00:00:00 4.00");
}

// A street of 600 characters exceeds what the record may hold, and the builder throws rather than
// cutting the text.
TEST(RecordsTest, OverlongRecordIsARangeError) {
    WizardEntries entries;
    entries.streetAddress = std::string(600, 'x');
    EXPECT_THROW(BuildContactRecord(entries, {}), RangeError);
}

} // namespace
