#include "ProjectFile.h"
#include "FixtureOrders.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

using namespace kelmark;

namespace {

TEST(ProjectFileTest, DirectoryLayoutMatchesTheReferenceFile) {
    WizardEntries entries = DirectoryFixtureOrder();
    const std::string expected = ReadFixture("directory_16k.0");
    ASSERT_EQ(expected.size(), 352u);
    EXPECT_EQ(BuildProjectFile(entries, kDirectoryFixtureTime), expected);
}

TEST(ProjectFileTest, RawLayoutMatchesTheReferenceFile) {
    WizardEntries entries = RawFixtureOrder();
    const std::string expected = ReadFixture("raw_64k.0");
    ASSERT_EQ(expected.size(), 352u);
    const std::string file = BuildProjectFile(entries, kRawFixtureTime);
    EXPECT_EQ(file, expected);
    EXPECT_NE(static_cast<unsigned char>(file[1]), 0xAA);
}

// The info packet's length decides the file length: 128 + r rounded up to 32.
TEST(ProjectFileTest, LengthIsTheInfoPacketRoundedUpToPages) {
    WizardEntries entries = DirectoryFixtureOrder();
    const std::string base = BuildProjectFile(entries, kDirectoryFixtureTime);
    const std::size_t r = static_cast<unsigned char>(base[128]) + 3u;
    for (std::size_t extra = 0; extra <= 40; ++extra) {
        WizardEntries grown = entries;
        grown.companyName += std::string(extra, 'x');
        const std::string file = BuildProjectFile(grown, kDirectoryFixtureTime);
        const std::size_t packet = r + extra;
        EXPECT_EQ(file.size(), (128 + packet + 31) / 32 * 32) << extra;
        EXPECT_EQ(file.substr(128 + packet), std::string(file.size() - 128 - packet, '\xFF'));
    }
}

TEST(ProjectFileTest, InfoTextOver254BytesUsesTwoLengthBytes) {
    WizardEntries entries = RawFixtureOrder();
    entries.companyName = std::string(40, 'C');
    entries.contact = std::string(40, 'T');
    entries.streetAddress = std::string(40, 'A');
    entries.city = std::string(30, 'I');
    entries.country = std::string(20, 'O');
    const std::string file = BuildProjectFile(entries, kRawFixtureTime);
    EXPECT_EQ(static_cast<unsigned char>(file[128]), 0xFF);
    EXPECT_EQ(file.substr(130, 3), "DV:");
    EXPECT_LT(file.size(), 600u);
}

TEST(ProjectFileTest, EntriesBeyondTheLayoutAreRefused) {
    WizardEntries directory = DirectoryFixtureOrder();
    directory.fileSize1024Index = 2;
    directory.charText1 = std::string(77, 'x'); // 4 + 77 + 3 = 84: fits
    EXPECT_NO_THROW(BuildProjectFile(directory, {}));
    directory.charText1 += 'x';
    try {
        BuildProjectFile(directory, {});
        ADD_FAILURE() << "an 85-byte data text was stored";
    } catch (const EntriesTooLargeError& error) {
        EXPECT_STREQ(error.what(), "The entries do not fit the chosen file size.");
    }

    WizardEntries raw = RawFixtureOrder();
    raw.charText1 = std::string(125 - 4 - 6 - 6, 'x'); // exactly 125 bytes
    const std::string file = BuildProjectFile(raw, {});
    EXPECT_EQ(static_cast<unsigned char>(file[0]), 125);
    raw.charText1 += 'x';
    EXPECT_THROW(BuildProjectFile(raw, {}), EntriesTooLargeError);
}

TEST(ProjectFileTest, DirectoryPagesAreFilledFromTheDataText) {
    WizardEntries entries = DirectoryFixtureOrder();
    entries.fileSize1024Index = 2;
    entries.charText1 = std::string(60, 'a');
    const std::string file = BuildProjectFile(entries, {});
    EXPECT_EQ(static_cast<unsigned char>(file[14]), 3); // page count
    EXPECT_EQ(file[32], 29);
    EXPECT_EQ(file[32 + 29], 2); // continuation bytes follow the 28-byte chunks
    EXPECT_EQ(file[64], 29);
    EXPECT_EQ(file[64 + 29], 3);
    EXPECT_EQ(file[96], 67 - 56 + 1);
}

} // namespace

namespace {

// The directory's page count is the number of data pages the file holds,
// also when the serial field is longer than its count (a count of 0 or 1
// still writes the one byte of the default start number; a start number
// kept from another style keeps all its characters).
struct PageCountCase {
    const char* name;
    const char* count;
    std::string_view style;
    const char* start;
    const char* text1;
    int pages; // data text bytes / 28, rounded up, worked out by hand
};

void PrintTo(const PageCountCase& c, std::ostream* out) {
    *out << c.name;
}

class PageCountTest : public ::testing::TestWithParam<PageCountCase> {};

TEST_P(PageCountTest, DirectoryPromisesEveryPageWritten) {
    const PageCountCase& c = GetParam();
    WizardEntries entries = DirectoryFixtureOrder();
    entries.serialByteCount = c.count;
    entries.countStyle = c.style;
    entries.serialStartNumber = c.start;
    entries.charText1 = c.text1;
    const ByteString file = BuildProjectFile(entries, kDirectoryFixtureTime);
    EXPECT_EQ(static_cast<unsigned char>(file[14]), c.pages);
    for (int page = 1; page <= 3; ++page) {
        const bool written = static_cast<unsigned char>(file[32 * page]) != 0xFF;
        EXPECT_EQ(written, page <= c.pages) << "page " << page;
    }
    // The page codes of the settings say the same.
    const ByteString p2 = std::string("P2:") + (c.pages >= 2 ? "P" : "N");
    EXPECT_NE(file.find(p2, 128), ByteString::npos);
}

INSTANTIATE_TEST_SUITE_P(Orders, PageCountTest,
                         ::testing::Values(
                             // 4 + 24 + 1 = 29 bytes: two pages, where the count alone gives one.
                             PageCountCase{"countZeroWithText", "0", kStyleDecimalAscii, "0",
                                           "ABCDEFGHIJKLMNOPQRSTUVWX", 2},
                             // 4 + 23 + 1 = 28 bytes: one full page.
                             PageCountCase{"countZeroOnePage", "0", kStyleDecimalAscii, "0",
                                           "ABCDEFGHIJKLMNOPQRSTUVW", 1},
                             // Eight digits kept from the hexadecimal style under Decimal (ASCII)
                             // with a count of 4: 4 + 17 + 8 = 29 bytes, where the count gives 25.
                             PageCountCase{"startLongerThanItsCount", "4", kStyleDecimalAscii,
                                           "12345678", "0123456789ABCDEFG", 2},
                             // The usual case, unchanged: 4 + 40 + 4 = 48 bytes.
                             PageCountCase{"usualOrder", "4", kStyleDecimalAscii, "1234",
                                           "0123456789012345678901234567890123456789", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
