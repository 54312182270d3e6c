// The whole order: page checks and page changes, the access codes, reset,
// Open, Save's entries and defaults.
#include "FormTestSupport.h"

#include "DataText.h"
#include "FixtureOrders.h"
#include "OrderEntries.h"
#include "Packet.h"
#include "ProjectFile.h"
#include "ProjectReader.h"

using namespace form_test;
using namespace std::string_literals;
using kelmark::form::AccessCodeAnswer;
using kelmark::form::AccessCodeCheck;
using kelmark::form::Message;
using kelmark::form::MessageKind;

namespace {

// Drives a WizardForm through an order as a view would, and checks the Outcome each call returns
// (accepted, messages, focus, changed controls) against the State the form then reports. Tables of
// cases cover leaving a page, the inputs a page still misses and the access code dialog; single
// tests cover Reset, Open and the entries for Save. The Open tests feed in fixtures or files built
// by RawFile, and compare the result with expected values or with a fresh form. Each test builds
// its own forms, so no form state passes from case to case.
const Message kNotFilled{MessageKind::Message,
                         "You have not filled out all required fields for this page."};

// The same text goes into six of the eight required address fields. The two phone fields get
// digits instead, because their filter drops letters and spaces: passing a space or an x on would
// leave them empty and the page incomplete.
void FillAddress(WizardForm& f, const std::string& text) {
    for (Control c : {Control::CompanyName, Control::Contact, Control::StreetAddress, Control::City,
                      Control::Zip, Control::Country}) {
        Type(f, c, text);
    }
    Type(f, Control::PhoneAreaCode, "1");
    Type(f, Control::PhoneNumber, "2");
}

// A request to leave one page for another, after an optional step on the first. Where allowed is
// false, the request is either refused with a message or does nothing; the test tells the two
// apart by the page numbers.
struct PageCase {
    const char* name;
    std::function<void(WizardForm&)> before; // on the page about to be left
    // Counted from 0. from has to be a real page, 0 to 5, while to may also be -1 or 6, for Back
    // on the first page and Next on the last.
    int from, to;
    bool allowed;
    Control focus; // where a refusal leads
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of PageCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}
class PageChanges : public testing::TestWithParam<PageCase> {};
TEST_P(PageChanges, AreRefusedWhileThePageShownMissesAnEntry) {
    const PageCase& c = GetParam();
    WizardForm form;
    // Spaces count as an entry, so they are enough to leave the address page. The form then goes
    // to Save, which misses nothing itself, and from there to the case's start page without the
    // pages between being filled in.
    FillAddress(form, " ");
    form.ChooseItem(Control::Device, 0);
    ASSERT_TRUE(form.RequestPage(5).accepted);
    // Asking for the page already shown is not accepted, so a case that starts on Save would stop
    // here without the second condition.
    ASSERT_TRUE(form.RequestPage(c.from).accepted || c.from == 5);
    if (c.before) {
        c.before(form);
    }
    const Outcome outcome = form.RequestPage(c.to);
    EXPECT_EQ(outcome.accepted, c.allowed);
    EXPECT_EQ(form.PageShown(), c.allowed ? c.to : c.from);
    EXPECT_EQ(Names(outcome.changed), c.allowed ? Names({Control::Pages}) : Names({}));
    // Only a request for another existing page can be refused with a message. For 5 to 6, 0 to -1
    // or 3 to 3 this is false, and the checks below then expect neither a message nor a focus.
    const bool refused = !c.allowed && c.to != c.from && c.to >= 0 && c.to < 6;
    EXPECT_EQ(outcome.messages,
              refused ? std::vector<Message>{kNotFilled} : std::vector<Message>{});
    EXPECT_EQ(outcome.focus, refused ? c.focus : Control::None);
}
INSTANTIATE_TEST_SUITE_P(
    Form, PageChanges,
    testing::Values(
        PageCase{"AddressWithoutPhoneNumber",
                 [](WizardForm& f) { f.EditText(Control::PhoneNumber, ""); }, 0, 1, false,
                 Control::PhoneNumber},
        PageCase{"AddressOfSpacesIsFilled", nullptr, 0, 1, true, Control::None},
        PageCase{"AddressLeadsStraightToSave", nullptr, 0, 5, true, Control::None},
        PageCase{"BackIsRefusedLikeNext", nullptr, 2, 1, false, Control::FileSizeLargeDevice},
        PageCase{"SizeWithoutNameButtonIsNotEnough",
                 [](WizardForm& f) { f.ChooseItem(Control::FileSizeLargeDevice, 1); }, 2, 3, false,
                 Control::DefaultFileName},
        PageCase{"SizeWithDefaultName",
                 [](WizardForm& f) {
                     f.ChooseItem(Control::FileSizeLargeDevice, 1);
                     f.Check(Control::DefaultFileName, true);
                 },
                 2, 3, true, Control::None},
        PageCase{"NameWithoutSize", [](WizardForm& f) { f.Check(Control::DefaultFileName, true); },
                 2, 3, false, Control::FileSizeLargeDevice},
        PageCase{"SizeWithoutFileNameAloneIsEnough",
                 [](WizardForm& f) { f.ChooseItem(Control::FileSizeLargeDevice, 3); }, 2, 3, true,
                 Control::None},
        PageCase{"SpecifiedNameMayBeEmpty",
                 [](WizardForm& f) {
                     // The page asks only that one of the name buttons is chosen: FileName is
                     // still empty here, and page 3 can be reached all the same.
                     f.ChooseItem(Control::FileSizeLargeDevice, 1);
                     f.Check(Control::OwnFileName, true);
                 },
                 2, 3, true, Control::None},
        PageCase{"CountStyleAloneCompletesTheSerialPage",
                 [](WizardForm& f) { f.ChooseItem(Control::CountingStyle, 2); }, 3, 4, true,
                 Control::None},
        PageCase{"SerialPageNeedsAStyle", nullptr, 3, 4, false, Control::CountingStyle},
        PageCase{"TextPageNeedsAChoice", nullptr, 4, 5, false, Control::TextSections},
        PageCase{"OmitCompletesTheTextPage",
                 [](WizardForm& f) { f.ChooseItem(Control::TextSections, 0); }, 4, 5, true,
                 Control::None},
        PageCase{"SaveReachesEveryPage", nullptr, 5, 2, true, Control::None},
        PageCase{"NextOnSaveDoesNothing", nullptr, 5, 6, false, Control::None},
        PageCase{"BackOnAddressDoesNothing", nullptr, 0, -1, false, Control::None},
        PageCase{"ThePageShownAgainDoesNothing", nullptr, 3, 3, false, Control::None}),
    CaseName<PageCase>);

// Every missing input of a page, for a view that lists them all at once: in
// the page's order, the first where a refused page change leads.
struct MissingCase {
    const char* name;
    std::function<void(WizardForm&)> before;
    int page;
    // The order matters: the vectors are compared element by element, and the first entry is also
    // the expected focus. Empty means the page is complete.
    std::vector<Control> missing;
};
void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.name;
}
class MissingInputs : public testing::TestWithParam<MissingCase> {};
TEST_P(MissingInputs, AreNamedInThePagesOrderAndTheFirstIsWhereARefusalLeads) {
    const MissingCase& c = GetParam();
    WizardForm form;
    if (c.before) {
        c.before(form);
    }
    EXPECT_EQ(form.MissingInputs(c.page), c.missing);
    EXPECT_EQ(form.PageComplete(c.page), c.missing.empty());
    EXPECT_EQ(form.FirstMissingInput(c.page), c.missing.empty() ? Control::None : c.missing[0]);
    // A new form shows page 0 and no case here moves it, so a real page change is tried for the
    // address cases only. The bound keeps the request below from asking for a page after Save.
    if (form.PageShown() == c.page && c.page < 5) {
        const Outcome refused = form.RequestPage(c.page + 1);
        EXPECT_EQ(refused.accepted, c.missing.empty());
        EXPECT_EQ(refused.focus, c.missing.empty() ? Control::None : c.missing[0]);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Form, MissingInputs,
    testing::Values(
        MissingCase{"EmptyAddressMissesItsEightRequiredFields",
                    nullptr,
                    0,
                    {Control::CompanyName, Control::Contact, Control::StreetAddress, Control::City,
                     Control::Zip, Control::Country, Control::PhoneAreaCode, Control::PhoneNumber}},
        MissingCase{"OptionalAddressFieldsAreNeverMissing",
                    [](WizardForm& f) {
                        // Eight fields are filled and two emptied again, so exactly those two are
                        // missing. Inputs that FillAddress never touches must not turn up in the
                        // list.
                        FillAddress(f, "x");
                        f.EditText(Control::Contact, "");
                        f.EditText(Control::Zip, "");
                    },
                    0,
                    {Control::Contact, Control::Zip}},
        MissingCase{"FilledAddress", [](WizardForm& f) { FillAddress(f, "x"); }, 0, {}},
        MissingCase{"DeviceNotChosen", nullptr, 1, {Control::Device}},
        MissingCase{"DeviceChosen", [](WizardForm& f) { f.ChooseItem(Control::Device, 1); }, 1, {}},
        MissingCase{"NoSizeNamesTheSizeOnly", nullptr, 2, {Control::FileSizeLargeDevice}},
        MissingCase{"SizeWithoutNameChoice",
                    [](WizardForm& f) { f.ChooseItem(Control::FileSizeLargeDevice, 1); },
                    2,
                    {Control::DefaultFileName}},
        MissingCase{"SizeWithoutFileNameNeedsNoName",
                    [](WizardForm& f) { f.ChooseItem(Control::FileSizeLargeDevice, 3); },
                    2,
                    {}},
        MissingCase{"SerialPageWithoutStyle", nullptr, 3, {Control::CountingStyle}},
        MissingCase{"TextPageWithoutChoice", nullptr, 4, {Control::TextSections}},
        MissingCase{"SavePageMissesNothing", nullptr, 5, {}}),
    CaseName<MissingCase>);

// ---- Access codes ----

class ScriptedCodes : public AccessCodeCheck {
public:
    // The comparison is exact, down to case and trailing spaces. A code that matches nothing
    // returns the answer as constructed, with no list granted and no reason, and the form reports
    // an invalid password.
    AccessCodeAnswer Check(std::string_view typed) const override {
        AccessCodeAnswer answer;
        if (typed == "mirzol") {
            answer.granted = {kelmark::DeviceList::A};
        } else if (typed == "tavern") {
            answer.granted = {kelmark::DeviceList::B};
        } else if (typed == "backwaters") {
            answer.granted = {kelmark::DeviceList::C};
        } else if (typed == "unreadable") {
            answer.readable = false;
            answer.reason = "The codes cannot be read.";
        }
        return answer;
    }
};

struct CodeCase {
    const char* typed;
    std::size_t rows; // 0: the list is left as it was
    MessageKind kind;
    const char* message;
};
void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << c.typed;
}
class AccessCodes : public testing::TestWithParam<CodeCase> {};
TEST_P(AccessCodes, InstallTheirListWithoutRepeatingTheCode) {
    // Declared before the form so that it is destroyed after it: the form is given its address and
    // needs it when the code is confirmed.
    const ScriptedCodes codes;
    WizardForm form(&codes);
    form.ChooseItem(Control::Device, 1);
    form.OpenAccessCodeDialog();
    EXPECT_TRUE(form.State(Control::AccessCodeDialog).shown);
    Type(form, Control::AccessCode, GetParam().typed);
    const Outcome outcome = form.ConfirmAccessCode();
    EXPECT_EQ(outcome.messages, (std::vector<Message>{{GetParam().kind, GetParam().message}}));
    // A wrong code leaves the dialog for another try.
    const bool wrong = GetParam().rows == 0 && std::string(GetParam().typed) != "unreadable";
    EXPECT_EQ(form.State(Control::AccessCodeDialog).shown, wrong);
    EXPECT_EQ(outcome.focus, wrong ? Control::AccessCode : Control::None);
    EXPECT_EQ(form.State(Control::AccessCode).text, GetParam().typed); // kept for the next time
    const auto& devices = form.State(Control::Device);
    EXPECT_EQ(devices.items.size(), GetParam().rows == 0 ? 3u : GetParam().rows);
    // The device chosen stays chosen: every list offers it.
    EXPECT_EQ(form.Entries().deviceText, "16K-bits Kelmark (KM-16A/KM-16B)");
    // A granted code closes the dialog and replaces the list, a wrong one changes nothing, and
    // unreadable codes only close the dialog. The AccessCode field is in none of these lists,
    // because its text stays as typed.
    EXPECT_EQ(Names(outcome.changed), GetParam().rows > 0
                                          ? Names({Control::AccessCodeDialog, Control::Device})
                                      : wrong ? Names({})
                                              : Names({Control::AccessCodeDialog}));
}
INSTANTIATE_TEST_SUITE_P(
    Form, AccessCodes,
    testing::Values(
        CodeCase{"mirzol", 4, MessageKind::Information,
                 "Password has been verified and changes have taken affect."},
        CodeCase{"tavern", 4, MessageKind::Information,
                 "Password has been verified and changes have taken affect."},
        CodeCase{"backwaters", 5, MessageKind::Information,
                 "Password has been verified and changes have taken affect."},
        CodeCase{"Mirzol", 0, MessageKind::Message, "Password is not a valid password."},
        CodeCase{"mirzol ", 0, MessageKind::Message, "Password is not a valid password."},
        CodeCase{"unreadable", 0, MessageKind::Message, "The codes cannot be read."}));

