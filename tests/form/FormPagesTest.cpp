// The device, layout and serial pages' rules, and the start state.
#include "FormTestSupport.h"

#include "FormText.h"

using namespace form_test;
using kelmark::form::Colour;
using C = Control;

namespace {

TEST(FormStart, ShowsANewOrder) {
    const WizardForm form;
    EXPECT_EQ(form.PageShown(), 0);
    EXPECT_EQ(form.State(C::TabBook).items.size(), 6u);
    EXPECT_EQ(form.State(C::TabBook).items[5], "Save (6)");
    EXPECT_EQ(form.State(C::ComboBoxDeviceSelect).items,
              (std::vector<std::string>{"1024-bits Kelmark (KM-1A/KM-1B)",
                                        "16K-bits Kelmark (KM-16A/KM-16B)",
                                        "64K-bits Kelmark (KM-64A/KM-64B)"}));
    EXPECT_EQ(form.State(C::ComboBoxDeviceSelect).selected, -1);
    EXPECT_EQ(form.State(C::FileSize1024RadioGroup).selected, -1);
    EXPECT_TRUE(form.State(C::FileSize1024RadioGroup).enabled);
    EXPECT_FALSE(form.State(C::FileSize512RadioGroup).shown);
    EXPECT_FALSE(form.State(C::FileSize512RadioGroup).enabled);
    EXPECT_FALSE(form.State(C::RadioButtonIDNR).checked ||
                 form.State(C::RadioButtonFileName).checked);
    EXPECT_EQ(form.State(C::EditNum).text, "4");
    EXPECT_EQ(form.State(C::ComboBoxCountStyle).selected, -1);
    EXPECT_FALSE(form.State(C::EditSerialStartNum).enabled);
    EXPECT_EQ(form.State(C::EditSerialStartNum).limit, 8);
    EXPECT_FALSE(form.State(C::LabelHex).shown);
    EXPECT_EQ(form.State(C::RadioGroupTxtChoices).selected, -1);
    EXPECT_EQ(form.State(C::ComboBoxTextType).selected, -1);
    for (C field : {C::EditFile2Name, C::EditFile2Ext, C::EditCText1, C::EditCText2, C::MemoHText1,
                    C::MemoHText2}) {
        EXPECT_FALSE(form.State(field).enabled) << kelmark::form::NameOf(field);
        EXPECT_EQ(form.State(field).colour, Colour::Parent) << kelmark::form::NameOf(field);
    }
    EXPECT_EQ(form.State(C::EditCText1).limit, 121);
    EXPECT_EQ(form.State(C::MemoHText1).limit, 100);
    EXPECT_FALSE(form.State(C::PasswordDlg).shown);
    EXPECT_FALSE(form.Modified());
}

TEST(FormControls, EveryControlIsFoundByItsName) {
    for (C c : kelmark::form::AllControls()) {
        EXPECT_EQ(kelmark::form::ControlNamed(kelmark::form::NameOf(c)), c);
    }
    EXPECT_FALSE(kelmark::form::ControlNamed("EditNothing").has_value());
}

// ---- Device, file size, name buttons ----

void NamedFileWithProtection(WizardForm& f) {
    f.ChooseItem(C::FileSize1024RadioGroup, 0);
    f.Check(C::RadioButtonFileName, true);
    Type(f, C::EditFile2Name, "AB");
    Type(f, C::EditFile2Ext, "7");
    f.Check(C::CheckBoxWriteProtect, true);
}

class LayoutRules : public testing::TestWithParam<ActCase> {};
TEST_P(LayoutRules, ChangeExactlyTheirControls) {
    RunCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Form, LayoutRules,
    testing::Values(
        ActCase{"DevicePickKeepsTheSize",
                [](WizardForm& f) { f.ChooseItem(C::FileSize1024RadioGroup, 2); },
                [](WizardForm& f) { return f.ChooseItem(C::ComboBoxDeviceSelect, 0); },
                {C::ComboBoxDeviceSelect},
                [](const WizardForm& f) {
                    EXPECT_EQ(f.State(C::FileSize1024RadioGroup).selected, 2);
                    EXPECT_TRUE(f.State(C::FileSize1024RadioGroup).enabled);
                    EXPECT_EQ(f.State(C::FileSize512RadioGroup).selected, -1);
                    EXPECT_TRUE(f.Modified());
                }},
        ActCase{
            "SizeWithoutNameClosesTheNameControls",
            NamedFileWithProtection,
            [](WizardForm& f) { return f.ChooseItem(C::FileSize1024RadioGroup, 3); },
            {C::FileSize1024RadioGroup, C::RadioButtonIDNR, C::RadioButtonFileName,
             C::EditFile2Name, C::EditFile2Ext, C::CheckBoxWriteProtect},
            [](const WizardForm& f) {
                for (C c : {C::RadioButtonIDNR, C::RadioButtonFileName, C::CheckBoxWriteProtect}) {
                    EXPECT_FALSE(f.State(c).checked || f.State(c).enabled);
                }
                for (C c : {C::EditFile2Name, C::EditFile2Ext}) {
                    EXPECT_EQ(f.State(c).text, "");
                    EXPECT_FALSE(f.State(c).enabled);
                    EXPECT_EQ(f.State(c).colour, Colour::Parent);
                }
            }},
        ActCase{
            // What the size without a file name put aside comes back.
            "NamedSizeAfterRawBringsTheNameBack",
            [](WizardForm& f) {
                NamedFileWithProtection(f);
                f.ChooseItem(C::FileSize1024RadioGroup, 3);
            },
            [](WizardForm& f) { return f.ChooseItem(C::FileSize1024RadioGroup, 0); },
            {C::FileSize1024RadioGroup, C::RadioButtonIDNR, C::RadioButtonFileName,
             C::CheckBoxWriteProtect, C::EditFile2Name, C::EditFile2Ext},
            [](const WizardForm& f) {
                for (C c : {C::RadioButtonIDNR, C::RadioButtonFileName, C::CheckBoxWriteProtect}) {
                    EXPECT_TRUE(f.State(c).enabled);
                }
                EXPECT_FALSE(f.State(C::RadioButtonIDNR).checked);
                EXPECT_TRUE(f.State(C::RadioButtonFileName).checked);
                EXPECT_TRUE(f.State(C::CheckBoxWriteProtect).checked);
                EXPECT_TRUE(f.State(C::EditFile2Name).enabled);
                EXPECT_EQ(f.State(C::EditFile2Name).text, "AB");
                EXPECT_EQ(f.State(C::EditFile2Ext).text, "7");
            }},
        ActCase{"NamedSizeToNamedSizeKeepsTheName",
                NamedFileWithProtection,
                [](WizardForm& f) { return f.ChooseItem(C::FileSize1024RadioGroup, 2); },
                {C::FileSize1024RadioGroup},
                [](const WizardForm& f) { EXPECT_EQ(f.State(C::EditFile2Name).text, "AB"); }},
        ActCase{"TheSizeChosenAgainChangesNothing",
                NamedFileWithProtection,
                [](WizardForm& f) { return f.ChooseItem(C::FileSize1024RadioGroup, 0); },
                {},
                nullptr},
        ActCase{"SpecifiedNameOpensTheEdits",
                nullptr,
                [](WizardForm& f) { return f.Check(C::RadioButtonFileName, true); },
                {C::RadioButtonFileName, C::EditFile2Name, C::EditFile2Ext},
                [](const WizardForm& f) {
                    EXPECT_TRUE(f.State(C::EditFile2Name).enabled &&
                                f.State(C::EditFile2Ext).enabled);
                    EXPECT_EQ(f.State(C::EditFile2Ext).colour, Colour::Window);
                }},
        ActCase{"DefaultNameClosesTheEditsKeepingTheName",
                [](WizardForm& f) {
                    f.Check(C::RadioButtonFileName, true);
                    Type(f, C::EditFile2Name, "AB");
                },
                [](WizardForm& f) { return f.Check(C::RadioButtonIDNR, true); },
                {C::RadioButtonIDNR, C::RadioButtonFileName, C::EditFile2Name, C::EditFile2Ext},
                [](const WizardForm& f) {
                    EXPECT_FALSE(f.State(C::EditFile2Name).enabled);
                    EXPECT_FALSE(f.State(C::RadioButtonFileName).checked);
                    EXPECT_EQ(f.State(C::EditFile2Name).text, "AB");
                }}),
    CaseName<ActCase>);

// ---- The serial count and the counting style ----

void Style(WizardForm& f, int style) {
    f.ChooseItem(C::ComboBoxCountStyle, style);
}

class SerialRules : public testing::TestWithParam<ActCase> {};
TEST_P(SerialRules, ChangeExactlyTheirControls) {
    RunCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Form, SerialRules,
    testing::Values(
        ActCase{"UpAtTwentyFourDoesNothing",
                [](WizardForm& f) {
                    for (int i = 0; i < 20; ++i) {
                        f.StepCount(+1);
                    }
                },
                [](WizardForm& f) { return f.StepCount(+1); },
                {},
                [](const WizardForm& f) { EXPECT_EQ(f.State(C::EditNum).text, "24"); }},
        ActCase{"DownAtTwoDoesNothing",
                [](WizardForm& f) {
                    f.StepCount(-1);
                    f.StepCount(-1);
                },
                [](WizardForm& f) { return f.StepCount(-1); },
                {},
                [](const WizardForm& f) { EXPECT_EQ(f.State(C::EditNum).text, "2"); }},
        ActCase{"WithoutAStyleTheLimitFollowsButTheFieldStaysClosed",
                nullptr,
                [](WizardForm& f) { return f.StepCount(+1); },
                {C::EditNum, C::EditSerialStartNum},
                [](const WizardForm& f) {
                    EXPECT_EQ(f.State(C::EditSerialStartNum).limit, 10);
                    EXPECT_FALSE(f.State(C::EditSerialStartNum).enabled);
                }},
        ActCase{"HexadecimalAtTwentyFourTakesFortyEightDigits",
                [](WizardForm& f) {
                    for (int i = 0; i < 20; ++i) {
                        f.StepCount(+1);
                    }
                },
                [](WizardForm& f) { return f.ChooseItem(C::ComboBoxCountStyle, 0); },
                {C::ComboBoxCountStyle, C::LabelHex, C::EditSerialStartNum},
                [](const WizardForm& f) {
                    EXPECT_EQ(f.State(C::EditSerialStartNum).limit, 48);
                    EXPECT_TRUE(f.State(C::EditSerialStartNum).enabled);
                    EXPECT_TRUE(f.State(C::LabelHex).shown);
                }},
        ActCase{"AsciiAtTwoTakesTwoDigits",
                [](WizardForm& f) {
                    f.StepCount(-1);
                    f.StepCount(-1);
                },
                [](WizardForm& f) { return f.ChooseItem(C::ComboBoxCountStyle, 2); },
                {C::ComboBoxCountStyle, C::EditSerialStartNum},
                [](const WizardForm& f) { EXPECT_EQ(f.State(C::EditSerialStartNum).limit, 2); }},
        ActCase{"BcdClearsAStartNumberWithLetters",
                [](WizardForm& f) {
                    Style(f, 0);
                    Type(f, C::EditSerialStartNum, "12AB34CD");
                },
                [](WizardForm& f) { return f.ChooseItem(C::ComboBoxCountStyle, 1); },
                {C::ComboBoxCountStyle, C::LabelHex, C::EditSerialStartNum},
                [](const WizardForm& f) { EXPECT_EQ(f.State(C::EditSerialStartNum).text, ""); }},
        ActCase{"BcdKeepsADecimalStartNumber",
                [](WizardForm& f) {
                    Style(f, 0);
                    Type(f, C::EditSerialStartNum, "12345678");
                },
                [](WizardForm& f) { return f.ChooseItem(C::ComboBoxCountStyle, 1); },
                {C::ComboBoxCountStyle, C::LabelHex},
                [](const WizardForm& f) {
                    EXPECT_EQ(f.State(C::EditSerialStartNum).text, "12345678");
                }},
        ActCase{
            "FewerBytesCutTheStartNumber",
            [](WizardForm& f) {
                Style(f, 1);
                Type(f, C::EditSerialStartNum, "123456789"); // the ninth does not fit
            },
            [](WizardForm& f) { return f.StepCount(-1); },
            {C::EditNum, C::EditSerialStartNum},
            [](const WizardForm& f) { EXPECT_EQ(f.State(C::EditSerialStartNum).text, "123456"); }},
        ActCase{"AsciiCutsToTheCount",
                [](WizardForm& f) {
                    Style(f, 1);
                    Type(f, C::EditSerialStartNum, "12345678");
                    f.StepCount(-1);
                },
                [](WizardForm& f) { return f.ChooseItem(C::ComboBoxCountStyle, 2); },
                {C::ComboBoxCountStyle, C::EditSerialStartNum},
                [](const WizardForm& f) {
                    EXPECT_EQ(f.State(C::EditSerialStartNum).text, "123");
                    EXPECT_EQ(f.State(C::EditSerialStartNum).limit, 3);
                }}),
    CaseName<ActCase>);

// ---- Key filters and limits ----

struct FilterCase {
    Control field;
    const char* typed;
    const char* inserted;
};
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << kelmark::form::NameOf(c.field) << " '" << c.typed << "'";
}

