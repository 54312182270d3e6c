// Nothing the person typed or chose changes without their say: a choice
// explored and taken back leaves every field as it was, and whatever a
// choice, a filter, a limit, Save or a damaged file changes is said.
#include "FormTestSupport.h"

#include "FixtureOrders.h"

using namespace form_test;
using kelmark::form::AccessCodeAnswer;
using kelmark::form::AllControls;
using kelmark::form::ControlState;
using kelmark::form::MessageKind;

namespace {

// The states come in the order of AllControls(), so index i means the same control in any two
// snapshots. ExploredChoices relies on this when it compares them pairwise and names the control
// that differs.
std::vector<ControlState> StatesOf(const WizardForm& form) {
    std::vector<ControlState> states;
    for (Control c : AllControls()) {
        states.push_back(form.State(c));
    }
    return states;
}

// Joins the announcements with single spaces. No announcements give an empty string, which is how
// a LeftOutCase states that nothing should be said.
std::string Said(const Outcome& outcome) {
    std::string text;
    for (const std::string& announcement : outcome.announcements) {
        text += (text.empty() ? "" : " ") + announcement;
    }
    return text;
}

// ---- A choice explored and taken back ----

struct ExploreCase {
    const char* name;
    // Brings the form to the starting point. Its outcomes are dropped, and the snapshot to return
    // to is taken only after it has run.
    std::function<void(WizardForm&)> before;
    // The acts of exploring: each changes a field the person filled and
    // says so; the last one returns to where the person started.
    std::vector<std::function<Outcome(WizardForm&)>> acts;
    // Matched to the acts by index and searched for as a substring, so a row may give only the
    // telling part of a long sentence. A new act needs a new entry here too.
    std::vector<const char*> said; // a piece of what each act says
};
void PrintTo(const ExploreCase& c, std::ostream* os) {
    *os << c.name;
}

// Type 0 fills the character fields with "Hello" and "World"; type 1 fills the hexadecimal ones
// with three bytes and two bytes. Size, text choice and type are set before the typing because
// they decide which text fields are open and how much fits.
void TextPageWithBothTexts(WizardForm& f, int type) {
    f.ChooseItem(Control::FileSizeLargeDevice, 1); // 52 bytes
    f.ChooseItem(Control::TextSections, 3);
    f.ChooseItem(Control::TextType, type);
    Type(f, type == 0 ? Control::Text1Characters : Control::Text1Hex,
         type == 0 ? "Hello" : "48656C");
    Type(f, type == 0 ? Control::Text2Characters : Control::Text2Hex, type == 0 ? "World" : "6C6F");
}

// The returned lambda outlives this call, since the case table stores it in a std::function. The
// arguments must therefore be captured by value; a reference would dangle. The same holds for Step
// and Tick.
auto Choose(Control c, int index) {
    return [c, index](WizardForm& f) { return f.ChooseItem(c, index); };
}
auto Step(int step) {
    return [step](WizardForm& f) { return f.StepCount(step); };
}
auto Tick(Control c) {
    return [c](WizardForm& f) { return f.Check(c, true); };
}

class ExploredChoices : public testing::TestWithParam<ExploreCase> {};
TEST_P(ExploredChoices, LeaveEveryFieldAsItWasAndSayWhatTheyMoved) {
    const ExploreCase& c = GetParam();
    WizardForm form;
    c.before(form);
    const std::vector<ControlState> before = StatesOf(form);
    // With const auto this is a copy even if Entries() returns a reference, so the acts cannot
    // alter what the end result is compared with.
    const auto entries = form.Entries();
    // Stops the test before c.said[i] could be read past its end by a row with more acts than
    // sentences.
    ASSERT_EQ(c.acts.size(), c.said.size());
    for (std::size_t i = 0; i < c.acts.size(); ++i) {
        const Outcome outcome = c.acts[i](form);
        // One act must give exactly one announcement, even when it closes one field and reopens
        // another. It is an ASSERT because the next line reads announcements[0].
        ASSERT_EQ(outcome.announcements.size(), 1u) << "act " << i << ": " << Said(outcome);
        EXPECT_NE(outcome.announcements[0].find(c.said[i]), std::string::npos)
            << "act " << i << ": " << outcome.announcements[0];
    }
    // Every control as it was; a closed field's limit is worked out anew
    // when it opens.
    const std::vector<ControlState> after = StatesOf(form);
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Both states are copied so that the two members below can be levelled without touching
        // the snapshots.
        ControlState was = before[i];
        ControlState is = after[i];
        // Only a control that is disabled in both snapshots gets this allowance. In every other
        // case limit and readOnly go into the comparison as they are.
        if (!was.enabled && !is.enabled) {
            is.limit = was.limit;
            is.readOnly = was.readOnly;
        }
        EXPECT_EQ(is, was) << kelmark::form::NameOf(AllControls()[i]);
    }
    // The control states show what the person sees; these lines check that the entries behind them
    // came back too, for one text, the start number and the file name.
    EXPECT_EQ(form.Entries().charText1, entries.charText1);
    EXPECT_EQ(form.Entries().serialStartNumber, entries.serialStartNumber);
    EXPECT_EQ(form.Entries().fileName, entries.fileName);
}
// In the text rows choice 3 has both texts, 2 only Text 2, 1 only Text 1 and 0 none. Going 3, 2,
// 1, 2, 3 therefore puts Text 1 aside, swaps it for Text 2, swaps back, and at last has both
// again.
INSTANTIATE_TEST_SUITE_P(
    Form, ExploredChoices,
    testing::Values(
        // Up, Up, Down, Down on the text choices.
        ExploreCase{"TextChoicesWithTwoTexts",
                    [](WizardForm& f) { TextPageWithBothTexts(f, 0); },
                    {Choose(Control::TextSections, 2), Choose(Control::TextSections, 1),
                     Choose(Control::TextSections, 2), Choose(Control::TextSections, 3)},
                    {"Text 1 (characters) put aside until it is chosen again.",
                     "Text 2 (characters) put aside until it is chosen again. Text 1 "
                     "(characters) back.",
                     "Text 2 (characters) back", "Text 1 (characters) back."}},
        ExploreCase{"OmitAndBackWithHexTexts",
                    [](WizardForm& f) { TextPageWithBothTexts(f, 1); },
                    {Choose(Control::TextSections, 0), Choose(Control::TextSections, 3)},
                    {"Text 1 (hexadecimal) and Text 2 (hexadecimal) put aside until they are",
                     "Text 1 (hexadecimal) and Text 2 (hexadecimal) back."}},
        ExploreCase{"TextTypes",
                    [](WizardForm& f) { TextPageWithBothTexts(f, 0); },
                    {Choose(Control::TextType, 1), Choose(Control::TextType, 0)},
                    {"put aside", "Text 1 (characters) and Text 2 (characters) back."}},
        // Down, then Up on the counting style.
        ExploreCase{"CountingStyleWithHexStartNumber",
                    [](WizardForm& f) {
                        // Style 0 is hexadecimal and style 1 is Decimal (BCD). ABCDEF has no digit
                        // that BCD could keep, so the whole number is put aside instead of being
                        // cut.
                        f.ChooseItem(Control::CountingStyle, 0);
                        Type(f, Control::StartNumber, "ABCDEF");
                    },
                    {Choose(Control::CountingStyle, 1), Choose(Control::CountingStyle, 0)},
                    {"Serialization starting number ABCDEF put aside: Decimal (BCD) takes "
                     "digits only. It comes back with Hexadecimal.",
                     "Serialization starting number ABCDEF back."}},
        ExploreCase{"CountStepsUnderALongStartNumber",
                    [](WizardForm& f) {
                        // BCD holds two digits a byte, so the four serial bytes of a new form take
                        // all eight digits. Three bytes keep 123456 and two keep 1234. The cut
                        // ends add up, first 78, then 5678, and each step up gives two digits back
                        // until the number is whole.
                        f.ChooseItem(Control::CountingStyle, 1);
                        Type(f, Control::StartNumber, "12345678");
                    },
                    {Step(-1), Step(-1), Step(+1), Step(+1)},
                    {"Serialization starting number cut to 123456: 6 digits fit. 78 comes back",
                     "cut to 1234: 4 digits fit. 5678 comes back", "cut to 123456",
                     "Serialization starting number 12345678 back."}},
        ExploreCase{"DecimalAsciiAndBack",
                    [](WizardForm& f) {
                        // Decimal (ASCII), style 2, needs a whole byte for each digit. The same
                        // four bytes then hold 1234 instead of 12345678, so changing the style
                        // cuts the number although the count stays.
                        f.ChooseItem(Control::CountingStyle, 1);
                        Type(f, Control::StartNumber, "12345678");
                    },
                    {Choose(Control::CountingStyle, 2), Choose(Control::CountingStyle, 1)},
                    {"cut to 1234: 4 digits fit. 5678 comes back", "12345678 back."}},
        ExploreCase{
            "SizeWithoutAFileName",
            [](WizardForm& f) {
                // Size 0 allows a file name and size 3 does not. Name, extension and write
                // protection leave and return together, and a single sentence has to cover them
                // all.
                f.ChooseItem(Control::FileSizeLargeDevice, 0);
                f.Check(Control::OwnFileName, true);
                Type(f, Control::FileName, "ORDR");
                Type(f, Control::FileExtension, "7");
                f.Check(Control::WriteProtect, true);
            },
            {Choose(Control::FileSizeLargeDevice, 3), Choose(Control::FileSizeLargeDevice, 0)},
            {"The name ORDR.7 and write protection put aside: \"Up to 121 bytes (no file "
             "name)\" has no file name. They come back with a size that has one.",
             "The name ORDR.7 and write protection back."}},
        ExploreCase{"DefaultNameAndBack",
                    [](WizardForm& f) {
                        // Unlike the size change above, the default name does not put the typed
                        // one aside: ORDR.7 is kept and merely goes unused, and the sentence must
                        // say so.
                        f.ChooseItem(Control::FileSizeLargeDevice, 0);
                        f.Check(Control::OwnFileName, true);
                        Type(f, Control::FileName, "ORDR");
                        Type(f, Control::FileExtension, "7");
                    },
                    {Tick(Control::DefaultFileName), Tick(Control::OwnFileName)},
                    {"The name ORDR.7 is kept but not used: the file is named IDNR.0.",
                     "The name ORDR.7 is used again."}}),
    CaseName<ExploreCase>);

