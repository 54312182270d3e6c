// The pages' own ways with the keyboard and the notice line: arrow keys on
// lists and the count, typing into the memos up to the room left, deleting
// where no room is left. That every widget shows the form after each act is
// BindingTableTest's; the rules themselves are tested in tests/form.
#include "WizardFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

class SerialPageTest : public WizardTest {
protected:
    void Up() { Click(Control<QToolButton>(w, "SpinButtonPg4Up")); }
    void Down() { Click(Control<QToolButton>(w, "SpinButtonPg4Down")); }
};

// Down, then Up on the counting style (a person exploring it) leaves the
// start number as typed; the page's notice line says what each step did.
TEST_F(SerialPageTest, ExploringTheStylesWithArrowsKeepsTheStartNumber) {
    Widget<Notebook>(w, FormControl::Pages)->setCurrentIndex(3);
    auto* style = Widget<QComboBox>(w, FormControl::CountingStyle);
    auto* start = Widget<WizardLineEdit>(w, FormControl::StartNumber);
    auto* notice = Control<QLabel>(w, "LabelSerializationNotice");
    Choose(style, 0);
    Type(start, "ABCDEF");
    style->setFocus();
    QTest::keyClick(style, Qt::Key_Down);
    EXPECT_TRUE(start->text().isEmpty());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), "Serialization starting number ABCDEF put aside: Decimal (BCD) "
                              "takes digits only. It comes back with Hexadecimal.");
    QTest::keyClick(style, Qt::Key_Up);
    EXPECT_EQ(start->text(), "ABCDEF");
    EXPECT_EQ(notice->text(), "Serialization starting number ABCDEF back.");
    // The notice is news only while its page is shown.
    Widget<Notebook>(w, FormControl::Pages)->setCurrentIndex(4);
    EXPECT_TRUE(notice->text().isEmpty());
}

TEST_F(SerialPageTest, ArrowKeysInTheCountFieldStep) {
    Widget<WizardLineEdit>(w, FormControl::SerialByteCount)->setFocus();
    QTest::keyClick(Widget<WizardLineEdit>(w, FormControl::SerialByteCount), Qt::Key_Up);
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::SerialByteCount)->text(), "5");
    QTest::keyClick(Widget<WizardLineEdit>(w, FormControl::SerialByteCount), Qt::Key_Down);
    QTest::keyClick(Widget<WizardLineEdit>(w, FormControl::SerialByteCount), Qt::Key_Down);
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::SerialByteCount)->text(), "3");
}

class TextPageTest : public WizardTest {
protected:
    void SetUpText(int size, int choice, int type) {
        Widget<Notebook>(w, FormControl::Pages)
            ->setCurrentIndex(4); // notices show on the page in view
        Widget<RadioGroup>(w, FormControl::FileSizeLargeDevice)->Item(size)->click();
        Widget<RadioGroup>(w, FormControl::TextSections)->Item(choice)->click();
        Choose(Widget<QComboBox>(w, FormControl::TextType), type);
    }
};

// The type in use alone is counted and saved; what was typed as the other
// type comes back when it is chosen again, and the notice line says so.
TEST_F(TextPageTest, SwitchingTypePutsTheOtherKindAsideAndBringsItBack) {
    SetUpText(1, 3, 0);
    auto* text1 = Widget<WizardLineEdit>(w, FormControl::Text1Characters);
    auto* text2 = Widget<WizardLineEdit>(w, FormControl::Text2Characters);
    auto* hex1 = Widget<WizardMemo>(w, FormControl::Text1Hex);
    auto* notice = Control<QLabel>(w, "LabelTextNotice");
    Type(text1, "Hello");
    Type(text2, "de");
    Choose(Widget<QComboBox>(w, FormControl::TextType), 1);
    EXPECT_TRUE(text1->text().isEmpty() && text2->text().isEmpty());
    EXPECT_TRUE(hex1->isEnabled() && Widget<WizardMemo>(w, FormControl::Text2Hex)->isEnabled());
    EXPECT_FALSE(text1->isEnabled());
    EXPECT_EQ(notice->text(), "Text 1 (characters) and Text 2 (characters) put aside until they "
                              "are chosen again.");
    EXPECT_TRUE(w->Entries().charText1.empty()); // not counted, not saved
    Type(hex1, "4142");

    Choose(Widget<QComboBox>(w, FormControl::TextType), 0);
    EXPECT_EQ(text1->text(), "Hello");
    EXPECT_EQ(text2->text(), "de");
    EXPECT_TRUE(hex1->toPlainText().isEmpty());
    EXPECT_EQ(w->Entries().charText1, "Hello");
    EXPECT_TRUE(w->Entries().hexText1.empty());
    Choose(Widget<QComboBox>(w, FormControl::TextType), 1);
    EXPECT_EQ(hex1->toPlainText(), "4142");

    // A change of choice puts the section aside too, and says so.
    Widget<RadioGroup>(w, FormControl::TextSections)->Item(2)->click();
    EXPECT_TRUE(hex1->toPlainText().isEmpty());
    EXPECT_EQ(notice->text(), "Text 1 (hexadecimal) put aside until it is chosen again.");
    Widget<RadioGroup>(w, FormControl::TextSections)->Item(3)->click();
    EXPECT_EQ(hex1->toPlainText(), "4142");
    EXPECT_EQ(notice->text(), "Text 1 (hexadecimal) back.");
}