TEST(FormAccessCodes, CancelClearsTheTypedCode) {
    WizardForm form;
    form.OpenAccessCodeDialog();
    Type(form, Control::AccessCode, "secret");
    const Outcome outcome = form.CancelAccessCode();
    // ConfirmAccessCode keeps the typed text, but cancelling empties it, so the field is reported
    // as changed along with the dialog.
    EXPECT_EQ(form.State(Control::AccessCode).text, "");
    EXPECT_FALSE(form.State(Control::AccessCodeDialog).shown);
    EXPECT_EQ(Names(outcome.changed), Names({Control::AccessCode, Control::AccessCodeDialog}));
    // The code belongs to the dialog and not to the order, so typing it must not mark the order as
    // modified.
    EXPECT_FALSE(form.Modified());
}

// ---- Reset, Open, Save ----

TEST(FormReset, ClearsValuesButLeavesEnabledStates) {
    WizardForm form;
    const ScriptedCodes codes;
    FillAddress(form, "x");
    form.ChooseItem(Control::FileSizeLargeDevice, 3); // disables the name buttons
    // Two steps take the count from 4 to 6, so the 4 expected after Reset cannot be a value that
    // was merely left alone.
    form.StepCount(+1);
    form.StepCount(+1);
    form.InstallDeviceList(kelmark::DeviceList::C);
    form.Reset();
    EXPECT_EQ(form.State(Control::CompanyName).text, "");
    EXPECT_EQ(form.State(Control::Device).items.size(), 3u);
    EXPECT_EQ(form.State(Control::FileSizeLargeDevice).selected, -1);
    // Size 3 closed this button. Reset drops the size selection but does not open the button
    // again.
    EXPECT_FALSE(form.State(Control::DefaultFileName).enabled);
    EXPECT_EQ(form.State(Control::SerialByteCount).text, "4");
    EXPECT_EQ(form.State(Control::CountingStyle).items.size(), 3u);
    // Stepping has to start from the reset count. If the old 6 were still held behind the text,
    // this would show 7.
    form.StepCount(+1);
    EXPECT_EQ(form.State(Control::SerialByteCount).text, "5");
}

