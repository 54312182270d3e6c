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
    Control<Notebook>(w, "TabBook")->setCurrentIndex(3);
    auto* style = Control<QComboBox>(w, "ComboBoxCountStyle");
    auto* start = Control<WizardLineEdit>(w, "EditSerialStartNum");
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
    Control<Notebook>(w, "TabBook")->setCurrentIndex(4);
    EXPECT_TRUE(notice->text().isEmpty());
}

TEST_F(SerialPageTest, ArrowKeysInTheCountFieldStep) {
    Control<WizardLineEdit>(w, "EditNum")->setFocus();
    QTest::keyClick(Control<WizardLineEdit>(w, "EditNum"), Qt::Key_Up);
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditNum")->text(), "5");
    QTest::keyClick(Control<WizardLineEdit>(w, "EditNum"), Qt::Key_Down);
    QTest::keyClick(Control<WizardLineEdit>(w, "EditNum"), Qt::Key_Down);
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditNum")->text(), "3");
}

class TextPageTest : public WizardTest {
protected:
    void SetUpText(int size, int choice, int type) {
        Control<Notebook>(w, "TabBook")->setCurrentIndex(4); // notices show on the page in view
        Control<RadioGroup>(w, "FileSize1024RadioGroup")->Item(size)->click();
        Control<RadioGroup>(w, "RadioGroupTxtChoices")->Item(choice)->click();
        Choose(Control<QComboBox>(w, "ComboBoxTextType"), type);
    }
};

// The type in use alone is counted and saved; what was typed as the other
// type comes back when it is chosen again, and the notice line says so.
TEST_F(TextPageTest, SwitchingTypePutsTheOtherKindAsideAndBringsItBack) {
    SetUpText(1, 3, 0);
    auto* text1 = Control<WizardLineEdit>(w, "EditCText1");
    auto* text2 = Control<WizardLineEdit>(w, "EditCText2");
    auto* hex1 = Control<WizardMemo>(w, "MemoHText1");
    auto* notice = Control<QLabel>(w, "LabelTextNotice");
    Type(text1, "Hello");
    Type(text2, "de");
    Choose(Control<QComboBox>(w, "ComboBoxTextType"), 1);
    EXPECT_TRUE(text1->text().isEmpty() && text2->text().isEmpty());
    EXPECT_TRUE(hex1->isEnabled() && Control<WizardMemo>(w, "MemoHText2")->isEnabled());
    EXPECT_FALSE(text1->isEnabled());
    EXPECT_EQ(notice->text(), "Text 1 (characters) and Text 2 (characters) put aside until they "
                              "are chosen again.");
    EXPECT_TRUE(w->Entries().charText1.empty()); // not counted, not saved
    Type(hex1, "4142");

    Choose(Control<QComboBox>(w, "ComboBoxTextType"), 0);
    EXPECT_EQ(text1->text(), "Hello");
    EXPECT_EQ(text2->text(), "de");
    EXPECT_TRUE(hex1->toPlainText().isEmpty());
    EXPECT_EQ(w->Entries().charText1, "Hello");
    EXPECT_TRUE(w->Entries().hexText1.empty());
    Choose(Control<QComboBox>(w, "ComboBoxTextType"), 1);
    EXPECT_EQ(hex1->toPlainText(), "4142");

    // A change of choice puts the section aside too, and says so.
    Control<RadioGroup>(w, "RadioGroupTxtChoices")->Item(2)->click();
    EXPECT_TRUE(hex1->toPlainText().isEmpty());
    EXPECT_EQ(notice->text(), "Text 1 (hexadecimal) put aside until it is chosen again.");
    Control<RadioGroup>(w, "RadioGroupTxtChoices")->Item(3)->click();
    EXPECT_EQ(hex1->toPlainText(), "4142");
    EXPECT_EQ(notice->text(), "Text 1 (hexadecimal) back.");
}

