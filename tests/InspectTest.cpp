// The inspector's verdicts on small fixtures, and orders built by the core
// inspected back to the same order.

#include "FixtureOrders.h"
#include "Inspection.h"
#include "Packet.h"
#include "ProjectFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace kelmark;
using namespace kelmark::inspect;

namespace {

// The name given here is the one the tests expect in the report's "file" and at the start of the
// summary.
Report InspectBytes(const std::string& bytes) {
    return Inspect(InputInMemory("test.0", bytes));
}

// Works on its own copy, so the caller's bytes stay as they were. The offset must lie inside them.
std::string WithByte(std::string bytes, std::size_t offset, char value) {
    bytes[offset] = value;
    return bytes;
}

// The directory fixture with the company name's second letter changed.
std::string CompanyNameChanged() {
    const std::string file = ReadFixture("directory_16k.0");
    // "CN:" takes three bytes and the A is the fourth, so + 4 is the c: "Acme" becomes "AXme". No
    // length changes, which leaves the CRC as the one thing that no longer fits.
    return WithByte(file, file.find("CN:Acme") + 4, 'X');
}

// The directory fixture with its page count set to pages and the directory
// packet's CRC made right again, so that only the missing page is wrong.
std::string PromisingPages(int pages) {
    std::string file = ReadFixture("directory_16k.0");
    // The directory packet is a length byte at 0, 15 data bytes from 1 to 15 and two CRC bytes.
    // Index 13 of the data is therefore offset 14 of the file.
    std::string data = file.substr(1, 15);
    data[13] = static_cast<char>(pages); // the page count, offset 14 of the file
    // The seed is the number of the 32-byte page the packet starts at, here 0. The rebuilt packet
    // has the same 18 bytes as the old one, so nothing behind it moves.
    const std::string packet = BuildPacket(data, 0);
    file.replace(0, packet.size(), packet);
    return file;
}

// The raw fixture with its serial byte count set to 255 and the info
// packet's CRC made right again: every packet is sound, but the serial field
// would run past what the window reads.
std::string UnopenableButWhole() {
    std::string file = ReadFixture("raw_64k.0");
    // The cast is needed where char is signed: a length above 127 would turn negative and become a
    // huge size. Reading one byte relies on the fixture's info text being at most 254 bytes long.
    const std::size_t length = static_cast<unsigned char>(file[128]);
    std::string data = file.substr(129, length);
    // The byte after "LEN:" is the count itself, stored as a binary value and not as digits.
    data[data.find("LEN:") + 4] = '\xFF';
    // Offset 128 is page 4 (128 / 32), hence the seed. With another seed the CRC would be wrong
    // and the case would end at the CRC check instead of at the opening.
    const std::string packet = BuildPacket(data, 4);
    file.replace(128, packet.size(), packet);
    return file;
}

// One file content and what the inspector must say of it. The reasonPart need only occur somewhere
// in the reason, so the rest of the wording may change.
struct VerdictCase {
    const char* name;
    std::string bytes;
    const char* verdict;
    const char* reasonPart;
};

class VerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictTest, GivesTheVerdictAndSaysWhy) {
    const VerdictCase& c = GetParam();
    const Report report = InspectBytes(c.bytes);
    EXPECT_EQ(report["verdict"], c.verdict);
    EXPECT_NE(report["reason"].get<std::string>().find(c.reasonPart), std::string::npos)
        << report["reason"];
    // Every report parses back as JSON and names the file.
    EXPECT_EQ(Report::parse(report.dump())["file"], "test.0");
}