class Filters : public testing::TestWithParam<FilterCase> {};
TEST_P(Filters, InsertOnlyTheFieldsCharacters) {
    WizardForm form;
    form.Check(C::RadioButtonFileName, true);
    form.ChooseItem(C::ComboBoxCountStyle, 0);
    form.ChooseItem(C::FileSize1024RadioGroup, 1);
    form.ChooseItem(C::RadioGroupTxtChoices, 3);
    form.ChooseItem(C::ComboBoxTextType, 1);
    const Outcome outcome = Type(form, GetParam().field, GetParam().typed);
    EXPECT_EQ(outcome.inserted, GetParam().inserted);
    EXPECT_EQ(form.State(GetParam().field).text, GetParam().inserted);
}
INSTANTIATE_TEST_SUITE_P(
    Form, Filters,
    testing::Values(FilterCase{C::EditPAreaCode, "(08) .x+-", "(08)+-"},
                    FilterCase{C::EditFNumber,
                               "\xC3\xA9"
                               "5",
                               "5"},
                    FilterCase{C::EditFile2Name, "a_B-. 9z", "aB9z"},
                    FilterCase{C::EditFile2Name, "abcdef", "abcd"}, // four at most
                    FilterCase{C::EditFile2Ext, "1a23", "12"},
                    FilterCase{C::MemoHText1, "fFG\r\n0", "fF0"},
                    FilterCase{C::EditSerialStartNum, "aZ9\xC3\xA9", "a9"},
                    FilterCase{C::EditCompanyName, "Caf\xC3\xA9 \xE2\x82\xAC\x01", "Caf\xC3\xA9 "},
                    FilterCase{C::EditContact, "\xC3\xB8\xC3\xA6", "\xC3\xA6"}));