TEST(FormOpen, SomethingElseThanAProjectFileChangesNothing) {
    WizardForm form;
    Type(form, Control::CompanyName, "Mine");
    const Outcome outcome = form.Open(std::string(129, '\0') + "D\0V", 132);
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(outcome.messages,
              (std::vector<Message>{{MessageKind::Message, "This is not a valid Kelmark file."}}));
    EXPECT_TRUE(outcome.changed.empty());
    EXPECT_EQ(form.State(Control::CompanyName).text, "Mine");
}

TEST(FormOpen, TheFixturesOpenAsTheirOrders) {
    for (const auto& [name, order] : {std::pair{"directory_16k.0", DirectoryFixtureOrder()},
                                      std::pair{"raw_64k.0", RawFixtureOrder()}}) {
        const std::string bytes = ReadFixture(name);
        WizardForm form;
        // Text from before must give way to the file's, and Modified has to be false afterwards
        // although something was typed here.
        Type(form, Control::CompanyName, "Replaced");
        const Outcome outcome =
            form.Open(bytes, static_cast<int>(std::min<std::size_t>(bytes.size(), 600)));
        EXPECT_TRUE(outcome.accepted) << name;
        EXPECT_TRUE(outcome.messages.empty()) << name;
        EXPECT_FALSE(form.Modified());
        kelmark::WizardEntries expected = order;
        kelmark::WizardEntries entries = form.Entries();
        EXPECT_EQ(entries, expected) << name;
        // Unchanged, it saves to the same bytes.
        EXPECT_EQ(kelmark::BuildProjectFile(entries, std::string(name) == "raw_64k.0"
                                                         ? kRawFixtureTime
                                                         : kDirectoryFixtureTime),
                  bytes)
            << name;
    }
}

