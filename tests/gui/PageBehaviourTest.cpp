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

TEST_F(SerialPageTest, SpinButtonsStayBetweenTwoAndTwentyFour) {
    for (int i = 0; i < 25; ++i) {
        Up();
    }
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditNum")->text(), "24");
    Choose(Control<QComboBox>(w, "ComboBoxCountStyle"), 0);
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditSerialStartNum")->Limit(), 48);
    EXPECT_FALSE(Control<QLabel>(w, "LabelHex")->isHidden());
    for (int i = 0; i < 25; ++i) {
        Down();
    }
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditNum")->text(), "2");
    Choose(Control<QComboBox>(w, "ComboBoxCountStyle"), 2);
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditSerialStartNum")->Limit(), 2);
    EXPECT_TRUE(Control<QLabel>(w, "LabelHex")->isHidden());
}

TEST_F(SerialPageTest, WithoutAStyleTheLimitFollowsButTheFieldStaysClosed) {
    Up();
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditSerialStartNum")->Limit(), 10);
    EXPECT_FALSE(Control<WizardLineEdit>(w, "EditSerialStartNum")->isEnabled());
}

TEST_F(SerialPageTest, SwitchingToBcdClearsLetters) {
    Choose(Control<QComboBox>(w, "ComboBoxCountStyle"), 0);
    Type(Control<WizardLineEdit>(w, "EditSerialStartNum"), "12AB34CD");
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditSerialStartNum")->text(), "12AB34CD");
    Choose(Control<QComboBox>(w, "ComboBoxCountStyle"), 1);
    EXPECT_TRUE(Control<WizardLineEdit>(w, "EditSerialStartNum")->text().isEmpty());

    Choose(Control<QComboBox>(w, "ComboBoxCountStyle"), 0); // the letters come back
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditSerialStartNum")->text(), "12AB34CD");
    Control<WizardLineEdit>(w, "EditSerialStartNum")->selectAll();
    Type(Control<WizardLineEdit>(w, "EditSerialStartNum"), "12345678");
    Choose(Control<QComboBox>(w, "ComboBoxCountStyle"), 1);
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditSerialStartNum")->text(), "12345678");
}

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

TEST_F(SerialPageTest, FewerBytesCutTheStartNumber) {
    Choose(Control<QComboBox>(w, "ComboBoxCountStyle"), 1);
    Type(Control<WizardLineEdit>(w, "EditSerialStartNum"),
         "123456789"); // the ninth digit does not fit
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditSerialStartNum")->text(), "12345678");
    Down();
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditSerialStartNum")->text(), "123456");
    Choose(Control<QComboBox>(w, "ComboBoxCountStyle"), 2);
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditSerialStartNum")->text(), "123");
}

TEST_F(SerialPageTest, ArrowKeysInTheCountFieldStep) {
    Control<WizardLineEdit>(w, "EditNum")->setFocus();
    QTest::keyClick(Control<WizardLineEdit>(w, "EditNum"), Qt::Key_Up);
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditNum")->text(), "5");
    QTest::keyClick(Control<WizardLineEdit>(w, "EditNum"), Qt::Key_Down);
    QTest::keyClick(Control<WizardLineEdit>(w, "EditNum"), Qt::Key_Down);
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditNum")->text(), "3");
}

class SpecsPageTest : public WizardTest {};

TEST_F(SpecsPageTest, SizeWithoutNameClosesTheNameControls) {
    Control<RadioGroup>(w, "FileSize1024RadioGroup")->Item(0)->click();
    Control<QRadioButton>(w, "RadioButtonFileName")->click();
    EXPECT_TRUE(Control<WizardLineEdit>(w, "EditFile2Name")->isEnabled());
    Type(Control<WizardLineEdit>(w, "EditFile2Name"), "AB");
    Type(Control<WizardLineEdit>(w, "EditFile2Ext"), "7");
    Control<QCheckBox>(w, "CheckBoxWriteProtect")->click();

    Control<RadioGroup>(w, "FileSize1024RadioGroup")->Item(3)->click();
    EXPECT_FALSE(Control<QRadioButton>(w, "RadioButtonIDNR")->isChecked() ||
                 Control<QRadioButton>(w, "RadioButtonFileName")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(w, "RadioButtonIDNR")->isEnabled() ||
                 Control<QRadioButton>(w, "RadioButtonFileName")->isEnabled());
    EXPECT_TRUE(Control<WizardLineEdit>(w, "EditFile2Name")->text().isEmpty() &&
                Control<WizardLineEdit>(w, "EditFile2Ext")->text().isEmpty());
    EXPECT_FALSE(Control<WizardLineEdit>(w, "EditFile2Name")->isEnabled() ||
                 Control<WizardLineEdit>(w, "EditFile2Ext")->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(w, "CheckBoxWriteProtect")->isChecked() ||
                 Control<QCheckBox>(w, "CheckBoxWriteProtect")->isEnabled());

    // A size with a file name brings back what the other put aside.
    Control<RadioGroup>(w, "FileSize1024RadioGroup")->Item(0)->click();
    EXPECT_TRUE(Control<QRadioButton>(w, "RadioButtonIDNR")->isEnabled() &&
                Control<QRadioButton>(w, "RadioButtonFileName")->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>(w, "CheckBoxWriteProtect")->isEnabled() &&
                Control<QCheckBox>(w, "CheckBoxWriteProtect")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(w, "RadioButtonFileName")->isChecked());
    EXPECT_TRUE(Control<WizardLineEdit>(w, "EditFile2Name")->isEnabled());
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditFile2Name")->text(), "AB");
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditFile2Ext")->text(), "7");
}

