// The keyboard habits people bring: the standard keys of File, Ctrl+Tab from
// any control, Enter on the focused button, Tab past what cannot be typed
// into, and the first focus where typing does something.

#include "WizardFixture.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace {

class KeyboardTest : public WizardTest {
protected:
    // Fills pages 1 to 3 as a person would and goes on to page 4.
    void GoToSerialPage() {
        FillAddressPage();
        Next();
        Choose(Widget<QComboBox>(w, FormControl::Device), 1);
        Next();
        Widget<RadioGroup>(w, FormControl::FileSizeLargeDevice)->Item(3)->click();
        Next();
        ASSERT_EQ(Page(), 4);
    }
};

TEST_F(KeyboardTest, FileCommandsHaveThePlatformsKeys) {
    EXPECT_TRUE(Control<QAction>(w, "MenuItemFileOpen")->shortcuts().contains(QKeySequence::Open));
    EXPECT_TRUE(Control<QAction>(w, "MenuItemFileSave")->shortcuts().contains(QKeySequence::Save));
    EXPECT_TRUE(Control<QAction>(w, "MenuItemFileExit")
                    ->shortcuts()
                    .contains(QKeySequence(Qt::CTRL | Qt::Key_Q)));

    QWidget* field = Widget<WizardLineEdit>(w, FormControl::CompanyName);
    dialogs.fileAnswers = {QString(), QString()}; // both dialogs cancelled
    QTest::keyClick(field, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[0].defaultSuffix, "0");     // the open dialog
    EXPECT_EQ(dialogs.fileRequests[1].proposedName, "IDNR.0"); // the save dialog
    QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w->isVisible());
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the page whatever control has the focus,
// a drop-down list, an edit or a memo, and still only as far as the page's
// check allows.
struct TurnCase {
    const char* name;
    int page;
    const char* control;
};

class PageKeysTest : public KeyboardTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(PageKeysTest, CtrlTabTurnsThePageFromAnyControl) {
    const TurnCase& c = GetParam();
    FillAddressPage();
    Choose(Widget<QComboBox>(w, FormControl::Device), 1);
    Widget<RadioGroup>(w, FormControl::FileSizeLargeDevice)->Item(3)->click();
    Choose(Widget<QComboBox>(w, FormControl::CountingStyle), 1);
    Widget<RadioGroup>(w, FormControl::TextSections)->Item(3)->click();
    Choose(Widget<QComboBox>(w, FormControl::TextType), 1);
    Widget<Notebook>(w, FormControl::Pages)->setCurrentIndex(c.page - 1);
    QWidget* control = Control<QWidget>(w, c.control);
    control->setFocus();
    ASSERT_TRUE(control->hasFocus());

    QTest::keyClick(control, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Page(), c.page % 6 + 1);
    Widget<Notebook>(w, FormControl::Pages)->setCurrentIndex(c.page - 1);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Page(), c.page == 1 ? 6 : c.page - 1);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Controls, PageKeysTest,
                         ::testing::Values(TurnCase{"AddressEdit", 1, "EditCompanyName"},
                                           TurnCase{"DeviceList", 2, "ComboBoxDeviceSelect"},
                                           TurnCase{"CountStyleList", 4, "ComboBoxCountStyle"},
                                           TurnCase{"TextTypeList", 5, "ComboBoxTextType"},
                                           TurnCase{"HexMemo", 5, "MemoHText1"},
                                           TurnCase{"SaveButton", 6, "ButtonSave"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, CtrlTabFromADropDownListIsRefusedOnAnIncompletePage) {
    FillAddressPage();
    Next();
    QWidget* list = Widget<QComboBox>(w, FormControl::Device);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(dialogs.messages,
              QStringList{"You have not filled out all required fields for this page."});
}

// Enter presses the button that has the focus, as Space does.
class EnterTest : public KeyboardTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(EnterTest, EnterOnTheFocusedSaveButtonSaves) {
    Widget<Notebook>(w, FormControl::Pages)->setCurrentIndex(5);
    auto* save = Control<QPushButton>(w, "ButtonSave");
    save->setFocus();
    dialogs.fileAnswers.push_back(TempPath("IDNR.0"));
    QTest::keyClick(save, GetParam());
    EXPECT_TRUE(QFile::exists(TempPath("IDNR.0")));
    EXPECT_EQ(dialogs.fileRequests.size(), 1u);
}

TEST_P(EnterTest, EnterOnTheFocusedSendButtonSendsAfterSaving) {
    Widget<Notebook>(w, FormControl::Pages)->setCurrentIndex(5);
    auto* send = Control<QPushButton>(w, "ButtonSendEmail");
    send->setFocus();
    dialogs.fileAnswers.push_back(QString()); // Send saves first; cancelled here
    QTest::keyClick(send, GetParam());
    EXPECT_EQ(dialogs.fileRequests.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(ReturnAndEnter, EnterTest,
                         ::testing::Values(Qt::Key_Return, Qt::Key_Enter), [](const auto& info) {
                             return std::string(info.param == Qt::Key_Return ? "Return" : "Enter");
                         });

// The instructions are read, not typed into: Tab passes them by.
TEST_F(KeyboardTest, TabSkipsTheReadOnlyPanels) {
    for (const char* name : {"MemoSave", "MemoDeviceSelect"}) {
        EXPECT_EQ(Control<TextPanel>(w, name)->focusPolicy(), Qt::NoFocus) << name;
    }
    Widget<Notebook>(w, FormControl::Pages)->setCurrentIndex(5);
    QWidget* start = Control<QPushButton>(w, "ButtonSave");
    start->setFocus();
    QStringList visited;
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_FALSE(visited.contains("MemoSave")) << visited.join(' ').toStdString();
    EXPECT_TRUE(visited.contains("ButtonSendEmail")) << visited.join(' ').toStdString();
}

// The count is stepped, not typed: the page starts on its counting style.
TEST_F(KeyboardTest, SerialPageFocusesItsFirstControlThatTakesInput) {
    GoToSerialPage();
    EXPECT_EQ(QApplication::focusWidget(), Widget<QComboBox>(w, FormControl::CountingStyle));
    // The count keeps its arrow keys for whoever tabs back to it.
    auto* count = Widget<WizardLineEdit>(w, FormControl::SerialByteCount);
    EXPECT_NE(count->focusPolicy() & Qt::TabFocus, 0);
    count->setFocus();
    QTest::keyClick(count, Qt::Key_Up);
    EXPECT_EQ(count->text(), "5");
}

} // namespace