std::string RawFile(const std::string& info) {
    std::string image = kelmark::BuildPacket(std::string(6, '\0'), 0);
    // Padding to 128 bytes makes the info packet start at offset 128, as long as the first packet
    // is no longer than that.
    image.resize(128, '\xFF');
    return image + kelmark::BuildPacket(info, 4);
}

TEST(FormOpen, AnErrorLeavesEarlierStepsAndAnOpenStartNumber) {
    WizardForm form;
    // 65 start bytes are too many for a decimal style.
    const std::string file = RawFile("DV:6D\rCN:Kept\rLEN:\x41\rCNT:DEC\rCOD:ASC\rSTART#:"s +
                                     std::string(65, '1') + "\r");
    const Outcome outcome = form.Open(file, static_cast<int>(file.size()));
    EXPECT_EQ(outcome.messages, (std::vector<Message>{{MessageKind::Error, "Range check error"}}));
    EXPECT_EQ(form.State(Control::CompanyName).text, "Kept");
    EXPECT_EQ(form.State(Control::CountingStyle).selected, 2);
    EXPECT_TRUE(form.State(Control::StartNumber).enabled);
    // The program goes on: a person's choice still runs the text page.
    form.ChooseItem(Control::TextSections, 1);
    form.ChooseItem(Control::TextType, 0);
    EXPECT_TRUE(form.State(Control::Text1Characters).enabled);
}

