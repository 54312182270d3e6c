#include "WizardFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

namespace {

const QString kIncomplete =
    QStringLiteral("You have not filled out all required fields for this page.");

class StartTest : public WizardTest {};

TEST_F(StartTest, WindowStartsOnAnEmptyFirstPage) {
    EXPECT_EQ(w->windowTitle(), "Kelmark Project Setup");
    EXPECT_EQ(Page(), 1);
    for (QLineEdit* edit : w->findChildren<QLineEdit*>()) {
        if (edit != w->EditNum && edit->objectName() != "Password") {
            EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
        }
    }
    QStringList rows;
    for (int i = 0; i < w->ComboBoxDeviceSelect->count(); ++i) {
        rows << w->ComboBoxDeviceSelect->itemText(i);
    }
    EXPECT_EQ(rows,
              QStringList({"1024-bits Kelmark (KM-1A/KM-1B)", "16K-bits Kelmark (KM-16A/KM-16B)",
                           "64K-bits Kelmark (KM-64A/KM-64B)"}));
    EXPECT_EQ(w->ComboBoxDeviceSelect->currentIndex(), -1);
    EXPECT_EQ(w->FileSize1024RadioGroup->ItemIndex(), -1);
    EXPECT_TRUE(w->FileSize1024RadioGroup->isEnabled());
    EXPECT_FALSE(w->FileSize512RadioGroup->isEnabled());
    EXPECT_TRUE(w->FileSize512RadioGroup->isHidden());
    EXPECT_FALSE(w->RadioButtonIDNR->isChecked());
    EXPECT_FALSE(w->RadioButtonFileName->isChecked());
    EXPECT_FALSE(w->EditFile2Name->isEnabled());
    EXPECT_EQ(w->EditNum->text(), "4");
    EXPECT_EQ(w->ComboBoxCountStyle->currentIndex(), -1);
    EXPECT_FALSE(w->EditSerialStartNum->isEnabled());
    EXPECT_EQ(w->EditSerialStartNum->Limit(), 8);
    EXPECT_TRUE(w->LabelHex->isHidden());
    EXPECT_EQ(w->RadioGroupTxtChoices->ItemIndex(), -1);
    EXPECT_EQ(w->ComboBoxTextType->currentIndex(), -1);
    for (QWidget* field :
         {static_cast<QWidget*>(w->EditCText1), static_cast<QWidget*>(w->EditCText2),
          static_cast<QWidget*>(w->MemoHText1), static_cast<QWidget*>(w->MemoHText2)}) {
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    }
    EXPECT_FALSE(w->PasswordDlg()->isVisible());
    EXPECT_FALSE(w->IsUpdating());
    EXPECT_FALSE(w->IsFileLoading());
}

TEST_F(StartTest, AboutShowsItsThreeLines) {
    w->MenuItemHelpAbout->trigger();
    ASSERT_EQ(dialogs.information.size(), 1);
    const QStringList lines = dialogs.information.front().split(QChar(13));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "      Kelmark Project Setup Program");
    EXPECT_EQ(lines[1], "                 Version 4.00  ");
    EXPECT_FALSE(lines[2].isEmpty());
}

TEST_F(StartTest, ExitClosesWithoutAQuestion) {
    Type(w->EditCompanyName, "unsaved");
    w->MenuItemSettings->trigger();
    EXPECT_TRUE(w->PasswordDlg()->isVisible());
    w->MenuItemFileExit->trigger();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->PasswordDlg()->isVisible());
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(StartTest, MenuCaptionsCarryTheirAccelerators) {
    EXPECT_EQ(w->MenuItemOpen->title(), "&File");
    EXPECT_EQ(w->MenuItemFileOpen->text(), "&Open Project");
    EXPECT_EQ(w->MenuItemFileSave->text(), "&Save");
    EXPECT_EQ(w->MenuItemFileExit->text(), "E&xit");
    EXPECT_EQ(w->MenuItemEdit->title(), "&Edit");
    EXPECT_EQ(w->MenuItemSettings->text(), "&Settings...");
    EXPECT_EQ(w->MenuItemHelp->title(), "&Help");
    EXPECT_EQ(w->MenuItemHelpAbout->text(), "&About");
    EXPECT_EQ(w->SpeedButtonBack->text(), "&Back");
    EXPECT_EQ(w->SpeedButtonNext->text(), "&Next");
    EXPECT_EQ(w->ButtonSave->text(), "&Save");
}

TEST_F(StartTest, AltNMovesToTheNextPage) {
    FillAddressPage();
    // A mnemonic presses its button with a short animation.
    QTest::keyClick(w, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Page() == 2; }, 2000));
    Choose(w->ComboBoxDeviceSelect, 0);
    QTest::keyClick(w, Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Page() == 1; }, 2000));
}

class NavigationTest : public WizardTest {};

TEST_F(NavigationTest, IncompleteFirstPageIsRefused) {
    FillAddressPage();
    w->EditPNumber->clear();
    Next();
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(dialogs.messages, QStringList{kIncomplete});
}

