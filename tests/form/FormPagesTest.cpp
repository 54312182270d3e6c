// The device, layout and serial pages' rules, and the start state.
#include "FormTestSupport.h"

#include "FormText.h"

using namespace form_test;
using kelmark::form::Colour;

namespace {

// Checks how a WizardForm starts and how one choice on the device, layout and serial pages affects
// other controls: which open or close, which limits move, which text is cut, cleared or brought
// back. The rules run as tables of ActCase: a set-up step, an act that returns its Outcome, the
// controls expected to change and a look at the state afterwards. Further tests type or edit text
// and follow it through the field's filter and length limit. The last two ask where the keyboard
// starts on each page and which keys a field needs.
TEST(FormStart, ShowsANewOrder) {
    const WizardForm form;
    EXPECT_EQ(form.PageShown(), 0);
    EXPECT_EQ(form.State(Control::Pages).items.size(), 6u);
    EXPECT_EQ(form.State(Control::Pages).items[5], "Save (6)");
    EXPECT_EQ(form.State(Control::Device).items,
              (std::vector<std::string>{"1024-bits Kelmark (KM-1A/KM-1B)",
                                        "16K-bits Kelmark (KM-16A/KM-16B)",
                                        "64K-bits Kelmark (KM-64A/KM-64B)"}));
    EXPECT_EQ(form.State(Control::Device).selected, -1);
    EXPECT_EQ(form.State(Control::FileSizeLargeDevice).selected, -1);
    EXPECT_TRUE(form.State(Control::FileSizeLargeDevice).enabled);
    EXPECT_FALSE(form.State(Control::FileSizeSmallDevice).shown);
    EXPECT_FALSE(form.State(Control::FileSizeSmallDevice).enabled);
    EXPECT_FALSE(form.State(Control::DefaultFileName).checked ||
                 form.State(Control::OwnFileName).checked);
    EXPECT_EQ(form.State(Control::SerialByteCount).text, "4");
    EXPECT_EQ(form.State(Control::CountingStyle).selected, -1);
    EXPECT_FALSE(form.State(Control::StartNumber).enabled);
    EXPECT_EQ(form.State(Control::StartNumber).limit, 8);
    EXPECT_FALSE(form.State(Control::HexSign).shown);
    EXPECT_EQ(form.State(Control::TextSections).selected, -1);
    EXPECT_EQ(form.State(Control::TextType).selected, -1);
    for (Control field : {Control::FileName, Control::FileExtension, Control::Text1Characters,
                          Control::Text2Characters, Control::Text1Hex, Control::Text2Hex}) {
        EXPECT_FALSE(form.State(field).enabled) << kelmark::form::NameOf(field);
        EXPECT_EQ(form.State(field).colour, Colour::Parent) << kelmark::form::NameOf(field);
    }
    EXPECT_EQ(form.State(Control::Text1Characters).limit, 121);
    EXPECT_EQ(form.State(Control::Text1Hex).limit, 100);
    EXPECT_FALSE(form.State(Control::AccessCodeDialog).shown);
    EXPECT_FALSE(form.Modified());
}

TEST(FormControls, EveryControlIsFoundByItsName) {
    for (Control c : kelmark::form::AllControls()) {
        // ControlNamed returns an optional, so a name that is not found fails here. Two controls
        // sharing a name would fail too, since one name can lead back to only one of them.
        EXPECT_EQ(kelmark::form::ControlNamed(kelmark::form::NameOf(c)), c);
    }
    // An unknown name gives an empty optional, not Control::None.
    EXPECT_FALSE(kelmark::form::ControlNamed("EditNothing").has_value());
}

// ---- Device, file size, name buttons ----

void NamedFileWithProtection(WizardForm& f) {
    f.ChooseItem(Control::FileSizeLargeDevice, 0);
    // Has to come before the typing: FileName and FileExtension are closed until this button is
    // checked, and a closed field takes no text.
    f.Check(Control::OwnFileName, true);
    Type(f, Control::FileName, "AB");
    Type(f, Control::FileExtension, "7");
    f.Check(Control::WriteProtect, true);
}

class LayoutRules : public testing::TestWithParam<ActCase> {};
TEST_P(LayoutRules, ChangeExactlyTheirControls) {
    RunCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Form, LayoutRules,
    testing::Values(
        ActCase{"DevicePickKeepsTheSize",
                [](WizardForm& f) { f.ChooseItem(Control::FileSizeLargeDevice, 2); },
                [](WizardForm& f) { return f.ChooseItem(Control::Device, 0); },
                {Control::Device},
                [](const WizardForm& f) {
                    // Picking the 1024-bits device neither clears the size nor moves it to the
                    // small-device list, whose selection stays at -1.
                    EXPECT_EQ(f.State(Control::FileSizeLargeDevice).selected, 2);
                    EXPECT_TRUE(f.State(Control::FileSizeLargeDevice).enabled);
                    EXPECT_EQ(f.State(Control::FileSizeSmallDevice).selected, -1);
                    EXPECT_TRUE(f.Modified());
                }},
        ActCase{"SizeWithoutNameClosesTheNameControls",
                NamedFileWithProtection,
                [](WizardForm& f) { return f.ChooseItem(Control::FileSizeLargeDevice, 3); },
                {Control::FileSizeLargeDevice, Control::DefaultFileName, Control::OwnFileName,
                 Control::FileName, Control::FileExtension, Control::WriteProtect},
                [](const WizardForm& f) {
                    for (Control c :
                         {Control::DefaultFileName, Control::OwnFileName, Control::WriteProtect}) {
                        // Both parts must be false: the button has lost its mark and cannot be
                        // pressed either.
                        EXPECT_FALSE(f.State(c).checked || f.State(c).enabled);
                    }
                    for (Control c : {Control::FileName, Control::FileExtension}) {
                        EXPECT_EQ(f.State(c).text, "");
                        EXPECT_FALSE(f.State(c).enabled);
                        EXPECT_EQ(f.State(c).colour, Colour::Parent);
                    }
                }},
        ActCase{// What the size without a file name put aside comes back.
                "NamedSizeAfterRawBringsTheNameBack",
                [](WizardForm& f) {
                    NamedFileWithProtection(f);
                    // Index 3 is the size without a file name. It empties and closes the name
                    // controls, which the act then has to bring back.
                    f.ChooseItem(Control::FileSizeLargeDevice, 3);
                },
                [](WizardForm& f) { return f.ChooseItem(Control::FileSizeLargeDevice, 0); },
                {Control::FileSizeLargeDevice, Control::DefaultFileName, Control::OwnFileName,
                 Control::WriteProtect, Control::FileName, Control::FileExtension},
                [](const WizardForm& f) {
                    for (Control c :
                         {Control::DefaultFileName, Control::OwnFileName, Control::WriteProtect}) {
                        EXPECT_TRUE(f.State(c).enabled);
                    }
                    EXPECT_FALSE(f.State(Control::DefaultFileName).checked);
                    // The choice between the two buttons returns as well as the texts. It has to,
                    // because the edits are open only while OwnFileName is checked.
                    EXPECT_TRUE(f.State(Control::OwnFileName).checked);
                    EXPECT_TRUE(f.State(Control::WriteProtect).checked);
                    EXPECT_TRUE(f.State(Control::FileName).enabled);
                    EXPECT_EQ(f.State(Control::FileName).text, "AB");
                    EXPECT_EQ(f.State(Control::FileExtension).text, "7");
                }},
        ActCase{"NamedSizeToNamedSizeKeepsTheName",
                NamedFileWithProtection,
                [](WizardForm& f) { return f.ChooseItem(Control::FileSizeLargeDevice, 2); },
                {Control::FileSizeLargeDevice},
                [](const WizardForm& f) { EXPECT_EQ(f.State(Control::FileName).text, "AB"); }},
        ActCase{"TheSizeChosenAgainChangesNothing",
                NamedFileWithProtection,
                [](WizardForm& f) { return f.ChooseItem(Control::FileSizeLargeDevice, 0); },
                {},
                nullptr},
        ActCase{"SpecifiedNameOpensTheEdits",
                nullptr,
                [](WizardForm& f) { return f.Check(Control::OwnFileName, true); },
                {Control::OwnFileName, Control::FileName, Control::FileExtension},
                [](const WizardForm& f) {
                    EXPECT_TRUE(f.State(Control::FileName).enabled &&
                                f.State(Control::FileExtension).enabled);
                    EXPECT_EQ(f.State(Control::FileExtension).colour, Colour::Window);
                }},
        ActCase{"DefaultNameClosesTheEditsKeepingTheName",
                [](WizardForm& f) {
                    f.Check(Control::OwnFileName, true);
                    Type(f, Control::FileName, "AB");
                },
                [](WizardForm& f) { return f.Check(Control::DefaultFileName, true); },
                {Control::DefaultFileName, Control::OwnFileName, Control::FileName,
                 Control::FileExtension},
                [](const WizardForm& f) {
                    EXPECT_FALSE(f.State(Control::FileName).enabled);
                    EXPECT_FALSE(f.State(Control::OwnFileName).checked);
                    // The default name closes the edits but leaves their text in place, whereas
                    // the size without a file name empties them.
                    EXPECT_EQ(f.State(Control::FileName).text, "AB");
                }}),
    CaseName<ActCase>);

// ---- The serial count and the counting style ----

void Style(WizardForm& f, int style) {
    // Index 0 is hexadecimal, 1 is decimal in BCD and 2 is decimal in ASCII.
    f.ChooseItem(Control::CountingStyle, style);
}

class SerialRules : public testing::TestWithParam<ActCase> {};
TEST_P(SerialRules, ChangeExactlyTheirControls) {
    RunCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Form, SerialRules,
    testing::Values(
        ActCase{
            "UpAtTwentyFourDoesNothing",
            [](WizardForm& f) {
                // 4 + 20 = 24, the upper end. The act asks for one step more and must report no
                // changed control.
                for (int i = 0; i < 20; ++i) {
                    f.StepCount(+1);
                }
            },
            [](WizardForm& f) { return f.StepCount(+1); },
            {},
            [](const WizardForm& f) { EXPECT_EQ(f.State(Control::SerialByteCount).text, "24"); }},
        ActCase{
            "DownAtTwoDoesNothing",
            [](WizardForm& f) {
                f.StepCount(-1);
                f.StepCount(-1);
            },
            [](WizardForm& f) { return f.StepCount(-1); },
            {},
            [](const WizardForm& f) { EXPECT_EQ(f.State(Control::SerialByteCount).text, "2"); }},
        ActCase{"WithoutAStyleTheLimitFollowsButTheFieldStaysClosed",
                nullptr,
                [](WizardForm& f) { return f.StepCount(+1); },
                {Control::SerialByteCount, Control::StartNumber},
                [](const WizardForm& f) {
                    // 5 bytes at two digits each. The limit follows the count even while no style
                    // is chosen, which is why StartNumber is among the changed controls although
                    // it stays closed.
                    EXPECT_EQ(f.State(Control::StartNumber).limit, 10);
                    EXPECT_FALSE(f.State(Control::StartNumber).enabled);
                }},
        ActCase{"HexadecimalAtTwentyFourTakesFortyEightDigits",
                [](WizardForm& f) {
                    for (int i = 0; i < 20; ++i) {
                        f.StepCount(+1);
                    }
                },
                [](WizardForm& f) { return f.ChooseItem(Control::CountingStyle, 0); },
                {Control::CountingStyle, Control::HexSign, Control::StartNumber},
                [](const WizardForm& f) {
                    // Hexadecimal takes two digits a byte, so the highest count, 24, gives the
                    // longest start number.
                    EXPECT_EQ(f.State(Control::StartNumber).limit, 48);
                    EXPECT_TRUE(f.State(Control::StartNumber).enabled);
                    EXPECT_TRUE(f.State(Control::HexSign).shown);
                }},
        ActCase{"AsciiAtTwoTakesTwoDigits",
                [](WizardForm& f) {
                    // After two steps the limit is 4, two digits for each of 2 bytes. ASCII takes
                    // one digit a byte, so the act halves it to 2. HexSign was hidden already and
                    // is not reported.
                    f.StepCount(-1);
                    f.StepCount(-1);
                },
                [](WizardForm& f) { return f.ChooseItem(Control::CountingStyle, 2); },
                {Control::CountingStyle, Control::StartNumber},
                [](const WizardForm& f) { EXPECT_EQ(f.State(Control::StartNumber).limit, 2); }},
        ActCase{"BcdClearsAStartNumberWithLetters",
                [](WizardForm& f) {
                    Style(f, 0);
                    // BCD takes no letters, and the whole text goes instead of just the letters:
                    // 12AB34CD does not become 1234.
                    Type(f, Control::StartNumber, "12AB34CD");
                },
                [](WizardForm& f) { return f.ChooseItem(Control::CountingStyle, 1); },
                {Control::CountingStyle, Control::HexSign, Control::StartNumber},
                [](const WizardForm& f) { EXPECT_EQ(f.State(Control::StartNumber).text, ""); }},
        ActCase{
            "BcdKeepsADecimalStartNumber",
            [](WizardForm& f) {
                Style(f, 0);
                // Digits alone suit both styles, and both allow 8 of them at 4 bytes, so
                // StartNumber is not among the changed controls. Only HexSign goes with the old
                // style.
                Type(f, Control::StartNumber, "12345678");
            },
            [](WizardForm& f) { return f.ChooseItem(Control::CountingStyle, 1); },
            {Control::CountingStyle, Control::HexSign},
            [](const WizardForm& f) { EXPECT_EQ(f.State(Control::StartNumber).text, "12345678"); }},
        ActCase{
            "FewerBytesCutTheStartNumber",
            [](WizardForm& f) {
                // BCD also takes two digits a byte: 4 bytes hold 8 digits, and stepping down to 3
                // bytes cuts the text from its end to 6.
                Style(f, 1);
                Type(f, Control::StartNumber, "123456789"); // the ninth does not fit
            },
            [](WizardForm& f) { return f.StepCount(-1); },
            {Control::SerialByteCount, Control::StartNumber},
            [](const WizardForm& f) { EXPECT_EQ(f.State(Control::StartNumber).text, "123456"); }},
        ActCase{"AsciiCutsToTheCount",
                [](WizardForm& f) {
                    Style(f, 1);
                    Type(f, Control::StartNumber, "12345678");
                    // Cuts 12345678 to 123456 first. The act then allows one digit for each of the
                    // 3 bytes, which leaves 123.
                    f.StepCount(-1);
                },
                [](WizardForm& f) { return f.ChooseItem(Control::CountingStyle, 2); },
                {Control::CountingStyle, Control::StartNumber},
                [](const WizardForm& f) {
                    EXPECT_EQ(f.State(Control::StartNumber).text, "123");
                    EXPECT_EQ(f.State(Control::StartNumber).limit, 3);
                }}),
    CaseName<ActCase>);

// ---- Key filters and limits ----

struct FilterCase {
    Control field;
    // UTF-8, so one character may take several bytes. The pair C3 A9 is a single accented e, which
    // is kept or dropped as a whole.
    const char* typed;
    // Filtering comes before the limit: 1a23 loses its letter, and 123 is then cut to the two
    // characters FileExtension holds. The other order would leave only 1.
    const char* inserted;
};
// These cases have no name of their own and GoogleTest numbers them, so this text tells which one
// failed.
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << kelmark::form::NameOf(c.field) << " '" << c.typed << "'";
}