// A text comes back as long as it was: the room is counted without the
// fields the same change closes.
TEST(FormKeepsTheOrder, TextComesBackWholeBesideTheHexTextItReplaces) {
    // The room is 24 - 4 = 20 bytes. If the hexadecimal text were still counted while the
    // characters return, 22 digits (11 bytes) would leave 9 places, one too few for the ten
    // letters, and 42 digits would leave none.
    for (int digits : {22, 42}) {
        WizardForm form;
        form.ChooseItem(Control::FileSizeLargeDevice, 0); // 24 bytes, 4 of them serial
        form.ChooseItem(Control::TextSections, 3);
        form.ChooseItem(Control::TextType, 0);
        Type(form, Control::Text1Characters, "ABCDEFGHIJ");
        form.ChooseItem(Control::TextType, 1);
        Type(form, Control::Text1Hex, std::string(static_cast<std::size_t>(digits), 'A'));
        // Makes sure that the long hexadecimal text was really taken in; a shortened one would
        // leave room by itself and prove nothing.
        ASSERT_EQ(form.State(Control::Text1Hex).text.size(), static_cast<std::size_t>(digits));
        form.ChooseItem(Control::TextType, 0);
        EXPECT_EQ(form.State(Control::Text1Characters).text, "ABCDEFGHIJ") << digits << " digits";
        // A text whose field has closed must also leave the entries, not only disappear from view.
        EXPECT_EQ(form.Entries().hexText1, "");
    }
}