// Open resets the pages for the file's order: what an earlier order left
// (a full file's text limits, a hex length) must not show in the next one.
TEST(FormOpen, AnOrderOpensTheSameWhateverWasOpenBefore) {
    const std::string directory = ReadFixture("directory_16k.0");
    const std::string raw = ReadFixture("raw_64k.0");
    // Both texts in hex digits, the first filling the room left.
    kelmark::WizardEntries fullOrder = Varied(RawFixtureOrder(), [](kelmark::WizardEntries& e) {
        e.textType = kelmark::kTextTypeHexadecimal;
        e.charText1.clear();
        e.charText2.clear();
        e.hexText2 = "C0DE";
        // Set last, because FreeTextRoom works from the entries as they stand: the texts must be
        // cleared and C0DE in place first. A byte takes two hex digits, so a room of 10 bytes
        // would need 20 digits.
        e.hexText1 = std::string(2 * static_cast<std::size_t>(kelmark::FreeTextRoom(e)), 'A');
    });
    ASSERT_EQ(kelmark::FreeTextRoom(fullOrder), 0);
    const std::string full = kelmark::BuildProjectFile(fullOrder, kRawFixtureTime);
    auto open = [](WizardForm& form, const std::string& file) {
        return form.Open(file, static_cast<int>(std::min<std::size_t>(file.size(), 600)));
    };
    for (const auto& [name, file] :
         {std::pair{"directory_16k.0", directory}, std::pair{"raw_64k.0", raw}}) {
        WizardForm fresh;
        open(fresh, file);
        WizardForm reused;
        open(reused, full);
        // Makes sure the full file did move the limit, so that the comparison below has something
        // left over to find.
        ASSERT_EQ(reused.State(Control::Text1Hex).limit,
                  static_cast<int>(fullOrder.hexText1.size()));
        open(reused, file);
        for (Control c : kelmark::form::AllControls()) {
            EXPECT_EQ(reused.State(c), fresh.State(c))
                << kelmark::form::NameOf(c) << " after the full file, then " << name;
        }
    }
}

TEST(FormOpen, TextFromAFileIsNotFiltered) {
    WizardForm form;
    // The x could not be typed, since the phone fields drop letters. Open stores it as it is and
    // splits the value at the space into area code and number.
    const std::string file = RawFile("DV:6D\rPH:x y\r"s);
    form.Open(file, static_cast<int>(file.size()));
    EXPECT_EQ(form.State(Control::PhoneAreaCode).text, "x");
    EXPECT_EQ(form.State(Control::PhoneNumber).text, "y");
}

TEST(FormSave, DefaultsAreShownAndTheWrittenNameToo) {
    WizardForm form;
    // The form is still empty, so the defaults have to supply the choices. Afterwards Entries and
    // EntriesAsSaved must agree: the view then shows what would be saved.
    const Outcome outcome = form.FillInSaveDefaults();
    EXPECT_EQ(form.State(Control::Device).selected, 1);
    EXPECT_EQ(form.State(Control::FileSizeLargeDevice).selected,
              form.EntriesAsSaved().fileSize1024Index);
    EXPECT_EQ(form.Entries(), form.EntriesAsSaved());
    EXPECT_EQ(form.State(Control::TextSections).selected, 0);
    EXPECT_FALSE(form.Modified()); // the program's choices, not the person's
    EXPECT_FALSE(outcome.changed.empty());

    form.Check(Control::OwnFileName, true);
    // Plays the part of the entries that were written to a file. An own name was asked for but
    // none typed, so they carry a name the form does not have yet.
    kelmark::WizardEntries written = form.Entries();
    written.fileName = "IDNR";
    written.fileExtension = "0";
    form.TakeWrittenEntries(written);
    EXPECT_EQ(form.State(Control::FileName).text, "IDNR");
    EXPECT_EQ(form.State(Control::FileExtension).text, "0");
}

} // namespace
