// The entries of an opened file are the entries it was saved from, where
// the file holds them.

#include "OrderEntries.h"
#include "FixtureOrders.h"
#include "ProjectFile.h"

#include <gtest/gtest.h>

using namespace kelmark;

namespace {

// Takes a file's bytes the whole way back: read into a stored order, then turned into entries that
// can be compared with those it was built from.
WizardEntries EntriesOfFile(const std::string& file) {
    const ReadBuffer buffer(file);
    return EntriesOfStoredOrder(ReadStoredOrder(buffer, static_cast<int>(file.size())));
}

TEST(OrderEntriesTest, TheFixtureFilesGiveBackTheirOrders) {
    // Whole entries are compared, so a difference in any field the comparison covers fails the
    // test.
    EXPECT_EQ(EntriesOfFile(ReadFixture("directory_16k.0")), DirectoryFixtureOrder());
    EXPECT_EQ(EntriesOfFile(ReadFixture("raw_64k.0")), RawFixtureOrder());
}

TEST(OrderEntriesTest, NamesTextsAndProtectionComeBackAsTheWindowShowsThem) {
    WizardEntries e = Varied(DirectoryFixtureOrder(), [](WizardEntries& v) {
        v.defaultNameChecked = false;
        v.specifiedNameChecked = true;
        v.fileName = "AB";
        v.fileExtension = "07";
        v.writeProtect = true;
        // The second size is asked for, but the data text (4 + 2 + 3 + 2 = 11 bytes) fits one
        // page. The file records the pages written, so the choice is lost and index 0 comes back.
        v.fileSize1024Index = 1;
        v.countStyle = kStyleDecimalBcd;
        v.serialStartNumber = "0012";
        v.textType = kTextTypeHexadecimal;
        // Three digits do not fill whole bytes, so a zero is put in front, and the letters come
        // back in upper case.
        v.hexText1 = "abc";
        v.hexText2 = "00FF";
    });
    WizardEntries saved = e;
    const WizardEntries opened = EntriesOfFile(BuildProjectFile(saved, kDirectoryFixtureTime));
    EXPECT_EQ(opened.fileName, "AB");
    EXPECT_EQ(opened.fileExtension, "7");
    EXPECT_TRUE(opened.specifiedNameChecked && !opened.defaultNameChecked);
    EXPECT_TRUE(opened.writeProtect);
    EXPECT_EQ(opened.fileSize1024Index, 0); // one data page: the first size
    EXPECT_EQ(opened.serialStartNumber, "12");
    EXPECT_EQ(opened.countStyle, kStyleDecimalBcd);
    EXPECT_EQ(opened.textType, kTextTypeHexadecimal);
    EXPECT_EQ(opened.hexText1, "0ABC");
    EXPECT_EQ(opened.hexText2, "00FF");
    EXPECT_TRUE(opened.charText1.empty() && opened.charText2.empty());
}

} // namespace