TEST_F(NavigationTest, SpacesCompleteTheFirstPage) {
    for (QLineEdit* edit : {w->EditCompanyName, w->EditContact, w->EditStreetAddress, w->EditCity,
                            w->EditZip, w->EditCountry}) {
        Type(edit, " ");
    }
    w->EditPAreaCode->setText(" "); // the phone fields' filter keeps spaces out of typing
    w->EditPNumber->setText(" ");
    Next();
    EXPECT_EQ(Page(), 2);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(NavigationTest, TabClickFromCompleteFirstPageJumpsToTheLast) {
    FillAddressPage();
    QTabBar* tabs = w->TabBook->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(5).center());
    EXPECT_EQ(Page(), 6);
    // From the last page every page can be reached, complete or not.
    for (int target : {4, 2, 3, 1}) {
        w->TabBook->setCurrentIndex(5);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(target - 1).center());
        EXPECT_EQ(Page(), target);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(NavigationTest, RefusedTabClickKeepsThePageAndItsTab) {
    QTabBar* tabs = w->TabBook->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(dialogs.messages, QStringList{kIncomplete});
}

TEST_F(NavigationTest, KeyboardTabSwitchingIsARequestToo) {
    QTest::keyClick(w->TabBook, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Page(), 1);
    QTest::keyClick(w->TabBook->tabBar(), Qt::Key_Right);
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(dialogs.messages.size(), 2);
    FillAddressPage();
    QTest::keyClick(w->TabBook->tabBar(), Qt::Key_Right);
    EXPECT_EQ(Page(), 2);
}

TEST_F(NavigationTest, BackIsRefusedLikeNext) {
    FillAddressPage();
    Next();
    Choose(w->ComboBoxDeviceSelect, 1);
    Next();
    ASSERT_EQ(Page(), 3);
    Back();
    EXPECT_EQ(Page(), 3);
    EXPECT_EQ(dialogs.messages, QStringList{kIncomplete});
}

TEST_F(NavigationTest, NoMessageOnTheCurrentTabOrAtTheEnds) {
    QTabBar* tabs = w->TabBook->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    Back();
    EXPECT_EQ(Page(), 1);
    w->TabBook->setCurrentIndex(5);
    Next();
    EXPECT_EQ(Page(), 6);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

struct PageThreeCase {
    const char* name;
    int size;
    int nameButton; // 0 none, 1 default, 2 specified
    bool complete;
};

class PageThreeCheckTest : public WizardTest,
                           public ::testing::WithParamInterface<PageThreeCase> {};

TEST_P(PageThreeCheckTest, SizeAndNameRules) {
    const auto& c = GetParam();
    if (c.size >= 0) {
        w->FileSize1024RadioGroup->Item(c.size)->click();
    }
    if (c.nameButton == 1) {
        w->RadioButtonIDNR->click();
    } else if (c.nameButton == 2) {
        w->RadioButtonFileName->click();
    }
    EXPECT_EQ(w->Page3Check(), c.complete);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PageThreeCheckTest,
                         ::testing::Values(PageThreeCase{"rawAlone", 3, 0, true},
                                           PageThreeCase{"sizeWithoutName", 1, 0, false},
                                           PageThreeCase{"sizeWithDefaultName", 1, 1, true},
                                           PageThreeCase{"sizeWithEmptySpecifiedName", 0, 2, true},
                                           PageThreeCase{"nameWithoutSize", -1, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, LaterPagesNeedOnlyTheirChoices) {
    EXPECT_FALSE(w->Page4Check());
    Choose(w->ComboBoxCountStyle, 2);
    EXPECT_TRUE(w->Page4Check());
    EXPECT_FALSE(w->Page5Check());
    w->RadioGroupTxtChoices->Item(2)->click();
    EXPECT_TRUE(w->Page5Check());
}

} // namespace

namespace {

class KeyboardAndAccessibilityTest : public WizardTest {};

TEST_F(KeyboardAndAccessibilityTest, TabOrderFollowsTheAddressTable) {
    w->EditCompanyName->setFocus();
    QStringList order{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 11; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, QStringList({"EditCompanyName", "EditContact", "EditStreetAddress",
                                  "EditMailStop", "EditCity", "EditState", "EditZip", "EditCountry",
                                  "EditPAreaCode", "EditPNumber", "EditFAreaCode", "EditFNumber"}));
}

TEST_F(KeyboardAndAccessibilityTest, TabOrderOfTheTextPage) {
    FillAddressPage();
    w->TabBook->setCurrentIndex(4);
    w->RadioGroupTxtChoices->Item(3)->click();
    Choose(w->ComboBoxTextType, 0);
    w->RadioGroupTxtChoices->Item(3)->setFocus();
    QStringList order;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, QStringList({"ComboBoxTextType", "EditCText1", "EditCText2"}));
}

TEST_F(KeyboardAndAccessibilityTest, EveryControlHasAnAccessibleName) {
    for (QWidget* widget : w->findChildren<QWidget*>()) {
        const bool input = qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
                           qobject_cast<QPlainTextEdit*>(widget) ||
                           qobject_cast<QAbstractButton*>(widget);
        if (!input || widget->objectName().isEmpty() || widget->objectName().startsWith("qt_")) {
            continue;
        }
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr) << widget->objectName().toStdString();
        EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
            << widget->objectName().toStdString();
    }
}

} // namespace