class Filters : public testing::TestWithParam<FilterCase> {};
TEST_P(Filters, InsertOnlyTheFieldsCharacters) {
    WizardForm form;
    // Together these steps open the closed fields the cases type into. OwnFileName opens the two
    // name edits, a counting style opens StartNumber, and the text choices open Text1Hex. Size 1
    // leaves the name edits open; size 3 would close them.
    form.Check(Control::OwnFileName, true);
    form.ChooseItem(Control::CountingStyle, 0);
    form.ChooseItem(Control::FileSizeLargeDevice, 1);
    form.ChooseItem(Control::TextSections, 3);
    form.ChooseItem(Control::TextType, 1);
    const Outcome outcome = Type(form, GetParam().field, GetParam().typed);
    EXPECT_EQ(outcome.inserted, GetParam().inserted);
    // The field was empty, so its text is just what was inserted. Case is kept: fF0 is not turned
    // into capitals.
    EXPECT_EQ(form.State(GetParam().field).text, GetParam().inserted);
}
INSTANTIATE_TEST_SUITE_P(
    Form, Filters,
    testing::Values(FilterCase{Control::PhoneAreaCode, "(08) .x+-", "(08)+-"},
                    FilterCase{Control::FaxNumber,
                               "\xC3\xA9"
                               "5",
                               "5"},
                    FilterCase{Control::FileName, "a_B-. 9z", "aB9z"},
                    FilterCase{Control::FileName, "abcdef", "abcd"}, // four at most
                    FilterCase{Control::FileExtension, "1a23", "12"},
                    FilterCase{Control::Text1Hex, "fFG\r\n0", "fF0"},
                    FilterCase{Control::StartNumber, "aZ9\xC3\xA9", "a9"},
                    FilterCase{Control::CompanyName, "Caf\xC3\xA9 \xE2\x82\xAC\x01",
                               "Caf\xC3\xA9 "},
                    FilterCase{Control::Contact, "\xC3\xB8\xC3\xA6", "\xC3\xA6"}));