TEST(FormKeepsTheOrder, TextThatNoLongerFitsComesBackCutAndSaysWhat) {
    WizardForm form;
    form.ChooseItem(Control::FileSizeLargeDevice, 0);
    form.ChooseItem(Control::TextSections, 1);
    form.ChooseItem(Control::TextType, 0);
    Type(form, Control::Text1Characters, "abcdefghijklmnopqrst"); // the 20 characters of room
    form.ChooseItem(Control::TextType, 1);
    // The serial field grows from 4 to 6 bytes while the characters are put aside, so the room
    // falls from 20 to 18. Nothing can be cut until the text returns, and then "st", its last two
    // letters, is lost and quoted.
    form.StepCount(+1);
    form.StepCount(+1);
    const Outcome back = form.ChooseItem(Control::TextType, 0);
    EXPECT_EQ(form.State(Control::Text1Characters).text, "abcdefghijklmnopqr");
    EXPECT_EQ(back.announcements,
              std::vector<std::string>{"Text 1 (characters) back without its end: the file size "
                                       "has no room for \"st\"."});
}

// ---- Access codes ----

// Code "a" grants list A, "b" list B, "c" list C.
class LetterCodes : public kelmark::form::AccessCodeCheck {
public:
    // Any other code returns the answer as it was constructed, with no list set here.
    AccessCodeAnswer Check(std::string_view typed) const override {
        AccessCodeAnswer answer;
        if (typed == "a") {
            answer.granted = {kelmark::DeviceList::A};
        } else if (typed == "b") {
            answer.granted = {kelmark::DeviceList::B};
        } else if (typed == "c") {
            answer.granted = {kelmark::DeviceList::C};
        }
        return answer;
    }
};

