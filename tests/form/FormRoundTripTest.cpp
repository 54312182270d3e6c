// An order opened and saved unchanged gives the same bytes, date stamp
// included when it is the same moment: every kept file and a few hundred
// orders a person could enter, opened in the form and saved again.
#include "FormTestSupport.h"

#include "DataText.h"
#include "FixtureOrders.h"
#include "ProjectFile.h"
#include "ProjectReader.h"
#include "SaveCheck.h"
#include "StoredOrder.h"

#include <filesystem>
#include <random>

using namespace form_test;
using kelmark::ByteString;
using kelmark::StampTime;
using kelmark::WizardEntries;

namespace {

int BytesRead(const std::string& file) {
    return static_cast<int>(std::min<std::size_t>(file.size(), kelmark::kMaxBytesRead));
}

// The file Save writes, stamped with time, after opening file in a fresh
// form and changing nothing.
std::string SavedAfterOpening(const std::string& file, const StampTime& time) {
    WizardForm form;
    const Outcome opened = form.Open(file, BytesRead(file));
    EXPECT_TRUE(opened.accepted);
    EXPECT_TRUE(opened.messages.empty());
    const kelmark::form::SaveBuild save = form.BuildSave(time);
    EXPECT_TRUE(save.outcome.messages.empty());
    EXPECT_EQ(form.Entries(), form.EntriesAsSaved()); // Save showed its defaults
    return save.file;
}

TEST(FormRoundTrip, EveryKeptFileSavesUnchangedToItsOwnBytes) {
    int files = 0;
    for (const auto& item : std::filesystem::directory_iterator(KELMARK_TEST_DATA)) {
        const std::string name = item.path().filename().string();
        const std::string file = ReadFixture(name);
        if (!kelmark::LooksLikeProjectFile(kelmark::ReadBuffer(file))) {
            continue; // the script that wrote them
        }
        ++files;
        const auto stamp = kelmark::DateStampText(file);
        ASSERT_TRUE(stamp) << name;
        const auto parsed = kelmark::ParseDateStamp(*stamp);
        ASSERT_TRUE(parsed) << name;
        EXPECT_EQ(SavedAfterOpening(file, parsed->time), file) << name;
    }
    EXPECT_GE(files, 2);
}

// ---- What the image keeps and the settings record does not ----

using kelmark::form::Control;

struct ReopenCase {
    const char* name;
    std::function<void(WizardEntries&)> change;   // of the raw fixture's order
    std::function<void(const WizardForm&)> shown; // the opened form
    std::string piece;                            // bytes the file holds, saved twice
};
void PrintTo(const ReopenCase& c, std::ostream* os) {
    *os << c.name;
}

WizardEntries NoTexts(WizardEntries e) {
    e.charText1.clear();
    e.charText2.clear();
    return e;
}

void AsciiStart(WizardEntries& e, const char* count, const char* start) {
    e.serialByteCount = count;
    e.countStyle = kelmark::kStyleDecimalAscii;
    e.serialStartNumber = start;
}

std::function<void(const WizardForm&)> Shows(Control field, const std::string& text) {
    return [=](const WizardForm& form) { EXPECT_EQ(form.State(field).text, text); };
}

std::function<void(const WizardForm&)> TypeShown(int row) {
    return [=](const WizardForm& form) {
        EXPECT_EQ(form.State(Control::TextType).selected, row);
        for (Control text : {Control::Text1Characters, Control::Text2Characters, Control::Text1Hex,
                             Control::Text2Hex}) {
            EXPECT_FALSE(form.State(text).enabled) << kelmark::form::NameOf(text);
        }
    };
}

class FormReopen : public testing::TestWithParam<ReopenCase> {};
TEST_P(FormReopen, ShowsWhatTheImageHoldsAndSavesItAgain) {
    const ReopenCase& c = GetParam();
    WizardEntries entries = Varied(RawFixtureOrder(), c.change);
    const std::string file = kelmark::BuildProjectFile(entries, kRawFixtureTime);
    ASSERT_NE(file.find(c.piece), std::string::npos);
    WizardForm form;
    form.Open(file, BytesRead(file));
    c.shown(form);
    EXPECT_EQ(SavedAfterOpening(file, kRawFixtureTime), file);
}
INSTANTIATE_TEST_SUITE_P(
    Form, FormReopen,
    testing::Values(
        // Raw layout: text 1, the four digits as typed, text 2.
        ReopenCase{"AsciiStartWithLeadingZeros",
                   [](WizardEntries& e) { AsciiStart(e, "4", "0007"); },
                   Shows(Control::StartNumber, "0007"), "Hello0007World!"},
        ReopenCase{"AsciiStartOfZerosOnly", [](WizardEntries& e) { AsciiStart(e, "4", "0000"); },
                   Shows(Control::StartNumber, "0000"), "Hello0000World!"},
        ReopenCase{"AsciiStartWithoutZeros", [](WizardEntries& e) { AsciiStart(e, "4", "7"); },
                   Shows(Control::StartNumber, "7"), "Hello   7World!"},
        // Directory layout, text 1 of 20 bytes: the field starts at 57, the
        // first four digits fill page 1 before its continuation byte 02.
        ReopenCase{"AsciiStartAcrossTheFirstPageEnd",
                   [](WizardEntries& e) {
                       AsciiStart(e, "6", "000123");
                       e.fileSize1024Index = 1;
                       e.defaultNameChecked = true;
                       e.charText1 = "abcdefghijklmnopqrst";
                   },
                   Shows(Control::StartNumber, "000123"), "qrst0001\x02"},
        ReopenCase{"HexadecimalChosenTextLeftEmpty",
                   [](WizardEntries& e) {
                       e = NoTexts(e);
                       e.textType = kelmark::kTextTypeHexadecimal;
                   },
                   TypeShown(1), "P0:PH\rP1:N \r"},
        ReopenCase{"CharactersChosenTextLeftEmpty", [](WizardEntries& e) { e = NoTexts(e); },
                   TypeShown(0), "P0:PC\rP1:N \r"},
        ReopenCase{"NoTypeChosen",
                   [](WizardEntries& e) {
                       e = NoTexts(e);
                       e.textType.clear();
                   },
                   TypeShown(-1), "P0:P \rP1:N \r"},
        ReopenCase{"DirectoryLayoutHexadecimalTextLeftEmpty",
                   [](WizardEntries& e) {
                       e = NoTexts(e);
                       e.fileSize1024Index = 0;
                       e.defaultNameChecked = true;
                       e.textType = kelmark::kTextTypeHexadecimal;
                   },
                   TypeShown(1), "P0:Y \rP1:PH\r"}),
    CaseName<ReopenCase>);

// ---- Orders a person could enter ----

class OrderMaker {
public:
    explicit OrderMaker(unsigned seed) : random_(seed) {}