TEST(FormFilters, TheStartNumberFollowsTheStyleAtEachKey) {
    WizardForm form;
    form.ChooseItem(Control::CountingStyle, 0);
    Type(form, Control::StartNumber, "A");
    // Choosing the same style again must not clear the text, as the change to BCD below does.
    form.ChooseItem(Control::CountingStyle, 0);
    EXPECT_EQ(form.State(Control::StartNumber).text, "A");
    form.ChooseItem(Control::CountingStyle, 1); // clears the letter
    Type(form, Control::StartNumber, "A1");
    // The A that was taken under hexadecimal is dropped now. The filter goes by the style at the
    // time of typing, not by the one that first opened the field.
    EXPECT_EQ(form.State(Control::StartNumber).text, "1");
}

TEST(FormFilters, AddressFieldsTakeWhatBothCodePagesHave) {
    // Windows-1252 has both; code page 437 has the a-umlaut but not the
    // o-slash, and no euro sign.
    EXPECT_TRUE(kelmark::form::IsAddressCharacter(U'\u00E4'));
    EXPECT_FALSE(kelmark::form::IsAddressCharacter(U'\u00F8'));
    EXPECT_FALSE(kelmark::form::IsAddressCharacter(U'\u20AC'));
    // The storable set is wider than the address set, as the euro sign shows. U+0081 stays out: it
    // is a control character, and Windows-1252 assigns nothing to that byte.
    EXPECT_TRUE(kelmark::form::IsStorableCharacter(U'\u20AC'));
    EXPECT_FALSE(kelmark::form::IsStorableCharacter(U'\u0081'));
}