// Opens the dialog, types and confirms, in that order. Only the outcome of confirming is returned,
// so the callers' checks on announcements do not cover the first two steps.
Outcome EnterCode(WizardForm& form, const std::string& code) {
    form.OpenAccessCodeDialog();
    form.EditText(Control::AccessCode, code);
    return form.ConfirmAccessCode();
}

TEST(FormKeepsTheOrder, AnAccessCodeKeepsTheDeviceItsListOffers) {
    const std::string device64 = "64K-bits Kelmark (KM-64A/KM-64B)";
    // The form receives a pointer to this object, so it is declared before the forms and outlives
    // them.
    const LetterCodes codes;
    for (const char* code : {"a", "b", "c"}) {
        WizardForm form(&codes);
        form.ChooseItem(Control::Device, 2);
        ASSERT_EQ(form.Entries().deviceText, device64);
        // Choosing the device is itself a change. Clearing the mark here lets the last check speak
        // of the access code alone.
        form.MarkUnmodified();
        const Outcome outcome = EnterCode(form, code);
        // Shows that the code really brought in a longer list. Without this, a refused code that
        // changed nothing would pass the checks below.
        EXPECT_GT(form.State(Control::Device).items.size(), 3u) << code;
        // The device is compared by its text, not by its index, because the same device may stand
        // at another place in the new list.
        EXPECT_EQ(form.Entries().deviceText, device64) << code;
        EXPECT_TRUE(form.PageComplete(1));
        EXPECT_TRUE(outcome.announcements.empty()) << Said(outcome);
        EXPECT_FALSE(form.Modified()); // the order is the same
    }
}

TEST(FormKeepsTheOrder, AnAccessCodeWhoseListLacksTheDeviceClearsItAndSaysSo) {
    const LetterCodes codes;
    WizardForm form(&codes);
    // List B has to be granted first, so that the form holds a device which the later code "a"
    // takes away.
    EnterCode(form, "b");
    form.ChooseItem(Control::Device, 1); // the 8K-bit device, which list A lacks
    ASSERT_EQ(form.Entries().deviceText, "8K-bits Kelmark (KM-8A/KM-8B)");
    const Outcome outcome = EnterCode(form, "a");
    // -1 means that no item is selected. With no device the page counts as incomplete;
    // PageComplete numbers pages from 0, so 1 is the page that the message calls Device (2).
    EXPECT_EQ(form.State(Control::Device).selected, -1);
    EXPECT_FALSE(form.PageComplete(1));
    EXPECT_EQ(outcome.announcements,
              std::vector<std::string>{"The new device list does not offer 8K-bits Kelmark "
                                       "(KM-8A/KM-8B): no device is chosen now. Please choose "
                                       "one on the Device (2) page."});
}

