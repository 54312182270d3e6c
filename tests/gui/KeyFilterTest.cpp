/*
 * Types or pastes text into fields of the wizard form and compares what stays with what the field
 * may hold. A fixture first opens the fields for input, a table of cases drives one parameterised
 * test, and separate tests cover the counting style, the notice line and editing keys in a memo.
 * The last tests leave the window aside and compare the character sets with Qt's decoders for
 * Windows-1252 and code page 437.
 */
#include "FormText.h"
#include "TextCodec.h"
#include "WizardFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTest>

namespace {

class FilterFixture : public WizardTest {
protected:
    // Opens every filtered field as a person would: a size with room, a
    // name of one's own, both text sections of the type the field takes.
    void OpenForTyping(const QString& field) {
        Widget<RadioGroup>(w, FormControl::FileSizeLargeDevice)->Item(2)->click();
        Widget<QRadioButton>(w, FormControl::OwnFileName)->click();
        Widget<RadioGroup>(w, FormControl::TextSections)->Item(3)->click();
        // MemoHText1 and its like take row 1, hexadecimal; other fields, EditCText1 among them,
        // get row 0, characters.
        Choose(Widget<QComboBox>(w, FormControl::TextType), field.startsWith("Memo") ? 1 : 0);
    }
};

struct FilterCase {
    const char* name;
    const char* field;
    QString typed;
    QString kept;
    bool paste;
};

void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << c.name;
}

class KeyFilterTest : public FilterFixture, public ::testing::WithParamInterface<FilterCase> {};

QString TextOf(QWidget* field) {
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        return edit->text();
    }
    return qobject_cast<QPlainTextEdit*>(field)->toPlainText();
}

TEST_P(KeyFilterTest, KeepsOnlyTheFieldsCharacters) {
    const auto& c = GetParam();
    Choose(Widget<QComboBox>(w, FormControl::CountingStyle), 0); // hexadecimal start number
    QWidget* field = w->findChild<QWidget*>(QLatin1String(c.field));
    ASSERT_NE(field, nullptr);
    // The field has to be opened before it gets the focus, since a disabled widget takes none.
    OpenForTyping(QLatin1String(c.field));
    field->setFocus();
    if (c.paste) {
        Paste(field, c.typed);
    } else {
        Type(field, c.typed);
    }
    EXPECT_EQ(TextOf(field), c.kept);
}

// The paste cases show the filter working before the length limit: ab_c-de loses _ and - to become
// abcde and is then cut to abcd, where cutting first would leave abc. For addresses a character
// needs a byte in both code pages: € and ¾ are missing from 437 and Ω from Windows-1252, so all
// three go, while the text fields keep € and ¾.
INSTANTIATE_TEST_SUITE_P(
    Fields, KeyFilterTest,
    ::testing::Values(
        FilterCase{"phone", "EditPAreaCode", "(08) .x+-", "(08)+-", false},
        FilterCase{"phoneAccented", "EditFNumber", QString::fromUtf8("1é2ü3"), "123", false},
        FilterCase{"fileNameLettersAndDigits", "EditFile2Name", "a_-. Z9", "aZ9", false},
        FilterCase{"fileNameLimit", "EditFile2Name", "abcdef", "abcd", false},
        FilterCase{"extensionDigits", "EditFile2Ext", "x7a.9", "79", false},
        FilterCase{"extensionLimit", "EditFile2Ext", "123", "12", false},
        FilterCase{"hexBothCases", "MemoHText1", "fFGg0x9", "fF09", false},
        FilterCase{"hexAccented", "MemoHText2", QString::fromUtf8("aéb"), "ab", false},
        FilterCase{"serialHex", "EditSerialStartNum", "A1gZ", "A1", false},
        FilterCase{"addressKeepsSharedCharacters", "EditCity", QString::fromUtf8("Zürich é"),
                   QString::fromUtf8("Zürich é"), false},
        FilterCase{"addressDropsWhatTheOemPageLacks", "EditCompanyName", QString::fromUtf8("A€B¾C"),
                   "ABC", false},
        FilterCase{"addressDropsCharactersWithoutAByte", "EditContact", QString::fromUtf8("Ωmega"),
                   "mega", false},
        FilterCase{"textKeepsWindowsCharacters", "EditCText1", QString::fromUtf8("5€ ¾"),
                   QString::fromUtf8("5€ ¾"), false},
        FilterCase{"textDropsOthers", "EditCText2", QString::fromUtf8("a→bΩ"), "ab", false},
        FilterCase{"pastePhone", "EditPAreaCode", "(0)8 x-9\n", "(0)8-9", true},
        FilterCase{"pasteHexMemo", "MemoHText1", "12\n34 zz\tAB", "1234AB", true},
        FilterCase{"pasteFileNameCutToLimit", "EditFile2Name", "ab_c-de", "abcd", true},
        FilterCase{"pasteSerialHex", "EditSerialStartNum", "0x1F-2", "01F2", true},
        FilterCase{"pasteAddressLineBreaks", "EditStreetAddress", "1 Main\r\nStreet",
                   "1 MainStreet", true}),
    [](const auto& info) { return std::string(info.param.name); });