// Arrow keys on the type list (as a person explores it) lose nothing.
TEST_F(TextPageTest, ExploringTheTypeListWithArrowsKeepsTheText) {
    SetUpText(1, 1, 0);
    auto* text1 = Widget<WizardLineEdit>(w, FormControl::Text1Characters);
    Type(text1, "Hello");
    QComboBox* type = Widget<QComboBox>(w, FormControl::TextType);
    QTest::keyClick(type, Qt::Key_Down);
    EXPECT_EQ(type->currentIndex(), 1);
    QTest::keyClick(type, Qt::Key_Up);
    EXPECT_EQ(type->currentIndex(), 0);
    EXPECT_EQ(text1->text(), "Hello");
}

TEST_F(TextPageTest, DigitThatUsesUpTheRoomOddlyIsTakenBack) {
    SetUpText(0, 3, 1);
    Type(Widget<WizardMemo>(w, FormControl::Text1Hex), QString(38, '1'));
    Type(Widget<WizardMemo>(w, FormControl::Text2Hex), "2");
    EXPECT_EQ(Widget<WizardMemo>(w, FormControl::Text2Hex)->toPlainText(), "2");
    Type(Widget<WizardMemo>(w, FormControl::Text1Hex),
         "3"); // 39 + 1 = 40: no room left and an odd count
    EXPECT_EQ(Widget<WizardMemo>(w, FormControl::Text1Hex)->toPlainText(), QString(38, '1'));
    EXPECT_EQ(Widget<WizardMemo>(w, FormControl::Text2Hex)->toPlainText(), "2");
    // The length kept is the one left, so the same digit is taken back again.
    Type(Widget<WizardMemo>(w, FormControl::Text1Hex), "3");
    EXPECT_EQ(Widget<WizardMemo>(w, FormControl::Text1Hex)->toPlainText(), QString(38, '1'));
}

TEST_F(TextPageTest, OddDigitIsTakenBackFromTheSecondMemoToo) {
    SetUpText(0, 3, 1);
    Type(Widget<WizardMemo>(w, FormControl::Text1Hex), QString(37, '1'));
    Type(Widget<WizardMemo>(w, FormControl::Text2Hex),
         "222"); // the third digit uses up the room with an odd count
    EXPECT_EQ(Widget<WizardMemo>(w, FormControl::Text1Hex)->toPlainText(), QString(37, '1'));
    EXPECT_EQ(Widget<WizardMemo>(w, FormControl::Text2Hex)->toPlainText(), "22");
    Type(Widget<WizardMemo>(w, FormControl::Text2Hex), "2");
    EXPECT_EQ(Widget<WizardMemo>(w, FormControl::Text2Hex)->toPlainText(), "22");
}

TEST_F(TextPageTest, EnteringTheChoiceGroupRunsTheChoiceAgain) {
    SetUpText(0, 1, 0);
    Type(Widget<WizardLineEdit>(w, FormControl::Text1Characters), "keep");
    Widget<QComboBox>(w, FormControl::TextType)->setFocus();
    Widget<RadioGroup>(w, FormControl::TextSections)->Item(1)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::Text1Characters)->text(), "keep");
    EXPECT_TRUE(Widget<WizardLineEdit>(w, FormControl::Text1Characters)->isEnabled());
    EXPECT_FALSE(Widget<WizardLineEdit>(w, FormControl::Text2Characters)->isEnabled());
}

TEST_F(TextPageTest, NegativeRoomRefusesCharactersButAllowsDeleting) {
    SetUpText(0, 1, 0);
    Type(Widget<WizardLineEdit>(w, FormControl::Text1Characters), QString(20, 'a'));
    for (int i = 0; i < 4; ++i) {
        Click(Control<QToolButton>(
            w, "SpinButtonPg4Up")); // the serial field grows into the text's room
    }
    Widget<WizardLineEdit>(w, FormControl::Text1Characters)->setFocus();
    Widget<WizardLineEdit>(w, FormControl::Text1Characters)->end(false);
    QTest::keyClick(Widget<WizardLineEdit>(w, FormControl::Text1Characters), Qt::Key_Backspace);
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::Text1Characters)->Limit(), 19 + (24 - 19 - 8));
    Type(Widget<WizardLineEdit>(w, FormControl::Text1Characters), "b");
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::Text1Characters)->text(), QString(19, 'a'));
    EXPECT_FALSE(Widget<WizardLineEdit>(w, FormControl::Text1Characters)->isReadOnly());
    QTest::keyClick(Widget<WizardLineEdit>(w, FormControl::Text1Characters), Qt::Key_Backspace);
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::Text1Characters)->text(), QString(18, 'a'));
}

} // namespace