// The cases go from sound files through single faults to files that are no project file. Offset 37
// lies in data page 1, which covers 32 to 63. Cutting at 200 leaves the start of the info packet
// at 128 but not its end. A promise of 2 pages fits the layout but the page is absent, while 5
// cannot fit: between 32 and 128 there is room for three pages. The 300 letters reach past offsets
// 129 and 130, so "DV" is looked for and not found there, whereas the empty file has no such
// offsets.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, VerdictTest,
    ::testing::Values(
        VerdictCase{"DirectoryFile", ReadFixture("directory_16k.0"), kOk, "CRC is right"},
        VerdictCase{"RawFile", ReadFixture("raw_64k.0"), kOk, "CRC is right"},
        VerdictCase{"InfoByteChanged", CompanyNameChanged(), kDamaged,
                    "the info packet at offset 128: its CRC is"},
        VerdictCase{"DataPageByteChanged", WithByte(ReadFixture("directory_16k.0"), 37, 1),
                    kDamaged, "the packet of data page 1 at offset 32: its CRC is"},
        VerdictCase{"RawDataByteChanged", WithByte(ReadFixture("raw_64k.0"), 5, 'h'), kDamaged,
                    "the data packet at offset 0: its CRC is"},
        VerdictCase{"CutShort", ReadFixture("directory_16k.0").substr(0, 200), kDamaged,
                    "the info packet at offset 128: the file ends inside it"},
        VerdictCase{"PageLengthTooLong", WithByte(ReadFixture("directory_16k.0"), 32, 40), kDamaged,
                    "its length of 40 bytes does not fit its 32 bytes"},
        VerdictCase{"PromisedPageMissing", PromisingPages(2), kDamaged,
                    "data page 2, which the directory promises, is missing"},
        VerdictCase{"TooManyPagesPromised", PromisingPages(5), kDamaged,
                    "the directory promises 5 data pages"},
        VerdictCase{"UnopenableButWhole", UnopenableButWhole(), kDamaged,
                    "the wizard cannot open it: Range check error"},
        VerdictCase{"Empty", "", kNotAProjectFile, "no \"DV\""},
        VerdictCase{"Text", std::string(300, 'x'), kNotAProjectFile, "no \"DV\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InspectTest, DamagedFileStillReportsItsPacketsAndOrder) {
    const Report report = InspectBytes(CompanyNameChanged());
    // Stops the test here if the count is wrong, since indexing a constant JSON array past its end
    // is undefined. The three are the directory, one data page and the info packet.
    ASSERT_EQ(report["packets"].size(), 3U);
    EXPECT_TRUE(report["packets"][0]["ok"]);
    const Report& info = report["packets"][2];
    EXPECT_EQ(info["role"], "info");
    EXPECT_FALSE(info["ok"]);
    EXPECT_NE(info["stored_crc"], info["computed_crc"]);
    // The order is still decoded from a packet whose CRC is wrong, so the changed letter shows.
    // The check code is withheld and comes out as null.
    EXPECT_EQ(report["order"]["company_name"], "AXme Devices");
    EXPECT_TRUE(report["check_code"].is_null());
}

TEST(InspectTest, CheckCodeOfAnOkFileIgnoresItsDateStamp) {
    EXPECT_EQ(InspectBytes(ReadFixture("raw_64k.0"))["check_code"], "WZC8-FWE3");
    WizardEntries order = RawFixtureOrder();
    // The same order under another time gives a file with other bytes in its date stamp, yet the
    // code must equal that of the fixture.
    const Report later = InspectBytes(BuildProjectFile(order, StampTime{2030, 1, 1, 0, 0, 0}));
    EXPECT_EQ(later["check_code"], "WZC8-FWE3");
}

TEST(InspectTest, FileWithoutAnyPacketSaysSoForEach) {
    // "DV" where the window looks, and nothing else of a project file.
    std::string bytes(300, '\0');
    // The info packet starts at 128, so its text starts at 129 after one length byte, or at 130
    // after two. The zero at 128 gives a length of 0, so "DV" gets the file past the first test
    // but no packet is sound.
    bytes.replace(129, 2, "DV");
    const Report report = InspectBytes(bytes);
    EXPECT_EQ(report["verdict"], kDamaged);
    EXPECT_EQ(report["layout"], "raw");
    EXPECT_FALSE(report["packets"][0]["ok"]);
}

TEST(InspectTest, UnreadableInputsAreReportedWithoutWaiting) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("inspect-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string fifo = (dir / "fifo").string();
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so an
    // input reader that waits would hang the test. The assertion matters because without the FIFO
    // its path would just be a second missing file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A directory handed straight to ReadInputFile is unreadable; the command instead takes it as
    // the files inside it.
    for (const std::string& path : {(dir / "missing").string(), dir.string(), fifo}) {
        const Report report = Inspect(ReadInputFile(path));
        EXPECT_EQ(report["verdict"], kUnreadable) << path;
        EXPECT_EQ(report["file"], path);
    }
    std::filesystem::remove_all(dir);
}

TEST(InspectTest, TextsComeOutAsUtf8) {
    WizardEntries order = RawFixtureOrder();
    order.charText1 = "Caf\xE9 \x80"; // Windows-1252: e acute, euro sign
    const Report report = InspectBytes(BuildProjectFile(order, kRawFixtureTime));
    // E9 becomes C3 A9, as it would from Latin-1 too. The 80 tells the two apart: in Windows-1252
    // it is the euro sign, E2 82 AC in UTF-8, and in Latin-1 a control character.
    EXPECT_EQ(report["order"]["text"]["text1"], "Caf\xC3\xA9 \xE2\x82\xAC");
}

TEST(InspectTest, TextSummaryNamesVerdictDeviceAndCompany) {
    const std::string summary = TextSummary(InspectBytes(ReadFixture("directory_16k.0")));
    EXPECT_NE(summary.find("test.0: ok"), std::string::npos) << summary;
    EXPECT_NE(summary.find("16K-bits Kelmark (KM-16A/KM-16B) (code 5E)"), std::string::npos);
    EXPECT_NE(summary.find("Acme Devices"), std::string::npos);
    EXPECT_NE(summary.find("3 bytes, Hexadecimal, starting at ABCDEF"), std::string::npos);
    // Computed independently from the fixture's bytes (tests/CheckCodeTest.cpp).
    EXPECT_NE(summary.find("  Check code: K0KF-ZFP5\n"), std::string::npos) << summary;
    const std::string bad = TextSummary(InspectBytes("nothing"));
    // Seven bytes end long before offset 129, so this also covers a file too short to look into.
    // The whole summary is then one line, with no order part.
    EXPECT_EQ(bad, "test.0: not-a-project-file (no \"DV\" at offset 129 or 130)\n");
}

// Orders built by the core come back as they were entered; the file size is
// the one the pages written call for.
struct RoundTripCase {
    // An order and the two things its file must show that are not entries: the file size in words
    // and the layout.
    const char* name;
    WizardEntries order;
    const char* fileSizeText;
    const char* layout;
};

class InspectRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(InspectRoundTripTest, GivesBackTheOrder) {
    const RoundTripCase& c = GetParam();
    WizardEntries e = c.order;
    // A leap day and one-digit hours, minutes and seconds, so that the date stamp expected below
    // also proves the padding with zeros.
    const Report report = InspectBytes(BuildProjectFile(e, StampTime{2024, 2, 29, 7, 8, 9}));
    // The fields below are worth reading only in a sound file, so a wrong verdict ends the test
    // and prints its reason.
    ASSERT_EQ(report["verdict"], kOk) << report["reason"];
    EXPECT_EQ(report["layout"], c.layout);
    EXPECT_EQ(report["device"]["row"], e.deviceText);
    EXPECT_EQ(report["file_size"]["text"], c.fileSizeText);
    const Report& o = report["order"];
    EXPECT_EQ(o["company_name"], e.companyName);
    EXPECT_EQ(o["contact"], e.contact);
    EXPECT_EQ(o["street_address"], e.streetAddress);
    EXPECT_EQ(o["mail_stop"], e.mailStop);
    EXPECT_EQ(o["city"], e.city);
    EXPECT_EQ(o["state"], e.state);
    EXPECT_EQ(o["zip"], e.zip);
    EXPECT_EQ(o["country"], e.country);
    EXPECT_EQ(o["phone"]["area_code"], e.phoneAreaCode);
    EXPECT_EQ(o["phone"]["number"], e.phoneNumber);
    EXPECT_EQ(o["fax"]["area_code"], e.faxAreaCode);
    EXPECT_EQ(o["fax"]["number"], e.faxNumber);
    // The entry is text and the report holds a number, so the entry is converted before comparing.
    EXPECT_EQ(o["serial"]["byte_count"], std::stoi(e.serialByteCount));
    EXPECT_EQ(o["serial"]["counting_style"], e.countStyle);
    EXPECT_EQ(o["serial"]["start_number"], e.serialStartNumber);
    EXPECT_EQ(o["text"]["type"], e.textType);
    // A file holds texts of one type, so the expected pair is picked by the order's text type and
    // the other pair is not looked at.
    const bool hex = e.textType == kTextTypeHexadecimal;
    const std::string text1 = hex ? e.hexText1 : e.charText1;
    const std::string text2 = hex ? e.hexText2 : e.charText2;
    // An absent text is reported as null and not as an empty string.
    EXPECT_EQ(o["text"]["text1"], text1.empty() ? Report(nullptr) : Report(text1));
    EXPECT_EQ(o["text"]["text2"], text2.empty() ? Report(nullptr) : Report(text2));
    EXPECT_EQ(o["date_stamp"], "2024-02-29T07:08:09");
    EXPECT_EQ(o["version"], "4.00");
    if (std::string(c.layout) == "directory") {
        const Report& d = report["directory"];
        EXPECT_EQ(d["write_protected"], e.writeProtect);
        // Without a name of its own the order is stored under the default one, IDNR.0. A raw file
        // has no directory and so no name to compare.
        EXPECT_EQ(d["name"].get<std::string>() + "." + d["extension"].get<std::string>(),
                  e.specifiedNameChecked ? e.fileName + "." + e.fileExtension : "IDNR.0");
    }
}

// The sizes in words follow from the pages. Each data page carries 28 bytes of data text, and 4
// bytes come off the whole: 28 - 4 = 24 for one page, 56 - 4 = 52 for two and 84 - 4 = 80 for
// three. A raw file holds 125 bytes, which leaves 121.
INSTANTIATE_TEST_SUITE_P(
    Orders, InspectRoundTripTest,
    ::testing::Values(
        RoundTripCase{"DirectoryFixture", DirectoryFixtureOrder(), "Up to 24 bytes", "directory"},
        RoundTripCase{"RawFixture", RawFixtureOrder(), "Up to 121 bytes (no file name)", "raw"},
        RoundTripCase{"NamedProtectedTwoPagesHex",
                      Varied(DirectoryFixtureOrder(),
                             [](WizardEntries& e) {
                                 e.deviceText = kDevice64K;
                                 // The data text is 34 bytes, more than the 28 of one page, so the
                                 // second size is both chosen and needed. With a shorter text the
                                 // report would name the first size, as it goes by the pages
                                 // written.
                                 e.fileSize1024Index = 1;
                                 e.defaultNameChecked = false;
                                 e.specifiedNameChecked = true;
                                 e.fileName = "AB";
                                 e.fileExtension = "7";
                                 e.writeProtect = true;
                                 e.serialByteCount = "4";
                                 // Eight digits for four bytes. The leading zeros belong to the
                                 // hexadecimal number and must come back.
                                 e.serialStartNumber = "00ABCDEF";
                                 e.textType = kTextTypeHexadecimal;
                                 // 4 + 24 + 4 + 2 bytes of data text: two pages
                                 e.hexText1 = "0102030405060708090A0B0C0D0E0F101112131415161718";
                                 e.hexText2 = "FFEE";
                             }),
                      "25 to 52 bytes", "directory"},
        RoundTripCase{"ThreePagesBcdCharacters",
                      Varied(DirectoryFixtureOrder(),
                             [](WizardEntries& e) {
                                 // The 63 bytes of data text lie between the 56 of two pages and
                                 // the 84 of three.
                                 e.fileSize1024Index = 2;
                                 e.serialByteCount = "8";
                                 e.countStyle = kStyleDecimalBcd;
                                 // Fourteen BCD digits fill seven bytes of the eight. The number
                                 // must come back without zeros added for the eighth.
                                 e.serialStartNumber = "12345678901234";
                                 // 4 + 40 + 8 + 11 bytes of data text: three pages
                                 e.charText1 = "First text: " + std::string(28, 'f');
                                 e.charText2 = "Second text";
                                 // Brackets and blanks in the phone entries are kept as typed.
                                 e.faxAreaCode = "(312)";
                                 e.faxNumber = "555 0199";
                             }),
                      "53 to 80 bytes", "directory"},
        RoundTripCase{"SwitchDeviceRawOnlySecondText",
                      Varied(RawFixtureOrder(),
                             [](WizardEntries& e) {
                                 e.deviceText = kDeviceSwitch;
                                 // With the first text empty, the second must still be reported as
                                 // text2 and not move up.
                                 e.charText1.clear();
                                 e.serialByteCount = "2";
                                 e.countStyle = kStyleHexadecimal;
                                 e.serialStartNumber = "0042";
                             }),
                      "Up to 121 bytes (no file name)", "raw"},
        RoundTripCase{"EightKDeviceAsciiNoTexts",
                      Varied(DirectoryFixtureOrder(),
                             [](WizardEntries& e) {
                                 e.deviceText = kDevice8K;
                                 // Decimal (ASCII) takes one byte for each digit, so five digits
                                 // fill the five bytes exactly.
                                 e.serialByteCount = "5";
                                 e.countStyle = kStyleDecimalAscii;
                                 e.serialStartNumber = "98765";
                             }),
                      "Up to 24 bytes", "directory"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