    WizardEntries Next() {
        WizardEntries e;
        e.companyName = Text(40, kAddress);
        e.contact = Text(40, kAddress);
        e.streetAddress = Text(40, kAddress);
        e.mailStop = Text(10, kAddress);
        e.city = Text(30, kAddress);
        e.state = Text(10, kAddress);
        e.zip = Text(10, kAddress);
        e.country = Text(20, kAddress);
        e.phoneAreaCode = Text(10, kPhone);
        e.phoneNumber = Text(10, kPhone);
        e.faxAreaCode = Text(10, kPhone);
        e.faxNumber = Text(10, kPhone);
        // Every device, the extended list's after its access code.
        const std::string_view devices[] = {kelmark::kDevice1024, kelmark::kDevice8K,
                                            kelmark::kDevice16K, kelmark::kDevice64K,
                                            kelmark::kDeviceSwitch};
        e.deviceText = ByteString(devices[Below(5)]);
        e.fileSize1024Index = Below(4);
        const bool raw = e.fileSize1024Index == kelmark::kRawSize1024Index;
        if (!raw) {
            e.specifiedNameChecked = Below(2) == 0;
            e.defaultNameChecked = !e.specifiedNameChecked;
            if (e.specifiedNameChecked) {
                e.fileName = Text(4, kName);
                e.fileExtension = Text(2, kDigits);
            }
            e.writeProtect = Below(2) == 0;
        }
        const int count = 2 + Below(23);
        e.serialByteCount = std::to_string(count);
        const std::string_view styles[] = {kelmark::kStyleHexadecimal, kelmark::kStyleDecimalBcd,
                                           kelmark::kStyleDecimalAscii};
        e.countStyle = ByteString(styles[Below(3)]);
        const int startDigits = kelmark::StartNumberDigits(e.countStyle, count);
        // Leading zeros as often as not; an empty start number takes Save's.
        e.serialStartNumber = e.countStyle == kelmark::kStyleHexadecimal ? Text(startDigits, kHex)
                              : Below(2) == 0 ? std::string(Below(startDigits + 1), '0')
                                              : "";
        e.serialStartNumber +=
            Text(startDigits - static_cast<int>(e.serialStartNumber.size()), kDigits);

        const int type = Below(3); // none, characters, hexadecimal
        e.textType = type == 1   ? ByteString(kelmark::kTextTypeCharacters)
                     : type == 2 ? ByteString(kelmark::kTextTypeHexadecimal)
                                 : ByteString();
        // The text choice; with a type chosen a text may still be left empty.
        const int choice = type == 0 ? 0 : Below(4);
        const int room = kelmark::MaxFileBytes(e) - count;
        if (type == 1) {
            if (kelmark::HasText1(choice)) {
                e.charText1 = Text(room, kCharacters);
            }
            if (kelmark::HasText2(choice)) {
                e.charText2 = Text(room - static_cast<int>(e.charText1.size()), kCharacters);
            }
        } else if (type == 2) {
            // Digits, not bytes: an odd count takes a whole byte.
            if (kelmark::HasText1(choice)) {
                e.hexText1 = Text(2 * room - 1, kHex);
            }
            if (kelmark::HasText2(choice)) {
                e.hexText2 = Text(2 * (room - (static_cast<int>(e.hexText1.size()) + 1) / 2), kHex);
            }
        }
        return kelmark::WithSaveDefaults(e, ByteString(kelmark::kDevice16K), true);
    }

private:
    static constexpr std::string_view kAddress = "Abcz 09.,-/#&'()";
    static constexpr std::string_view kPhone = "0123456789()+-";
    static constexpr std::string_view kName = "AZaz09IDNR";
    static constexpr std::string_view kDigits = "0123456789";
    static constexpr std::string_view kHex = "0123456789ABCDEFabcdef";
    // Text typed as characters: letters, digits, punctuation, spaces and
    // characters of the upper half (bytes E9 and 80).
    static constexpr std::string_view kCharacters = "Az09 !?.,;-_=+*/\"'\xE9\x80";

