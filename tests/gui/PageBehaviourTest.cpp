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
    void Up() { Click(w->SpinButtonPg4Up); }
    void Down() { Click(w->SpinButtonPg4Down); }
};

TEST_F(SerialPageTest, SpinButtonsStayBetweenTwoAndTwentyFour) {
    for (int i = 0; i < 25; ++i) {
        Up();
    }
    EXPECT_EQ(w->EditNum->text(), "24");
    Choose(w->ComboBoxCountStyle, 0);
    EXPECT_EQ(w->EditSerialStartNum->Limit(), 48);
    EXPECT_FALSE(w->LabelHex->isHidden());
    for (int i = 0; i < 25; ++i) {
        Down();
    }
    EXPECT_EQ(w->EditNum->text(), "2");
    Choose(w->ComboBoxCountStyle, 2);
    EXPECT_EQ(w->EditSerialStartNum->Limit(), 2);
    EXPECT_TRUE(w->LabelHex->isHidden());
}

TEST_F(SerialPageTest, WithoutAStyleTheLimitFollowsButTheFieldStaysClosed) {
    Up();
    EXPECT_EQ(w->EditSerialStartNum->Limit(), 10);
    EXPECT_FALSE(w->EditSerialStartNum->isEnabled());
}

TEST_F(SerialPageTest, SwitchingToBcdClearsLetters) {
    Choose(w->ComboBoxCountStyle, 0);
    Type(w->EditSerialStartNum, "12AB34CD");
    EXPECT_EQ(w->EditSerialStartNum->text(), "12AB34CD");
    Choose(w->ComboBoxCountStyle, 1);
    EXPECT_TRUE(w->EditSerialStartNum->text().isEmpty());

    Choose(w->ComboBoxCountStyle, 0);
    Type(w->EditSerialStartNum, "12345678");
    Choose(w->ComboBoxCountStyle, 1);
    EXPECT_EQ(w->EditSerialStartNum->text(), "12345678");
}

TEST_F(SerialPageTest, FewerBytesCutTheStartNumber) {
    Choose(w->ComboBoxCountStyle, 1);
    Type(w->EditSerialStartNum, "123456789"); // the ninth digit does not fit
    EXPECT_EQ(w->EditSerialStartNum->text(), "12345678");
    Down();
    EXPECT_EQ(w->EditSerialStartNum->text(), "123456");
    Choose(w->ComboBoxCountStyle, 2);
    EXPECT_EQ(w->EditSerialStartNum->text(), "123");
}

TEST_F(SerialPageTest, ArrowKeysInTheCountFieldStep) {
    w->EditNum->setFocus();
    QTest::keyClick(w->EditNum, Qt::Key_Up);
    EXPECT_EQ(w->EditNum->text(), "5");
    QTest::keyClick(w->EditNum, Qt::Key_Down);
    QTest::keyClick(w->EditNum, Qt::Key_Down);
    EXPECT_EQ(w->EditNum->text(), "3");
}

class SpecsPageTest : public WizardTest {};

TEST_F(SpecsPageTest, SizeWithoutNameClosesTheNameControls) {
    w->FileSize1024RadioGroup->Item(0)->click();
    w->RadioButtonFileName->click();
    EXPECT_TRUE(w->EditFile2Name->isEnabled());
    Type(w->EditFile2Name, "AB");
    Type(w->EditFile2Ext, "7");
    w->CheckBoxWriteProtect->click();

    w->FileSize1024RadioGroup->Item(3)->click();
    EXPECT_FALSE(w->RadioButtonIDNR->isChecked() || w->RadioButtonFileName->isChecked());
    EXPECT_FALSE(w->RadioButtonIDNR->isEnabled() || w->RadioButtonFileName->isEnabled());
    EXPECT_TRUE(w->EditFile2Name->text().isEmpty() && w->EditFile2Ext->text().isEmpty());
    EXPECT_FALSE(w->EditFile2Name->isEnabled() || w->EditFile2Ext->isEnabled());
    EXPECT_FALSE(w->CheckBoxWriteProtect->isChecked() || w->CheckBoxWriteProtect->isEnabled());

    w->FileSize1024RadioGroup->Item(0)->click();
    EXPECT_TRUE(w->RadioButtonIDNR->isEnabled() && w->RadioButtonFileName->isEnabled());
    EXPECT_TRUE(w->CheckBoxWriteProtect->isEnabled());
    EXPECT_FALSE(w->RadioButtonIDNR->isChecked() || w->RadioButtonFileName->isChecked());
    EXPECT_FALSE(w->EditFile2Name->isEnabled());
}

TEST_F(SpecsPageTest, DefaultNameKeepsTheTypedName) {
    w->RadioButtonFileName->click();
    Type(w->EditFile2Name, "AB");
    w->RadioButtonIDNR->click();
    EXPECT_FALSE(w->EditFile2Name->isEnabled());
    EXPECT_EQ(w->EditFile2Name->text(), "AB");
}

TEST_F(SpecsPageTest, PickingADeviceClearsTheHiddenGroup) {
    w->FileSize1024RadioGroup->Item(2)->click();
    w->FileSize512RadioGroup->SetItemIndex(1);
    Choose(w->ComboBoxDeviceSelect, 0);
    EXPECT_EQ(w->FileSize512RadioGroup->ItemIndex(), -1);
    EXPECT_FALSE(w->FileSize512RadioGroup->isEnabled());
    EXPECT_EQ(w->FileSize1024RadioGroup->ItemIndex(), 2);
    EXPECT_TRUE(w->FileSize1024RadioGroup->isEnabled());
}

