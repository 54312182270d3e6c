#include "ProjectFile.h"
#include "FixtureOrders.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

using namespace kelmark;

namespace {

TEST(ProjectFileTest, DirectoryLayoutMatchesTheReferenceFile) {
    WizardEntries entries = DirectoryFixtureOrder();
    const std::string expected = ReadFixture("directory_16k.kmp");
    ASSERT_EQ(expected.size(), 352u);
    EXPECT_EQ(BuildProjectFile(entries, kDirectoryFixtureTime), expected);
}

TEST(ProjectFileTest, RawLayoutMatchesTheReferenceFile) {
    WizardEntries entries = RawFixtureOrder();
    const std::string expected = ReadFixture("raw_64k.kmp");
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
