#include "SaveCheck.h"
#include "FixtureOrders.h"
#include "ProjectFile.h"

#include <gtest/gtest.h>

using namespace kelmark;

namespace {

const std::string kReserved = ", which project files reserve for their own entries.";

std::optional<std::string> ProblemOf(WizardEntries entries) {
    const ByteString file = BuildProjectFile(entries, kRawFixtureTime);
    return ReadBackProblem(file, entries);
}

TEST(SaveCheckTest, OrdersWithoutKeysReadBack) {
    EXPECT_EQ(ProblemOf(DirectoryFixtureOrder()), std::nullopt);
    EXPECT_EQ(ProblemOf(RawFixtureOrder()), std::nullopt);
    WizardEntries hex = RawFixtureOrder();
    hex.textType = kTextTypeHexadecimal;
    hex.charText1.clear();
    hex.charText2.clear();
    hex.hexText1 = "0102A";
    hex.hexText2 = "FF";
    EXPECT_EQ(ProblemOf(hex), std::nullopt);
}

// Every key of the file, in either text, is refused with the field's name.
class KeyInTextTest : public ::testing::TestWithParam<const char*> {};

TEST_P(KeyInTextTest, NamesTheTextAndTheKey) {
    const std::string key = GetParam();
    WizardEntries first = RawFixtureOrder();
    first.charText1 = "a" + key + "b";
    EXPECT_EQ(ProblemOf(first),
              "Text 1 contains \"" + key + "\"" + kReserved + " Please change Text 1.");
    WizardEntries second = RawFixtureOrder();
    second.charText2 = key;
    EXPECT_EQ(ProblemOf(second),
              "Text 2 contains \"" + key + "\"" + kReserved + " Please change Text 2.");
}

INSTANTIATE_TEST_SUITE_P(EveryKey, KeyInTextTest,
                         ::testing::Values("DV:", "P0:", "P1:", "P2:", "P3:", "SESTA:", "LEN:",
                                           "CNT:", "COD:", "START#:", "CN:", "CT:", "AD:", "MS:",
                                           "CI:", "ST:", "ZI:", "CO:", "PH:", "FX:"),
                         [](const auto& info) {
                             std::string name;
                             for (char c : std::string(info.param)) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) {
                                     name += c;
                                 }
                             }
                             return name;
                         });

// The order that used to save and then fail to open with a range error.
TEST(SaveCheckTest, StartKeyInTheFirstTextOfASmallDirectoryFile) {
    WizardEntries e;
    e.deviceText = kDevice1024;
    e.fileSize1024Index = 0;
    e.defaultNameChecked = true;
    e.serialByteCount = "2";
    e.countStyle = kStyleDecimalAscii;
    e.serialStartNumber = "7";
    e.textType = kTextTypeCharacters;
    e.charText1 = "START#:";
    EXPECT_EQ(ProblemOf(e), "Text 1 contains \"START#:\"" + kReserved + " Please change Text 1.");
    for (const char* word : {"TEST:1", "DISCO:"}) {
        e.charText1 = word;
        const auto problem = ProblemOf(e);
        ASSERT_TRUE(problem.has_value()) << word;
        EXPECT_EQ(problem->rfind("Text 1 contains \"", 0), 0u) << *problem;
    }
}

TEST(SaveCheckTest, KeysFromHexDigitsAndAcrossTheSerialField) {
    WizardEntries hex = RawFixtureOrder();
    hex.textType = kTextTypeHexadecimal;
    hex.charText1.clear();
    hex.charText2.clear();
    hex.hexText1 = "53543A"; // the bytes of "ST:"
    EXPECT_EQ(ProblemOf(hex), "Text 1 contains \"ST:\"" + kReserved + " Please change Text 1.");

    // "S" ends Text 1, the one serial byte is 0x54 ("T"), ":" starts Text 2.
    WizardEntries across = RawFixtureOrder();
    across.serialByteCount = "1";
    across.countStyle = kStyleHexadecimal;
    across.serialStartNumber = "54";
    across.charText1 = "S";
    across.charText2 = ":";
    EXPECT_EQ(ProblemOf(across),
              "Text 1, the serialization field and Text 2 together form \"ST:\"" + kReserved +
                  " Please change Text 1 or Text 2.");

    WizardEntries serial = RawFixtureOrder();
    serial.serialByteCount = "3";
    serial.countStyle = kStyleHexadecimal;
    serial.serialStartNumber = "3A5453"; // stored least significant byte first: "ST:"
    serial.charText1 = "x";
    serial.charText2 = "y";
    EXPECT_EQ(ProblemOf(serial), "The serialization starting number is stored as bytes that read "
                                 "\"ST:\"" +
                                     kReserved + " Please change the starting number.");
}

// The page codes and the start number are searched for in the whole file,
// values included: an address field that holds one of their keys would be
// read as it (a company name with "P0:" made the file fail to open).
TEST(SaveCheckTest, AddressFieldHoldingAPageOrStartKeyIsRefused) {
    const std::pair<std::string, std::string> cases[] = {
        {"P0:", "Company Name"}, {"P3:", "City"}, {"START#:", "Street Address"}};
    for (const auto& [key, field] : cases) {
        WizardEntries e = DirectoryFixtureOrder();
        if (field == "Company Name") {
            e.companyName = "Ab" + key;
        } else if (field == "City") {
            e.city = key + "x";
        } else {
            e.streetAddress = key + "12";
        }
        EXPECT_EQ(ProblemOf(e), field + " contains \"" + key + "\"" + kReserved +
                                    " Please change " + field + ".");
    }
    // A key that no reader searches values for stays harmless there.
    WizardEntries harmless = DirectoryFixtureOrder();
    harmless.companyName = "CN: CO: ST:";
    EXPECT_EQ(ProblemOf(harmless), std::nullopt);
}

TEST(SaveCheckTest, SerialFieldLongerThanItsCountIsRefused) {
    WizardEntries e = DirectoryFixtureOrder();
    e.serialByteCount = "0";
    e.countStyle = kStyleDecimalAscii;
    e.serialStartNumber = "0";
    e.charText1 = "ABCDEFGHIJKLMNOPQRSTUVWX";
    const auto problem = ProblemOf(e);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("Number of Bytes for Serialization"), std::string::npos);
}

} // namespace