class KeyFilterBehaviourTest : public FilterFixture {};

TEST_F(KeyFilterBehaviourTest, SerialSetFollowsTheStyleAtEachKey) {
    Choose(Widget<QComboBox>(w, FormControl::CountingStyle), 0);
    Type(Widget<WizardLineEdit>(w, FormControl::StartNumber), "A");
    Choose(Widget<QComboBox>(w, FormControl::CountingStyle), 1); // clears the letter
    // The A is refused now although the same field took it a moment ago: the allowed set follows
    // the style in force when the key arrives.
    Type(Widget<WizardLineEdit>(w, FormControl::StartNumber), "A1");
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::StartNumber)->text(), "1");
}

// What a field leaves out of a paste is said on the page's notice line.
TEST_F(KeyFilterBehaviourTest, WhatIsLeftOutIsNamedOnTheNoticeLine) {
    auto* city = Widget<WizardLineEdit>(w, FormControl::City);
    city->setFocus();
    Paste(city, QString::fromUtf8("Łódź"));
    EXPECT_EQ(city->text(), QString::fromUtf8("ód"));
    auto* notice = Control<QLabel>(w, "LabelAddressNotice");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(
        notice->text(),
        QString::fromUtf8("\"Ł\" and \"ź\" left out of City: a project file cannot hold them."));
    // Nothing at all went in: said all the same.
    auto* area = Widget<WizardLineEdit>(w, FormControl::PhoneAreaCode);
    area->setFocus();
    Type(area, "x");
    EXPECT_TRUE(area->text().isEmpty());
    EXPECT_EQ(notice->text(), QString::fromUtf8("\"x\" left out of Phone area code: it takes "
                                                "digits, (, ), + and - only."));
}

TEST_F(KeyFilterBehaviourTest, BackspaceAndEnterInAMemo) {
    OpenForTyping(QStringLiteral("MemoHText1"));
    Widget<WizardMemo>(w, FormControl::Text1Hex)->setFocus();
    Type(Widget<WizardMemo>(w, FormControl::Text1Hex), "AB");
    QTest::keyClick(Widget<WizardMemo>(w, FormControl::Text1Hex), Qt::Key_Return);
    // Return is the main key and Enter the keypad's, so both are tried. A line break let through
    // would show up in toPlainText().
    QTest::keyClick(Widget<WizardMemo>(w, FormControl::Text1Hex), Qt::Key_Enter);
    EXPECT_EQ(Widget<WizardMemo>(w, FormControl::Text1Hex)->toPlainText(), "AB");
    // The filter must let editing keys pass: Backspace takes the B.
    QTest::keyClick(Widget<WizardMemo>(w, FormControl::Text1Hex), Qt::Key_Backspace);
    EXPECT_EQ(Widget<WizardMemo>(w, FormControl::Text1Hex)->toPlainText(), "A");
}

} // namespace

namespace {

TEST(TextCodecTest, EveryByteSurvivesTheWidgets) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        bytes.push_back(static_cast<char>(b));
    }
    // Going to characters and back must give all 256 values, including the five Windows-1252
    // leaves undefined, or opening and saving a file could alter its bytes.
    EXPECT_EQ(ToFileBytes(FromFileBytes(bytes)), bytes);
    EXPECT_EQ(FromFileBytes("\x80\xE9"), QString::fromUtf8("€é"));
}

// The form's character sets against Qt's own code pages: a storable
// character is a printable one Windows-1252 has a byte for; an address
// character is one code page 437 has too.
TEST(TextCodecTest, TheFormsSetsAreThoseOfTheCodePages) {
    // The upper half is enough: the printable characters below 0x80 are ASCII in both pages, and
    // the conditions below spell those out.
    QByteArray upper;
    for (int b = 0x80; b <= 0xFF; ++b) {
        upper.append(static_cast<char>(b));
    }
    const QString windows = QStringDecoder("windows-1252").decode(upper);
    const QString oem = QStringDecoder("IBM437").decode(upper);
    int address = 0;
    // 0x3000 lies above the highest character of either page's upper half and below the
    // surrogates, so one QChar holds each value.
    for (char32_t c = 0; c < 0x3000; ++c) {
        const QChar q(static_cast<char16_t>(c));
        // The range from 0xA0 is written out since isPrint() is false for the soft hyphen, 0xAD,
        // which counts as storable. For the rest isPrint() keeps out control characters the
        // decoder may yield for undefined bytes.
        const bool storable = (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF) ||
                              (windows.contains(q) && q.isPrint());
        EXPECT_EQ(kelmark::form::IsStorableCharacter(c), storable)
            << std::hex << static_cast<unsigned>(c);
        const bool inOem = c < 0x7F || (oem.contains(q) && q.isPrint());
        EXPECT_EQ(kelmark::form::IsAddressCharacter(c), storable && inOem)
            << std::hex << static_cast<unsigned>(c);
        address += kelmark::form::IsAddressCharacter(c) ? 1 : 0;
    }
    // 95 is the run from 0x20 to 0x7E; the other 53 lie above 0x7F.
    EXPECT_EQ(address, 95 + 53);
}

} // namespace