TEST(FormFilters, TypingOverASelectionCountsTheRoomLeft) {
    WizardForm form;
    Type(form, Control::MailStop, "0123456789");
    // Ten characters fill MailStop, so an eleventh at the end is not accepted.
    EXPECT_FALSE(Type(form, Control::MailStop, "x").accepted);
    // 2 and 5 are the start and end of the selection, the end not included. Replacing 234 frees
    // three places in the full field, so three of the six characters go in and the caret lands at
    // 2 + 3 = 5.
    const Outcome outcome = form.TypeText(Control::MailStop, 2, 5, "abcdef");
    EXPECT_EQ(outcome.inserted, "abc");
    EXPECT_EQ(outcome.caret, 5);
    EXPECT_EQ(form.State(Control::MailStop).text, "01abc56789");
}

TEST(FormFilters, AnEditMayDeleteButNotBringInWhatTheFieldRefuses) {
    WizardForm form;
    Type(form, Control::PhoneNumber, "555-0100");
    // EditText hands over the whole new text, and one character the field refuses rejects all of
    // it. Typing would drop the x and take the rest.
    EXPECT_FALSE(form.EditText(Control::PhoneNumber, "555x0100").accepted);
    EXPECT_EQ(form.State(Control::PhoneNumber).text, "555-0100");
    EXPECT_TRUE(form.EditText(Control::PhoneNumber, "5550100").accepted);
    EXPECT_EQ(form.State(Control::PhoneNumber).text, "5550100");
    // Refused although 9 lies within the range of 2 to 24 that the steps can reach.
    EXPECT_FALSE(
        form.EditText(Control::SerialByteCount, "9").accepted);    // the count is stepped only
    EXPECT_FALSE(form.EditText(Control::FileName, "AB").accepted); // closed
}

} // namespace

