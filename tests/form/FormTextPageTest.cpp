// The text page: which fields a choice and a type open, and the room the
// chosen size leaves them.
#include "FormTestSupport.h"

#include "ProjectFile.h"

using namespace form_test;
using kelmark::form::Colour;
using C = Control;

namespace {

// Size item, text choice, text type (-1 for none).
void TextSetUp(WizardForm& f, int size, int choice, int type) {
    f.ChooseItem(C::FileSize1024RadioGroup, size);
    f.ChooseItem(C::RadioGroupTxtChoices, choice);
    if (type >= 0) {
        f.ChooseItem(C::ComboBoxTextType, type);
    }
}

class TextRules : public testing::TestWithParam<ActCase> {};
TEST_P(TextRules, ChangeExactlyTheirControls) {
    RunCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Form, TextRules,
    testing::Values(
        ActCase{"OmitEmptiesAndClosesEveryField",
                [](WizardForm& f) {
                    TextSetUp(f, 0, 3, 0);
                    Type(f, C::EditCText1, "abc");
                },
                [](WizardForm& f) { return f.ChooseItem(C::RadioGroupTxtChoices, 0); },
                {C::RadioGroupTxtChoices, C::EditCText1, C::EditCText2},
                [](const WizardForm& f) {
                    EXPECT_EQ(f.State(C::EditCText1).text, "");
                    for (C c : {C::EditCText1, C::EditCText2, C::MemoHText1, C::MemoHText2}) {
                        EXPECT_FALSE(f.State(c).enabled);
                        EXPECT_EQ(f.State(c).colour, Colour::Parent);
                    }
                }},
        ActCase{"ChoiceWithoutTypeOpensNothing",
                nullptr,
                [](WizardForm& f) { return f.ChooseItem(C::RadioGroupTxtChoices, 1); },
                {C::RadioGroupTxtChoices},
                nullptr},
        ActCase{"PickingCharactersThenOpensTextOne",
                [](WizardForm& f) { TextSetUp(f, 0, 1, -1); },
                [](WizardForm& f) { return f.ChooseItem(C::ComboBoxTextType, 0); },
                {C::ComboBoxTextType, C::EditCText1, C::EditCText2},
                [](const WizardForm& f) {
                    EXPECT_TRUE(f.State(C::EditCText1).enabled);
                    EXPECT_EQ(f.State(C::EditCText1).colour, Colour::Window);
                    EXPECT_FALSE(f.State(C::EditCText2).enabled);
                    EXPECT_EQ(f.State(C::EditCText1).limit, 20);
                }},
        ActCase{"HexadecimalWithBothOpensBothMemos",
                [](WizardForm& f) {
                    TextSetUp(f, 1, 3, 0);
                    Type(f, C::EditCText1, "abc");
                    Type(f, C::EditCText2, "de");
                },
                [](WizardForm& f) { return f.ChooseItem(C::ComboBoxTextType, 1); },
                {C::ComboBoxTextType, C::EditCText1, C::EditCText2, C::MemoHText1, C::MemoHText2},
                [](const WizardForm& f) {
                    EXPECT_EQ(f.State(C::EditCText1).text, "");
                    EXPECT_EQ(f.State(C::EditCText2).text, "");
                    EXPECT_FALSE(f.State(C::EditCText1).enabled);
                    EXPECT_TRUE(f.State(C::MemoHText1).enabled && f.State(C::MemoHText2).enabled);
                    EXPECT_EQ(f.Entries().charText1, ""); // only the type in use is saved
                }},
        ActCase{"TheFirstTextTakesTheSharedRoom",
                [](WizardForm& f) { TextSetUp(f, 0, 3, 0); }, // 24 bytes, 4 of them serial
                [](WizardForm& f) { return Type(f, C::EditCText1, "abcde"); },
                {C::EditCText1, C::EditCText2},
                [](const WizardForm& f) {
                    EXPECT_EQ(f.State(C::EditCText1).limit, 20);
                    EXPECT_EQ(f.State(C::EditCText2).limit, 15);
                }},
        ActCase{"FullHexRoomLeavesTheSecondMemoReadOnly",
                [](WizardForm& f) { TextSetUp(f, 0, 3, 1); }, // 48 digits, 8 serial
                [](WizardForm& f) { return Type(f, C::MemoHText1, std::string(40, 'A')); },
                {C::MemoHText1, C::MemoHText2},
                [](const WizardForm& f) {
                    EXPECT_EQ(f.State(C::MemoHText1).limit, 42);
                    EXPECT_EQ(f.State(C::MemoHText2).limit, 0);
                    EXPECT_TRUE(f.State(C::MemoHText2).readOnly);
                    EXPECT_FALSE(f.State(C::MemoHText1).readOnly);
                }},
        ActCase{"DigitThatUsesUpTheRoomOddlyIsTakenBack",
                [](WizardForm& f) {
                    TextSetUp(f, 0, 3, 1);
                    Type(f, C::MemoHText1, std::string(38, '1'));
                    Type(f, C::MemoHText2, "2");
                },
                [](WizardForm& f) { return Type(f, C::MemoHText1, "3"); },
                {C::MemoHText1, C::MemoHText2},
                [](const WizardForm& f) {
                    EXPECT_EQ(f.State(C::MemoHText1).text, std::string(38, '1'));
                    EXPECT_EQ(f.State(C::MemoHText2).text, "2");
                }},
        ActCase{"OddDigitIsTakenBackFromTheSecondMemoToo",
                [](WizardForm& f) {
                    TextSetUp(f, 0, 3, 1);
                    Type(f, C::MemoHText1, std::string(37, '1'));
                },
                [](WizardForm& f) { return Type(f, C::MemoHText2, "222"); },
                {C::MemoHText1, C::MemoHText2},
                [](const WizardForm& f) {
                    EXPECT_EQ(f.State(C::MemoHText1).text, std::string(37, '1'));
                    EXPECT_EQ(f.State(C::MemoHText2).text, "22");
                }},
        ActCase{"EnteringTheChoicesEmptiesAClosedField",
                [](WizardForm& f) {
                    TextSetUp(f, 0, 1, 0);
                    Type(f, C::EditCText1, "keep");
                },
                [](WizardForm& f) { return f.Enter(C::RadioGroupTxtChoices); },
                {},
                [](const WizardForm& f) { EXPECT_EQ(f.State(C::EditCText1).text, "keep"); }}),
    CaseName<ActCase>);

TEST(FormTextPage, NegativeRoomRefusesCharactersButAllowsDeleting) {
    WizardForm form;
    TextSetUp(form, 0, 1, 0);
    Type(form, C::EditCText1, std::string(20, 'a'));
    for (int i = 0; i < 4; ++i) {
        form.StepCount(+1); // the serial field grows into the text's room
    }
    form.EditText(C::EditCText1, std::string(19, 'a'));
    EXPECT_EQ(form.State(C::EditCText1).limit, 19 + (24 - 19 - 8));
    EXPECT_FALSE(Type(form, C::EditCText1, "b").accepted);
    EXPECT_FALSE(form.State(C::EditCText1).readOnly);
    EXPECT_TRUE(form.EditText(C::EditCText1, std::string(18, 'a')).accepted);
}

// A person exploring the type list loses nothing typed: each type keeps its
// texts while the other is chosen (only the type in use is counted and
// saved), and a change that empties a field says so.
TEST(FormTextPage, EachTypeKeepsItsTextsWhileTheOtherIsChosen) {
    WizardForm form;
    TextSetUp(form, 1, 3, 0);
    Type(form, C::EditCText1, "Hello");
    Type(form, C::EditCText2, "de");
    const Outcome toHex = form.ChooseItem(C::ComboBoxTextType, 1);
    EXPECT_EQ(form.State(C::EditCText1).text, "");
    EXPECT_EQ(toHex.announcements,
              std::vector<std::string>{"Text 1 (characters) and Text 2 (characters) put aside "
                                       "until they are chosen again."});
    EXPECT_EQ(form.Entries().charText1, "");
    Type(form, C::MemoHText1, "4142");

    form.ChooseItem(C::ComboBoxTextType, 0);
    EXPECT_EQ(form.State(C::EditCText1).text, "Hello");
    EXPECT_EQ(form.State(C::EditCText2).text, "de");
    EXPECT_EQ(form.State(C::MemoHText1).text, "");
    EXPECT_EQ(form.State(C::EditCText2).limit, 2 + 52 - 4 - 7);
    EXPECT_EQ(form.Entries().charText1, "Hello");
    form.ChooseItem(C::ComboBoxTextType, 1);
    EXPECT_EQ(form.State(C::MemoHText1).text, "4142");

    // A change of choice puts a section aside too.
    const Outcome choice = form.ChooseItem(C::RadioGroupTxtChoices, 2);
    EXPECT_EQ(choice.announcements,
              std::vector<std::string>{"Text 1 (hexadecimal) put aside until it is chosen again."});
    EXPECT_EQ(form.Entries().hexText1, "");
    form.ChooseItem(C::RadioGroupTxtChoices, 3);
    EXPECT_EQ(form.State(C::MemoHText1).text, "4142");
}

TEST(FormTextPage, TextBroughtBackIsCutToTheRoomLeft) {
    WizardForm form;
    TextSetUp(form, 0, 1, 0); // 20 characters beside a 4-byte serial field
    Type(form, C::EditCText1, std::string(20, 'a'));
    form.ChooseItem(C::ComboBoxTextType, 1);
    form.StepCount(+1);
    form.StepCount(+1);
    form.ChooseItem(C::ComboBoxTextType, 0);
    EXPECT_EQ(form.State(C::EditCText1).text, std::string(18, 'a'));
}

TEST(FormTextPage, OpeningAFileForgetsTheTextPutAside) {
    WizardForm form;
    TextSetUp(form, 1, 1, 0);
    Type(form, C::EditCText1, "Hello");
    form.ChooseItem(C::ComboBoxTextType, 1);
    WizardForm saved;
    const std::string file = [&] {
        saved.ShowSaveDefaults();
        kelmark::WizardEntries entries = saved.Entries();
        return kelmark::BuildProjectFile(entries, {});
    }();
    form.Open(file, static_cast<int>(file.size()));
    TextSetUp(form, 1, 1, 0);
    EXPECT_EQ(form.State(C::EditCText1).text, "");
}

} // namespace