// ---- What typing leaves out ----

struct LeftOutCase {
    const char* name;
    Control field;
    std::string before; // the field's text before typing at its end
    std::string offered;
    std::string after;
    std::string said; // empty: nothing
};
void PrintTo(const LeftOutCase& c, std::ostream* os) {
    *os << c.name;
}
class LeftOut : public testing::TestWithParam<LeftOutCase> {};
// The choices at the start open every field that the rows type into: file name and extension, Text
// 1 as characters, and a BCD start number. The text before is typed first and its outcome is not
// checked; only the second typing is judged.
TEST_P(LeftOut, IsNamedWithTheReason) {
    const LeftOutCase& c = GetParam();
    WizardForm form;
    form.ChooseItem(Control::FileSizeLargeDevice, 0);
    form.Check(Control::OwnFileName, true);
    form.ChooseItem(Control::TextSections, 1);
    form.ChooseItem(Control::TextType, 0);
    form.ChooseItem(Control::CountingStyle, 1);
    Type(form, c.field, c.before);
    const Outcome outcome = Type(form, c.field, c.offered);
    EXPECT_EQ(form.State(c.field).text, c.after);
    // The whole wording is compared here, not a piece of it, so an additional or reordered
    // sentence fails the row.
    EXPECT_EQ(Said(outcome), c.said);
}
// The rows fix the wording as well as the filter. Each character is named once, in order of first
// appearance, and a blank is written as the word space. In "1-23" the filter acts before the
// limit: "-" goes, 123 remains, and the 3 exceeds two characters, giving two sentences.
INSTANTIATE_TEST_SUITE_P(
    Form, LeftOut,
    testing::Values(
        LeftOutCase{"AddressCharacterWithoutAByte", Control::City, "", "São Paulo", "So Paulo",
                    "\"ã\" left out of City: a project file cannot hold it."},
        LeftOutCase{"SeveralNamedOnce", Control::City, "", "Łódź", "ód",
                    "\"Ł\" and \"ź\" left out of City: a project file cannot hold them."},
        LeftOutCase{"PhoneExtension", Control::PhoneNumber, "", "555 0100 ext. 12", "555010012",
                    "space, \"e\", \"x\", \"t\" and \".\" left out of Phone number: it takes "
                    "digits, (, ), + and - only."},
        LeftOutCase{"FifthNameCharacter", Control::FileName, "ORDR", "X", "ORDR",
                    "\"X\" left out of File name: it holds 4 characters at most."},
        LeftOutCase{"FilterAndLimitTogether", Control::FileExtension, "", "1-23", "12",
                    "\"-\" left out of File extension: it takes digits only. \"3\" left out of "
                    "File extension: it holds 2 characters at most."},
        LeftOutCase{"PasteIntoAFullText", Control::Text1Characters, std::string(20, 'a'), "more",
                    std::string(20, 'a'),
                    "\"more\" left out of Text 1 (characters): the file size has no more room."},
        LeftOutCase{"LetterInADecimalStartNumber", Control::StartNumber, "12", "3A", "123",
                    "\"A\" left out of Serialization starting number: Decimal (BCD) "
                    "takes digits only."},
        LeftOutCase{"EverythingFits", Control::City, "", "Zürich", "Zürich", ""}),
    CaseName<LeftOutCase>);