    int Below(int bound) {
        return bound <= 0 ? 0 : std::uniform_int_distribution<int>(0, bound - 1)(random_);
    }
    // Up to most characters of set, often none.
    ByteString Text(int most, std::string_view set) {
        ByteString text(static_cast<std::size_t>(Below(most + 1)), ' ');
        for (char& c : text) {
            c = set[static_cast<std::size_t>(Below(static_cast<int>(set.size())))];
        }
        return text;
    }

    std::mt19937 random_;
};

TEST(FormRoundTrip, OrdersAPersonEntersSaveUnchangedAfterOpening) {
    constexpr StampTime kTime{2026, 3, 9, 17, 45, 2};
    OrderMaker maker(20260309);
    int saved = 0;
    int changed = 0;
    for (int i = 0; i < 600; ++i) {
        WizardEntries entries = maker.Next();
        ASSERT_GE(kelmark::FreeTextRoom(entries), 0) << i; // the file holds what was typed
        const std::string file = kelmark::BuildProjectFile(entries, kTime);
        if (kelmark::ReadBackProblem(file, entries)) {
            continue; // Save refuses it (a text that spells a key): nothing is written
        }
        ++saved;
        if (SavedAfterOpening(file, kTime) != file && ++changed <= 3) {
            ADD_FAILURE() << "order " << i << " saves to other bytes: start "
                          << entries.serialStartNumber << " (" << entries.countStyle
                          << "), text type '" << entries.textType << "', texts '"
                          << entries.charText1 << entries.hexText1 << "' and '" << entries.charText2
                          << entries.hexText2 << "', "
                          << (entries.fileSize1024Index == 3 ? "raw" : "directory") << " layout";
        }
    }
    EXPECT_EQ(changed, 0);
    EXPECT_GE(saved, 550);
}

} // namespace