class TextPageTest : public WizardTest {
protected:
    void SetUpText(int size, int choice, int type) {
        w->FileSize1024RadioGroup->Item(size)->click();
        w->RadioGroupTxtChoices->Item(choice)->click();
        Choose(w->ComboBoxTextType, type);
    }
};

TEST_F(TextPageTest, OmitEmptiesAndClosesEveryField) {
    SetUpText(0, 3, 0);
    Type(w->EditCText1, "abc");
    w->RadioGroupTxtChoices->Item(0)->click();
    EXPECT_TRUE(w->EditCText1->text().isEmpty());
    for (QWidget* field :
         {static_cast<QWidget*>(w->EditCText1), static_cast<QWidget*>(w->EditCText2),
          static_cast<QWidget*>(w->MemoHText1), static_cast<QWidget*>(w->MemoHText2)}) {
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    }
}

TEST_F(TextPageTest, ChoiceWithoutTypeOpensNothingUntilATypeIsPicked) {
    w->FileSize1024RadioGroup->Item(0)->click();
    w->RadioGroupTxtChoices->Item(1)->click();
    EXPECT_FALSE(w->EditCText1->isEnabled());
    Choose(w->ComboBoxTextType, 0);
    EXPECT_TRUE(w->EditCText1->isEnabled());
    EXPECT_FALSE(w->EditCText2->isEnabled());
}

TEST_F(TextPageTest, SwitchingTypeEmptiesTheOtherKind) {
    SetUpText(1, 3, 0);
    Type(w->EditCText1, "abc");
    Type(w->EditCText2, "de");
    Choose(w->ComboBoxTextType, 1);
    EXPECT_TRUE(w->EditCText1->text().isEmpty() && w->EditCText2->text().isEmpty());
    EXPECT_TRUE(w->MemoHText1->isEnabled() && w->MemoHText2->isEnabled());
    EXPECT_FALSE(w->EditCText1->isEnabled());
}

TEST_F(TextPageTest, CharacterTextsShareTheRoom) {
    SetUpText(0, 3, 0); // 24 bytes, 4 of them serial
    EXPECT_EQ(w->EditCText1->Limit(), 20);
    EXPECT_EQ(w->EditCText2->Limit(), 20);
    Type(w->EditCText1, "abcde");
    EXPECT_EQ(w->EditCText2->Limit(), 15);
    Type(w->EditCText2, QString(20, 'x'));
    EXPECT_EQ(w->EditCText2->text().size(), 15);
    Type(w->EditCText1, "f");
    EXPECT_EQ(w->EditCText1->text(), "abcde");
    EXPECT_EQ(w->EditCText1->Limit(), 5);
}

TEST_F(TextPageTest, FullHexRoomLeavesTheSecondMemoReadOnly) {
    SetUpText(0, 3, 1); // 48 digits, 8 for the serial field
    Type(w->MemoHText1, QString(40, 'A'));
    EXPECT_EQ(w->MemoHText1->toPlainText().size(), 40);
    EXPECT_EQ(w->MemoHText1->Limit(), 42);
    EXPECT_EQ(w->MemoHText2->Limit(), 0);
    EXPECT_TRUE(w->MemoHText2->isReadOnly());
    EXPECT_FALSE(w->MemoHText1->isReadOnly());
}

TEST_F(TextPageTest, DigitThatUsesUpTheRoomOddlyIsTakenBack) {
    SetUpText(0, 3, 1);
    Type(w->MemoHText1, QString(38, '1'));
    Type(w->MemoHText2, "2");
    EXPECT_EQ(w->MemoHText2->toPlainText(), "2");
    Type(w->MemoHText1, "3"); // 39 + 1 = 40: no room left and an odd count
    EXPECT_EQ(w->MemoHText1->toPlainText(), QString(38, '1'));
    EXPECT_EQ(w->MemoHText2->toPlainText(), "2");
    EXPECT_EQ(w->LastHexLen1, 38);
}

TEST_F(TextPageTest, OddDigitIsTakenBackFromTheSecondMemoToo) {
    SetUpText(0, 3, 1);
    Type(w->MemoHText1, QString(37, '1'));
    Type(w->MemoHText2, "222"); // the third digit uses up the room with an odd count
    EXPECT_EQ(w->MemoHText1->toPlainText(), QString(37, '1'));
    EXPECT_EQ(w->MemoHText2->toPlainText(), "22");
    EXPECT_EQ(w->LastHexLen2, 2);
}

TEST_F(TextPageTest, EnteringTheChoiceGroupRunsTheChoiceAgain) {
    SetUpText(0, 1, 0);
    Type(w->EditCText1, "keep");
    w->EditCText2->setText("stray"); // text in a closed field
    w->ComboBoxTextType->setFocus();
    w->RadioGroupTxtChoices->Item(1)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->EditCText1->text(), "keep");
    EXPECT_TRUE(w->EditCText2->text().isEmpty());
}

TEST_F(TextPageTest, NegativeRoomRefusesCharactersButAllowsDeleting) {
    SetUpText(0, 1, 0);
    Type(w->EditCText1, QString(20, 'a'));
    for (int i = 0; i < 4; ++i) {
        Click(w->SpinButtonPg4Up); // the serial field grows into the text's room
    }
    w->EditCText1->setFocus();
    w->EditCText1->end(false);
    QTest::keyClick(w->EditCText1, Qt::Key_Backspace);
    EXPECT_EQ(w->EditCText1->Limit(), 19 + (24 - 19 - 8));
    Type(w->EditCText1, "b");
    EXPECT_EQ(w->EditCText1->text(), QString(19, 'a'));
    EXPECT_FALSE(w->EditCText1->isReadOnly());
    QTest::keyClick(w->EditCText1, Qt::Key_Backspace);
    EXPECT_EQ(w->EditCText1->text(), QString(18, 'a'));
}

} // namespace