// A step the count cannot take is said, not only ignored.
TEST(FormKeepsTheOrder, TheCountSaysItsLimits) {
    WizardForm form;
    // A new form has 4 serial bytes, so two steps down reach the fewest, 2, and the third is the
    // one refused.
    for (int i = 0; i < 2; ++i) {
        form.StepCount(-1);
    }
    const Outcome fewest = form.StepCount(-1);
    // A refused step must report no changed control, besides saying why.
    EXPECT_TRUE(fewest.changed.empty());
    EXPECT_EQ(fewest.announcements,
              std::vector<std::string>{"The serial field has its fewest bytes: 2."});
    // The refused step left the count at 2, so 22 silent steps lead exactly to 24, and the next
    // one is refused.
    for (int i = 0; i < 22; ++i) {
        EXPECT_TRUE(form.StepCount(+1).announcements.empty());
    }
    EXPECT_EQ(form.StepCount(+1).announcements,
              std::vector<std::string>{"The serial field has its most bytes: 24."});
}

// For other fields the notice quotes the characters left out. For the access code it must stay
// empty even though the text has a line break in it, or part of the code would be shown.
TEST(FormKeepsTheOrder, ASecretIsNeverQuoted) {
    WizardForm form;
    form.OpenAccessCodeDialog();
    EXPECT_EQ(form.LeftOutNotice(Control::AccessCode, "se\ncret", 0), "");
}

// ---- Save and Open say what they change ----

TEST(FormKeepsTheOrder, SaveNamesTheDefaultsItFillsIn) {
    WizardForm form;
    // The notes must be read before the defaults are filled in. Afterwards nothing is left
    // unchosen and they are empty, as the last check shows.
    EXPECT_EQ(form.SaveNotes(),
              "Save filled in what was not chosen: the device 16K-bits Kelmark (KM-16A/KM-16B), "
              "the file size Up to 24 bytes, the file name IDNR.0, the counting style Decimal "
              "(ASCII), the start number 0 and the text choice \"Omit additional text.\".");
    form.FillInSaveDefaults();
    EXPECT_EQ(form.SaveNotes(), "");
}

TEST(FormKeepsTheOrder, SaveSaysAnOddHexTextGetsALeadingZero) {
    WizardForm form;
    // Everything that Save would otherwise fill in is chosen here, so the note on the hexadecimal
    // text stands alone. ABC has three digits and becomes the two bytes 0A and BC. The one-digit
    // start number gets no note.
    form.ChooseItem(Control::Device, 1);
    form.ChooseItem(Control::FileSizeLargeDevice, 1);
    form.Check(Control::DefaultFileName, true);
    form.ChooseItem(Control::CountingStyle, 0);
    Type(form, Control::StartNumber, "1");
    form.ChooseItem(Control::TextSections, 1);
    form.ChooseItem(Control::TextType, 1);
    Type(form, Control::Text1Hex, "ABC");
    EXPECT_EQ(form.SaveNotes(), "Text 1 (hexadecimal) ABC was written as 0ABC, in whole bytes.");
}

TEST(FormKeepsTheOrder, ADamagedFileOpensAndSaysWhatTheCheckFound) {
    const std::string whole = ReadFixture("directory_16k.0");
    // The file must be longer than 200 bytes, or the shortened copy below would equal the whole
    // one and index 40 might not exist.
    ASSERT_GT(whole.size(), 200u);
    // The undamaged file opens without messages, so those seen below come from the damage.
    EXPECT_TRUE(WizardForm().Open(whole, static_cast<int>(whole.size())).messages.empty());

    std::string flipped = whole;
    // Exclusive or with 1 flips the lowest bit, so the byte is sure to differ whatever it held.
    flipped[40] = static_cast<char>(flipped[40] ^ 0x01); // a data byte of page 1
    const std::string cut = whole.substr(0, 200);
    for (const std::string& file : {flipped, cut}) {
        WizardForm form;
        const Outcome outcome = form.Open(file, static_cast<int>(file.size()));
        // Damage does not stop the file from opening: it is accepted and the warning goes with it.
        EXPECT_TRUE(outcome.accepted);
        // Must be an ASSERT, since calling back() on an empty list is undefined.
        ASSERT_FALSE(outcome.messages.empty());
        const std::string& text = outcome.messages.back().text;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix. Only the last message is examined; others may come before it.
        EXPECT_EQ(text.rfind("This file is damaged: ", 0), 0u) << text;
        EXPECT_NE(text.find("may hold damaged values"), std::string::npos) << text;
    }
}

} // namespace