TEST(FormFilters, TheStartNumberFollowsTheStyleAtEachKey) {
    WizardForm form;
    form.ChooseItem(C::ComboBoxCountStyle, 0);
    Type(form, C::EditSerialStartNum, "A");
    form.ChooseItem(C::ComboBoxCountStyle, 0);
    EXPECT_EQ(form.State(C::EditSerialStartNum).text, "A");
    form.ChooseItem(C::ComboBoxCountStyle, 1); // clears the letter
    Type(form, C::EditSerialStartNum, "A1");
    EXPECT_EQ(form.State(C::EditSerialStartNum).text, "1");
}

TEST(FormFilters, AddressFieldsTakeWhatBothCodePagesHave) {
    // Windows-1252 has both; code page 437 has the a-umlaut but not the
    // o-slash, and no euro sign.
    EXPECT_TRUE(kelmark::form::IsAddressCharacter(U'\u00E4'));
    EXPECT_FALSE(kelmark::form::IsAddressCharacter(U'\u00F8'));
    EXPECT_FALSE(kelmark::form::IsAddressCharacter(U'\u20AC'));
    EXPECT_TRUE(kelmark::form::IsStorableCharacter(U'\u20AC'));
    EXPECT_FALSE(kelmark::form::IsStorableCharacter(U'\u0081'));
}

