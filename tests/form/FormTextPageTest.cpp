// The text page: which fields a choice and a type open, and the room the
// chosen size leaves them.
#include "FormTestSupport.h"

#include "ProjectFile.h"

using namespace form_test;
using kelmark::form::Colour;

namespace {

// Size item, text choice, text type (-1 for none).
void TextSetUp(WizardForm& f, int size, int choice, int type) {
    f.ChooseItem(Control::FileSizeLargeDevice, size);
    f.ChooseItem(Control::TextSections, choice);
    // With -1 the type list is left alone, so on a fresh form a text choice can be tried before a
    // type has been picked.
    if (type >= 0) {
        f.ChooseItem(Control::TextType, type);
    }
}

// The fixture holds no state. Each case gets its own form inside RunCase, so cases can't affect
// one another and their order doesn't matter.
class TextRules : public testing::TestWithParam<ActCase> {};
TEST_P(TextRules, ChangeExactlyTheirControls) {
    // RunCase sorts the names of the reported controls before comparing, so a case may list them
    // in any order, but one missing or one too many fails it.
    RunCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Form, TextRules,
    testing::Values(
        ActCase{"OmitEmptiesAndClosesEveryField",
                [](WizardForm& f) {
                    // Both texts open as characters, with something typed in Text 1, so that the
                    // act has a field to empty as well as two to close.
                    TextSetUp(f, 0, 3, 0);
                    Type(f, Control::Text1Characters, "abc");
                },
                [](WizardForm& f) { return f.ChooseItem(Control::TextSections, 0); },
                {Control::TextSections, Control::Text1Characters, Control::Text2Characters},
                [](const WizardForm& f) {
                    EXPECT_EQ(f.State(Control::Text1Characters).text, "");
                    // The hexadecimal fields are checked too, though they are not in the changed
                    // list: they were already closed while characters was the type.
                    for (Control c : {Control::Text1Characters, Control::Text2Characters,
                                      Control::Text1Hex, Control::Text2Hex}) {
                        EXPECT_FALSE(f.State(c).enabled);
                        EXPECT_EQ(f.State(c).colour, Colour::Parent);
                    }
                }},
        ActCase{"ChoiceWithoutTypeOpensNothing",
                nullptr,
                [](WizardForm& f) { return f.ChooseItem(Control::TextSections, 1); },
                {Control::TextSections},
                nullptr},
        ActCase{"PickingCharactersThenOpensTextOne",
                [](WizardForm& f) { TextSetUp(f, 0, 1, -1); },
                [](WizardForm& f) { return f.ChooseItem(Control::TextType, 0); },
                {Control::TextType, Control::Text1Characters, Control::Text2Characters},
                [](const WizardForm& f) {
                    EXPECT_TRUE(f.State(Control::Text1Characters).enabled);
                    EXPECT_EQ(f.State(Control::Text1Characters).colour, Colour::Window);
                    // Text 2 stays closed under choice 1, yet it is reported as changed along with
                    // Text 1.
                    EXPECT_FALSE(f.State(Control::Text2Characters).enabled);
                    // 24 bytes less the 4 of the serial field leave 20.
                    EXPECT_EQ(f.State(Control::Text1Characters).limit, 20);
                }},
        ActCase{"HexadecimalWithBothOpensBothMemos",
                [](WizardForm& f) {
                    TextSetUp(f, 1, 3, 0);
                    Type(f, Control::Text1Characters, "abc");
                    Type(f, Control::Text2Characters, "de");
                },
                [](WizardForm& f) { return f.ChooseItem(Control::TextType, 1); },
                {Control::TextType, Control::Text1Characters, Control::Text2Characters,
                 Control::Text1Hex, Control::Text2Hex},
                [](const WizardForm& f) {
                    EXPECT_EQ(f.State(Control::Text1Characters).text, "");
                    EXPECT_EQ(f.State(Control::Text2Characters).text, "");
                    EXPECT_FALSE(f.State(Control::Text1Characters).enabled);
                    EXPECT_TRUE(f.State(Control::Text1Hex).enabled &&
                                f.State(Control::Text2Hex).enabled);
                    // The characters typed above must not reach the order while hexadecimal is
                    // chosen, or it would hold texts of both types.
                    EXPECT_EQ(f.Entries().charText1, ""); // only the type in use is saved
                }},
        ActCase{"TheFirstTextTakesTheSharedRoom",
                [](WizardForm& f) { TextSetUp(f, 0, 3, 0); }, // 24 bytes, 4 of them serial
                [](WizardForm& f) { return Type(f, Control::Text1Characters, "abcde"); },
                {Control::Text1Characters, Control::Text2Characters},
                [](const WizardForm& f) {
                    // A field's limit is its own length plus the room still free. 24 - 4 - 5
                    // leaves 15 free, so Text 1 may hold 5 + 15 = 20 and the empty Text 2 may hold
                    // 15.
                    EXPECT_EQ(f.State(Control::Text1Characters).limit, 20);
                    EXPECT_EQ(f.State(Control::Text2Characters).limit, 15);
                }},
        ActCase{"FullHexRoomLeavesTheSecondMemoReadOnly",
                [](WizardForm& f) { TextSetUp(f, 0, 3, 1); }, // 48 digits, 8 serial
                [](WizardForm& f) { return Type(f, Control::Text1Hex, std::string(40, 'A')); },
                {Control::Text1Hex, Control::Text2Hex},
                [](const WizardForm& f) {
                    EXPECT_EQ(f.State(Control::Text1Hex).limit, 42);
                    // 48 - 8 - 40 leaves no digit for Text 2, so its limit is 0 and it turns
                    // read-only. Text 1 must stay editable, since deleting there is what makes
                    // room again.
                    EXPECT_EQ(f.State(Control::Text2Hex).limit, 0);
                    EXPECT_TRUE(f.State(Control::Text2Hex).readOnly);
                    EXPECT_FALSE(f.State(Control::Text1Hex).readOnly);
                }},
        ActCase{"DigitThatUsesUpTheRoomOddlyIsTakenBack",
                [](WizardForm& f) {
                    TextSetUp(f, 0, 3, 1);
                    // The digits alone would fit: 39 + 1 + 8 = 48. But an odd count takes a whole
                    // byte, so 39 digits need 20 bytes and the single digit 1, which with 4 serial
                    // bytes makes 25 of 24. Without the new digit it is 19 + 1 + 4 = 24.
                    Type(f, Control::Text1Hex, std::string(38, '1'));
                    Type(f, Control::Text2Hex, "2");
                },
                [](WizardForm& f) { return Type(f, Control::Text1Hex, "3"); },
                {Control::Text1Hex, Control::Text2Hex},
                [](const WizardForm& f) {
                    EXPECT_EQ(f.State(Control::Text1Hex).text, std::string(38, '1'));
                    EXPECT_EQ(f.State(Control::Text2Hex).text, "2");
                }},
        ActCase{"OddDigitIsTakenBackFromTheSecondMemoToo",
                [](WizardForm& f) {
                    TextSetUp(f, 0, 3, 1);
                    // The same sum with the odd digit arriving in Text 2: 37 digits take 19 bytes
                    // and 3 take 2, which with the serial field makes 25. Dropping just the last
                    // digit typed gives 19 + 1 + 4 = 24, so "22" stays.
                    Type(f, Control::Text1Hex, std::string(37, '1'));
                },
                [](WizardForm& f) { return Type(f, Control::Text2Hex, "222"); },
                {Control::Text1Hex, Control::Text2Hex},
                [](const WizardForm& f) {
                    EXPECT_EQ(f.State(Control::Text1Hex).text, std::string(37, '1'));
                    EXPECT_EQ(f.State(Control::Text2Hex).text, "22");
                }},
        ActCase{"EnteringTheChoicesEmptiesAClosedField",
                [](WizardForm& f) {
                    TextSetUp(f, 0, 1, 0);
                    // Choice 1 keeps Text 1 open, so moving the focus to the choices must report
                    // no change and leave its text as it was.
                    Type(f, Control::Text1Characters, "keep");
                },
                [](WizardForm& f) { return f.FocusEntered(Control::TextSections); },
                {},
                [](const WizardForm& f) {
                    EXPECT_EQ(f.State(Control::Text1Characters).text, "keep");
                }}),
    CaseName<ActCase>);

TEST(FormTextPage, NegativeRoomRefusesCharactersButAllowsDeleting) {
    WizardForm form;
    TextSetUp(form, 0, 1, 0);
    Type(form, Control::Text1Characters, std::string(20, 'a'));
    for (int i = 0; i < 4; ++i) {
        // Four steps take the serial field from 4 bytes to 8, which leaves 16 for a text that
        // already has 20 characters.
        form.StepCount(+1); // the serial field grows into the text's room
    }
    form.EditText(Control::Text1Characters, std::string(19, 'a'));
    // The free room is -3 here, so the limit comes to 16, below the 19 characters the field holds.
    EXPECT_EQ(form.State(Control::Text1Characters).limit, 19 + (24 - 19 - 8));
    EXPECT_FALSE(Type(form, Control::Text1Characters, "b").accepted);
    EXPECT_FALSE(form.State(Control::Text1Characters).readOnly);
    // 18 characters are still over the limit of 16. A shorter text has to be accepted all the
    // same, or the person could not work back to a length that fits.
    EXPECT_TRUE(form.EditText(Control::Text1Characters, std::string(18, 'a')).accepted);
}

// A person exploring the type list loses nothing typed: each type keeps its
// texts while the other is chosen (only the type in use is counted and
// saved), and a change that empties a field says so.
TEST(FormTextPage, EachTypeKeepsItsTextsWhileTheOtherIsChosen) {
    WizardForm form;
    TextSetUp(form, 1, 3, 0);
    Type(form, Control::Text1Characters, "Hello");
    Type(form, Control::Text2Characters, "de");
    const Outcome toHex = form.ChooseItem(Control::TextType, 1);
    EXPECT_EQ(form.State(Control::Text1Characters).text, "");
    EXPECT_EQ(toHex.announcements,
              std::vector<std::string>{"Text 1 (characters) and Text 2 (characters) put aside "
                                       "until they are chosen again."});
    EXPECT_EQ(form.Entries().charText1, "");
    // Hexadecimal gets a text of its own, so the switches below have to keep two sets apart.
    Type(form, Control::Text1Hex, "4142");

    form.ChooseItem(Control::TextType, 0);
    EXPECT_EQ(form.State(Control::Text1Characters).text, "Hello");
    EXPECT_EQ(form.State(Control::Text2Characters).text, "de");
    EXPECT_EQ(form.State(Control::Text1Hex).text, "");
    // Text 2's own 2 characters plus the free room: 52 bytes less 4 for the serial field and 7 for
    // "Hello" and "de", so 43. The "4142" put aside takes nothing from it.
    EXPECT_EQ(form.State(Control::Text2Characters).limit, 2 + 52 - 4 - 7);
    EXPECT_EQ(form.Entries().charText1, "Hello");
    form.ChooseItem(Control::TextType, 1);
    EXPECT_EQ(form.State(Control::Text1Hex).text, "4142");

    // A change of choice puts a section aside too.
    const Outcome choice = form.ChooseItem(Control::TextSections, 2);
    // Choice 2 closes Text 1 alone, and the empty Text 2 is not mentioned, so the announcement is
    // in the singular.
    EXPECT_EQ(choice.announcements,
              std::vector<std::string>{"Text 1 (hexadecimal) put aside until it is chosen again."});
    EXPECT_EQ(form.Entries().hexText1, "");
    form.ChooseItem(Control::TextSections, 3);
    EXPECT_EQ(form.State(Control::Text1Hex).text, "4142");
}

TEST(FormTextPage, TextBroughtBackIsCutToTheRoomLeft) {
    WizardForm form;
    TextSetUp(form, 0, 1, 0); // 20 characters beside a 4-byte serial field
    Type(form, Control::Text1Characters, std::string(20, 'a'));
    form.ChooseItem(Control::TextType, 1);
    // The serial field grows while the text is put aside, so the lack of room first matters when
    // the text comes back.
    form.StepCount(+1);
    form.StepCount(+1);
    form.ChooseItem(Control::TextType, 0);
    // The serial field now takes 6 of the 24 bytes, so 18 of the 20 characters return.
    EXPECT_EQ(form.State(Control::Text1Characters).text, std::string(18, 'a'));
}

TEST(FormTextPage, OpeningAFileForgetsTheTextPutAside) {
    WizardForm form;
    TextSetUp(form, 1, 1, 0);
    Type(form, Control::Text1Characters, "Hello");
    // This puts "Hello" aside, where a later return to characters would bring it back.
    form.ChooseItem(Control::TextType, 1);
    WizardForm saved;
    // The order comes from a second form that never held "Hello", so the text could reappear below
    // only from what the first form had put aside. Defaults are filled in before the entries are
    // read, so that the entries include them.
    const std::string file = [&] {
        saved.FillInSaveDefaults();
        kelmark::WizardEntries entries = saved.Entries();
        return kelmark::BuildProjectFile(entries, {});
    }();
    form.Open(file, static_cast<int>(file.size()));
    // The same size, choice and type as at the start: without the opening in between, these steps
    // would show "Hello" again.
    TextSetUp(form, 1, 1, 0);
    EXPECT_EQ(form.State(Control::Text1Characters).text, "");
}

} // namespace
