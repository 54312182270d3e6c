// The order's check code. Expected codes were computed once by an
// independent Python script from the fixture files (hashlib.sha256 of the
// image and the settings lines DV..START#, the first five bytes in
// base64.b32encode translated to Crockford's alphabet).

#include "CheckCode.h"
#include "FixtureOrders.h"
#include "ProjectFile.h"

#include <gtest/gtest.h>

using namespace kelmark;

namespace {

// Starts from the stored files, so it checks the reading of the settings lines and the hashing
// without involving the code that builds a file.
TEST(CheckCodeTest, FixtureFilesGiveTheIndependentlyComputedCodes) {
    EXPECT_EQ(FileCheckCode(ReadFixture("directory_16k.0")), "K0KF-ZFP5");
    EXPECT_EQ(FileCheckCode(ReadFixture("raw_64k.0")), "WZC8-FWE3");
}

// Expects the same two codes as the test on the stored files, which ties the path from entries to
// the path from file bytes.
TEST(CheckCodeTest, EntriesGiveTheCodeOfTheFileSaveWrites) {
    EXPECT_EQ(EntriesCheckCode(DirectoryFixtureOrder()), "K0KF-ZFP5");
    EXPECT_EQ(EntriesCheckCode(RawFixtureOrder()), "WZC8-FWE3");
}

TEST(CheckCodeTest, CodeIsTwoGroupsOfFourWithoutLookAlikes) {
    for (const std::string& code :
         {EntriesCheckCode(DirectoryFixtureOrder()), EntriesCheckCode(RawFixtureOrder())}) {
        // An assertion rather than an expectation, because the fixed positions up to 8 are indexed
        // below: four characters, a hyphen, four characters.
        ASSERT_EQ(code.size(), 9u);
        EXPECT_EQ(code[4], '-');
        // Position 4 is left out, since it holds the hyphen, which is not part of the alphabet.
        for (std::size_t i : {0, 1, 2, 3, 5, 6, 7, 8}) {
            EXPECT_EQ(code.find_first_of("ILOU"), std::string::npos) << code;
            EXPECT_NE(kCrockfordAlphabet.find(code[i]), std::string_view::npos) << code;
        }
    }
}

// Company, contact, address, phone and fax entries and the time stamp must stay outside the hashed
// part, so an order that is saved again later keeps its code.
TEST(CheckCodeTest, SavedTwiceAtOtherMomentsWithOtherAddressesTheCodeStays) {
    WizardEntries first = DirectoryFixtureOrder();
    WizardEntries second = Varied(first, [](WizardEntries& e) {
        e.companyName = "Other Company";
        e.contact = "Someone Else";
        e.streetAddress = "2 Side Road";
        e.mailStop = "M1";
        e.city = "Chicago";
        e.state = "";
        e.zip = "60601";
        e.country = "US";
        e.phoneAreaCode = "(312)";
        e.phoneNumber = "555-0199";
        e.faxAreaCode = "(312)";
        e.faxNumber = "555-0198";
    });
    const ByteString a = BuildProjectFile(first, kDirectoryFixtureTime);
    const ByteString b = BuildProjectFile(second, StampTime{2027, 1, 2, 3, 4, 5});
    // Makes sure that the variations really reach the file; with identical files the comparison of
    // codes would prove nothing.
    ASSERT_NE(a, b);
    EXPECT_EQ(FileCheckCode(a), FileCheckCode(b));
    // Two files without any code would also compare equal, so the value itself is pinned as well.
    EXPECT_EQ(FileCheckCode(a), "K0KF-ZFP5");
}

// One row of the table below. Both members are plain function pointers, so a change has to be a
// lambda without captures, and base is a function that supplies the unchanged order; what labels a
// failure and becomes the test's name.
struct OneFieldChange {
    const char* what;
    WizardEntries (*base)();
    void (*change)(WizardEntries&);
};

class CheckCodeChangeTest : public testing::TestWithParam<OneFieldChange> {};

// Compares the order with a copy in which just the row's change was made. A new entry that takes
// part in the code needs a row of its own below.
TEST_P(CheckCodeChangeTest, AnyFieldTheMakerBuildsFromChangesTheCode) {
    const OneFieldChange& c = GetParam();
    const WizardEntries changed = Varied(c.base(), c.change);
    EXPECT_NE(EntriesCheckCode(changed), EntriesCheckCode(c.base())) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    OneField, CheckCodeChangeTest,
    testing::Values(
        OneFieldChange{"device", DirectoryFixtureOrder,
                       [](WizardEntries& e) { e.deviceText = kDevice8K; }},
        OneFieldChange{"device, same layout bits", DirectoryFixtureOrder,
                       [](WizardEntries& e) { e.deviceText = kDeviceSwitch; }},
        OneFieldChange{"layout", DirectoryFixtureOrder,
                       [](WizardEntries& e) { e.fileSize1024Index = 3; }},
        OneFieldChange{"file name", DirectoryFixtureOrder,
                       [](WizardEntries& e) {
                           e.defaultNameChecked = false;
                           e.specifiedNameChecked = true;
                           e.fileName = "ABCD";
                           e.fileExtension = "0";
                       }},
        OneFieldChange{"file extension", DirectoryFixtureOrder,
                       [](WizardEntries& e) {
                           e.defaultNameChecked = false;
                           e.specifiedNameChecked = true;
                           e.fileName = "IDNR";
                           e.fileExtension = "1";
                       }},
        OneFieldChange{"write protection", DirectoryFixtureOrder,
                       [](WizardEntries& e) { e.writeProtect = true; }},
        OneFieldChange{"serial byte count", DirectoryFixtureOrder,
                       [](WizardEntries& e) { e.serialByteCount = "4"; }},
        OneFieldChange{"counting style", DirectoryFixtureOrder,
                       [](WizardEntries& e) {
                           // The start number is replaced along with the style, by one that has
                           // decimal digits only.
                           e.countStyle = kStyleDecimalBcd;
                           e.serialStartNumber = "123456";
                       }},
        OneFieldChange{"ASCII or BCD", RawFixtureOrder,
                       [](WizardEntries& e) { e.countStyle = kStyleDecimalBcd; }},
        OneFieldChange{"start number", DirectoryFixtureOrder,
                       [](WizardEntries& e) { e.serialStartNumber = "ABCDF0"; }},
        OneFieldChange{"start number's last digit", RawFixtureOrder,
                       [](WizardEntries& e) { e.serialStartNumber = "1235"; }},
        OneFieldChange{"text 1", RawFixtureOrder, [](WizardEntries& e) { e.charText1 = "Hellp"; }},
        OneFieldChange{"text 2", RawFixtureOrder, [](WizardEntries& e) { e.charText2 = "World?"; }},
        OneFieldChange{"text type, same bytes", RawFixtureOrder,
                       [](WizardEntries& e) {
                           // The texts are given as hexadecimal digits for the same bytes, and the
                           // code must still differ, so the text type counts in itself and not
                           // just through the bytes it yields.
                           e.textType = kTextTypeHexadecimal;
                           e.hexText1 = "48656C6C6F";
                           e.hexText2 = "576F726C6421";
                       }},
        OneFieldChange{"text type with no texts", DirectoryFixtureOrder,
                       [](WizardEntries& e) { e.textType = kTextTypeHexadecimal; }}),
    [](const testing::TestParamInfo<OneFieldChange>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them
        // unique. "device, same layout bits" becomes device__same_layout_bits, so two labels must
        // differ in more than their punctuation.
        std::string name;
        for (const char* p = info.param.what; *p; ++p) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char may hold.
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

// The size group's items of the directory layout only bound what may be
// typed: the file holds no trace of them, so neither does the code.
TEST(CheckCodeTest, DirectorySizeChoiceThatChangesNoByteKeepsTheCode) {
    // Index 2 leaves the code as it was, whereas index 3, in the "layout" row above, has to change
    // it.
    const WizardEntries larger =
        Varied(DirectoryFixtureOrder(), [](WizardEntries& e) { e.fileSize1024Index = 2; });
    EXPECT_EQ(EntriesCheckCode(larger), "K0KF-ZFP5");
}

TEST(CheckCodeTest, FileWithoutTheSettingsLinesHasNoCode) {
    const std::string good = ReadFixture("directory_16k.0");
    // Keeps offsets 0 to 128 and so ends just before the settings lines, whose "DV:" starts at
    // offset 129.
    EXPECT_FALSE(FileCheckCode(good.substr(0, 129)).has_value());
    std::string noDevice = good;
    noDevice[129] = 'X'; // "XV:" instead of "DV:"
    EXPECT_FALSE(FileCheckCode(noDevice).has_value());
    // START# claims more bytes than the line holds before its end.
    const std::size_t len = good.find("LEN:") + 4;
    std::string longer = good;
    // Writes the raw value 5, not the digit '5', into the byte right after "LEN:", which is read
    // as a binary count.
    longer[len] = 5;
    EXPECT_FALSE(FileCheckCode(longer).has_value());
}

} // namespace