TEST(FormFilters, TypingOverASelectionCountsTheRoomLeft) {
    WizardForm form;
    Type(form, C::EditMailStop, "0123456789");
    EXPECT_FALSE(Type(form, C::EditMailStop, "x").accepted);
    const Outcome outcome = form.TypeText(C::EditMailStop, 2, 5, "abcdef");
    EXPECT_EQ(outcome.inserted, "abc");
    EXPECT_EQ(outcome.caret, 5);
    EXPECT_EQ(form.State(C::EditMailStop).text, "01abc56789");
}

TEST(FormFilters, AnEditMayDeleteButNotBringInWhatTheFieldRefuses) {
    WizardForm form;
    Type(form, C::EditPNumber, "555-0100");
    EXPECT_FALSE(form.EditText(C::EditPNumber, "555x0100").accepted);
    EXPECT_EQ(form.State(C::EditPNumber).text, "555-0100");
    EXPECT_TRUE(form.EditText(C::EditPNumber, "5550100").accepted);
    EXPECT_EQ(form.State(C::EditPNumber).text, "5550100");
    EXPECT_FALSE(form.EditText(C::EditNum, "9").accepted);        // the count is stepped only
    EXPECT_FALSE(form.EditText(C::EditFile2Name, "AB").accepted); // closed
}

} // namespace

// Where the keyboard starts on each page of a new form, in both views: the
// first input a person types into or chooses from (the count is stepped by
// its buttons; the Save page has only the view's buttons).
TEST(FormFirstInput, EachPageStartsAtItsFirstInput) {
    WizardForm form;
    const Control expected[] = {Control::EditCompanyName,        Control::ComboBoxDeviceSelect,
                                Control::FileSize1024RadioGroup, Control::ComboBoxCountStyle,
                                Control::RadioGroupTxtChoices,   Control::None};
    for (int page = 0; page < kelmark::form::kPageCount; ++page) {
        EXPECT_EQ(NameOf(form.FirstInput(page)), NameOf(expected[page])) << page;
    }
}