TEST_F(SpecsPageTest, DefaultNameKeepsTheTypedName) {
    Control<QRadioButton>(w, "RadioButtonFileName")->click();
    Type(Control<WizardLineEdit>(w, "EditFile2Name"), "AB");
    Control<QRadioButton>(w, "RadioButtonIDNR")->click();
    EXPECT_FALSE(Control<WizardLineEdit>(w, "EditFile2Name")->isEnabled());
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditFile2Name")->text(), "AB");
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

TEST_F(TextPageTest, OmitEmptiesAndClosesEveryField) {
    SetUpText(0, 3, 0);
    Type(Control<WizardLineEdit>(w, "EditCText1"), "abc");
    Control<RadioGroup>(w, "RadioGroupTxtChoices")->Item(0)->click();
    EXPECT_TRUE(Control<WizardLineEdit>(w, "EditCText1")->text().isEmpty());
    for (QWidget* field : {static_cast<QWidget*>(Control<WizardLineEdit>(w, "EditCText1")),
                           static_cast<QWidget*>(Control<WizardLineEdit>(w, "EditCText2")),
                           static_cast<QWidget*>(Control<WizardMemo>(w, "MemoHText1")),
                           static_cast<QWidget*>(Control<WizardMemo>(w, "MemoHText2"))}) {
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    }
}

TEST_F(TextPageTest, ChoiceWithoutTypeOpensNothingUntilATypeIsPicked) {
    Control<RadioGroup>(w, "FileSize1024RadioGroup")->Item(0)->click();
    Control<RadioGroup>(w, "RadioGroupTxtChoices")->Item(1)->click();
    EXPECT_FALSE(Control<WizardLineEdit>(w, "EditCText1")->isEnabled());
    Choose(Control<QComboBox>(w, "ComboBoxTextType"), 0);
    EXPECT_TRUE(Control<WizardLineEdit>(w, "EditCText1")->isEnabled());
    EXPECT_FALSE(Control<WizardLineEdit>(w, "EditCText2")->isEnabled());
}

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

// A file opened forgets what was put aside.
TEST_F(TextPageTest, OpeningAFileForgetsTheTextPutAside) {
    const QString path = TempPath("defaults.0");
    SaveTo(path);
    SetUpText(1, 1, 0);
    Type(Control<WizardLineEdit>(w, "EditCText1"), "Hello");
    Choose(Control<QComboBox>(w, "ComboBoxTextType"), 1);
    dialogs.saveChangesAnswers.push_back(SaveChangesAnswer::Discard);
    dialogs.fileAnswers.push_back(path);
    Control<QAction>(w, "MenuItemFileOpen")->trigger();
    ASSERT_TRUE(dialogs.errors.isEmpty() && dialogs.messages.isEmpty());
    SetUpText(1, 1, 0);
    EXPECT_TRUE(Control<WizardLineEdit>(w, "EditCText1")->text().isEmpty());
}

TEST_F(TextPageTest, CharacterTextsShareTheRoom) {
    SetUpText(0, 3, 0); // 24 bytes, 4 of them serial
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditCText1")->Limit(), 20);
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditCText2")->Limit(), 20);
    Type(Control<WizardLineEdit>(w, "EditCText1"), "abcde");
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditCText2")->Limit(), 15);
    Type(Control<WizardLineEdit>(w, "EditCText2"), QString(20, 'x'));
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditCText2")->text().size(), 15);
    Type(Control<WizardLineEdit>(w, "EditCText1"), "f");
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditCText1")->text(), "abcde");
    EXPECT_EQ(Control<WizardLineEdit>(w, "EditCText1")->Limit(), 5);
}

TEST_F(TextPageTest, FullHexRoomLeavesTheSecondMemoReadOnly) {
    SetUpText(0, 3, 1); // 48 digits, 8 for the serial field
    Type(Control<WizardMemo>(w, "MemoHText1"), QString(40, 'A'));
    EXPECT_EQ(Control<WizardMemo>(w, "MemoHText1")->toPlainText().size(), 40);
    EXPECT_EQ(Control<WizardMemo>(w, "MemoHText1")->Limit(), 42);
    EXPECT_EQ(Control<WizardMemo>(w, "MemoHText2")->Limit(), 0);
    EXPECT_TRUE(Control<WizardMemo>(w, "MemoHText2")->isReadOnly());
    EXPECT_FALSE(Control<WizardMemo>(w, "MemoHText1")->isReadOnly());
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