// Arrow keys on the type list (as a person explores it) lose nothing.
TEST_F(TextPageTest, ExploringTheTypeListWithArrowsKeepsTheText) {
    SetUpText(1, 1, 0);
    auto* text1 = Control<WizardLineEdit>(w, "EditCText1");
    Type(text1, "Hello");
    QComboBox* type = Control<QComboBox>(w, "ComboBoxTextType");
    QTest::keyClick(type, Qt::Key_Down);
    EXPECT_EQ(type->currentIndex(), 1);
    QTest::keyClick(type, Qt::Key_Up);
    EXPECT_EQ(type->currentIndex(), 0);
    EXPECT_EQ(text1->text(), "Hello");
}

TEST_F(TextPageTest, DigitThatUsesUpTheRoomOddlyIsTakenBack) {
    SetUpText(0, 3, 1);
    Type(Control<WizardMemo>(w, "MemoHText1"), QString(38, '1'));
    Type(Control<WizardMemo>(w, "MemoHText2"), "2");
    EXPECT_EQ(Control<WizardMemo>(w, "MemoHText2")->toPlainText(), "2");
    Type(Control<WizardMemo>(w, "MemoHText1"), "3"); // 39 + 1 = 40: no room left and an odd count
    EXPECT_EQ(Control<WizardMemo>(w, "MemoHText1")->toPlainText(), QString(38, '1'));
    EXPECT_EQ(Control<WizardMemo>(w, "MemoHText2")->toPlainText(), "2");
    // The length kept is the one left, so the same digit is taken back again.
    Type(Control<WizardMemo>(w, "MemoHText1"), "3");
    EXPECT_EQ(Control<WizardMemo>(w, "MemoHText1")->toPlainText(), QString(38, '1'));
}

TEST_F(TextPageTest, OddDigitIsTakenBackFromTheSecondMemoToo) {
    SetUpText(0, 3, 1);
    Type(Control<WizardMemo>(w, "MemoHText1"), QString(37, '1'));
    Type(Control<WizardMemo>(w, "MemoHText2"),
         "222"); // the third digit uses up the room with an odd count
    EXPECT_EQ(Control<WizardMemo>(w, "MemoHText1")->toPlainText(), QString(37, '1'));
    EXPECT_EQ(Control<WizardMemo>(w, "MemoHText2")->toPlainText(), "22");
    Type(Control<WizardMemo>(w, "MemoHText2"), "2");
    EXPECT_EQ(Control<WizardMemo>(w, "MemoHText2")->toPlainText(), "22");
}

TEST_F(TextPageTest, EnteringTheChoiceGroupRunsTheChoiceAgain) {
    SetUpText(0, 1, 0);
    Type(Control<WizardLineEdit>(w, "EditCText1"), "keep");
    Control<QComboBox>(w, "ComboBoxTextType")->setFocus();
    Control<RadioGroup>(w, "RadioGroupTxtChoices")->Item(1)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditCText1")->text(), "keep");
    EXPECT_TRUE(Control<WizardLineEdit>(w, "EditCText1")->isEnabled());
    EXPECT_FALSE(Control<WizardLineEdit>(w, "EditCText2")->isEnabled());
}

TEST_F(TextPageTest, NegativeRoomRefusesCharactersButAllowsDeleting) {
    SetUpText(0, 1, 0);
    Type(Control<WizardLineEdit>(w, "EditCText1"), QString(20, 'a'));
    for (int i = 0; i < 4; ++i) {
        Click(Control<QToolButton>(
            w, "SpinButtonPg4Up")); // the serial field grows into the text's room
    }
    Control<WizardLineEdit>(w, "EditCText1")->setFocus();
    Control<WizardLineEdit>(w, "EditCText1")->end(false);
    QTest::keyClick(Control<WizardLineEdit>(w, "EditCText1"), Qt::Key_Backspace);
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditCText1")->Limit(), 19 + (24 - 19 - 8));
    Type(Control<WizardLineEdit>(w, "EditCText1"), "b");
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditCText1")->text(), QString(19, 'a'));
    EXPECT_FALSE(Control<WizardLineEdit>(w, "EditCText1")->isReadOnly());
    QTest::keyClick(Control<WizardLineEdit>(w, "EditCText1"), Qt::Key_Backspace);
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditCText1")->text(), QString(18, 'a'));
}

} // namespace