// Where the keyboard starts on each page of a new form, in both views: the
// first input a person types into or chooses from (the count is stepped by
// its buttons; the Save page has only the view's buttons).
TEST(FormFirstInput, EachPageStartsAtItsFirstInput) {
    WizardForm form;
    // Indexed by page, so it needs an entry for each page below kPageCount; with fewer, the loop
    // would read past its end.
    const Control expected[] = {Control::CompanyName,         Control::Device,
                                Control::FileSizeLargeDevice, Control::CountingStyle,
                                Control::TextSections,        Control::None};
    for (int page = 0; page < kelmark::form::kPageCount; ++page) {
        // Comparing names makes a failure show which control came back.
        EXPECT_EQ(NameOf(form.FirstInput(page)), NameOf(expected[page])) << page;
    }
}

// The keys a view's on-screen keyboard offers follow what each field takes,
// the start number's its counting style.
TEST(FormFieldKeys, FollowWhatEachFieldTakes) {
    using kelmark::form::FieldKeys;
    WizardForm form;
    EXPECT_EQ(form.KeysOf(Control::CompanyName), FieldKeys::Text);
    EXPECT_EQ(form.KeysOf(Control::PhoneNumber), FieldKeys::Phone);
    EXPECT_EQ(form.KeysOf(Control::FaxAreaCode), FieldKeys::Phone);
    EXPECT_EQ(form.KeysOf(Control::FileExtension), FieldKeys::Digits);
    // FileName takes letters as well as digits, so it needs the full keyboard. Its filter still
    // drops any punctuation typed there.
    EXPECT_EQ(form.KeysOf(Control::FileName), FieldKeys::Text);
    EXPECT_EQ(form.KeysOf(Control::Text1Hex), FieldKeys::HexDigits);
    EXPECT_EQ(form.KeysOf(Control::Text2Characters), FieldKeys::Text);
    // The styles are listed by the text shown and looked up in the list, so the test does not
    // depend on their positions.
    const struct {
        std::string style;
        FieldKeys keys;
    } styles[] = {{"Hexadecimal", FieldKeys::HexDigits},
                  {"Decimal (BCD)", FieldKeys::Digits},
                  {"Decimal (ASCII)", FieldKeys::Digits}};
    // A copy, so the iterators below stay valid whatever ChooseItem does to the list inside the
    // form.
    const std::vector<std::string> items = form.State(Control::CountingStyle).items;
    for (const auto& [style, keys] : styles) {
        const auto found = std::find(items.begin(), items.end(), style);
        // For a style that is not in the list, find returns end(), and the index computed below
        // would lie past the last item.
        ASSERT_NE(found, items.end()) << style;
        form.ChooseItem(Control::CountingStyle, static_cast<int>(found - items.begin()));
        EXPECT_EQ(form.KeysOf(Control::StartNumber), keys) << style;
    }
}
