/*
 * Drives the wizard window through its own controls and checks its empty start, its menus, the
 * rules for changing pages, the Tab order and the accessible names. The tests act on the window w
 * from the WizardTest fixture and read the outcome from Page(), which counts from 1, and from
 * dialogs, which records what the window asked or told the user. Answers must be queued in dialogs
 * before the action that asks. Clicks and keys count as requests that an incomplete page can
 * refuse, while setCurrentIndex on the notebook moves without a message, so tests use it to reach
 * a page directly.
 */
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

// Compared as the whole list of messages, so a refusal that reported twice would fail as well as
// one with another text.
const QString kIncomplete =
    QStringLiteral("You have not filled out all required fields for this page.");

class StartTest : public WizardTest {};

// An index of -1 means that nothing is chosen yet, in the combo boxes and the radio groups alike.
// A default choice added to the wizard later has to be entered here too.
TEST_F(StartTest, WindowStartsOnAnEmptyFirstPage) {
    EXPECT_EQ(w->windowTitle(), "Kelmark Project Setup");
    EXPECT_EQ(Page(), 1);
    for (QLineEdit* edit : w->findChildren<QLineEdit*>()) {
        // findChildren also goes down into nested widgets, so it meets line edits on every page.
        // The byte count starts with 4, checked below, and the field named Password is left out.
        if (edit != Widget<WizardLineEdit>(w, FormControl::SerialByteCount) &&
            edit->objectName() != "Password") {
            EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
        }
    }
    QStringList rows;
    for (int i = 0; i < Widget<QComboBox>(w, FormControl::Device)->count(); ++i) {
        rows << Widget<QComboBox>(w, FormControl::Device)->itemText(i);
    }
    EXPECT_EQ(rows,
              QStringList({"1024-bits Kelmark (KM-1A/KM-1B)", "16K-bits Kelmark (KM-16A/KM-16B)",
                           "64K-bits Kelmark (KM-64A/KM-64B)"}));
    EXPECT_EQ(Widget<QComboBox>(w, FormControl::Device)->currentIndex(), -1);
    EXPECT_EQ(Widget<RadioGroup>(w, FormControl::FileSizeLargeDevice)->ItemIndex(), -1);
    EXPECT_TRUE(Widget<RadioGroup>(w, FormControl::FileSizeLargeDevice)->isEnabled());
    EXPECT_FALSE(Widget<RadioGroup>(w, FormControl::FileSizeSmallDevice)->isEnabled());
    // isHidden() asks whether the control itself was hidden. isVisible() would not do here, since
    // it is also false for a control that merely lies on a page not in front.
    EXPECT_TRUE(Widget<RadioGroup>(w, FormControl::FileSizeSmallDevice)->isHidden());
    EXPECT_FALSE(Widget<QRadioButton>(w, FormControl::DefaultFileName)->isChecked());
    EXPECT_FALSE(Widget<QRadioButton>(w, FormControl::OwnFileName)->isChecked());
    EXPECT_FALSE(Widget<WizardLineEdit>(w, FormControl::FileName)->isEnabled());
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::SerialByteCount)->text(), "4");
    EXPECT_EQ(Widget<QComboBox>(w, FormControl::CountingStyle)->currentIndex(), -1);
    EXPECT_FALSE(Widget<WizardLineEdit>(w, FormControl::StartNumber)->isEnabled());
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::StartNumber)->Limit(), 8);
    EXPECT_TRUE(Widget<QLabel>(w, FormControl::HexSign)->isHidden());
    EXPECT_EQ(Widget<RadioGroup>(w, FormControl::TextSections)->ItemIndex(), -1);
    EXPECT_EQ(Widget<QComboBox>(w, FormControl::TextType)->currentIndex(), -1);
    // The list mixes two widget classes, and a braced list in a range-for needs one common type,
    // hence the casts to QWidget*.
    for (QWidget* field :
         {static_cast<QWidget*>(Widget<WizardLineEdit>(w, FormControl::Text1Characters)),
          static_cast<QWidget*>(Widget<WizardLineEdit>(w, FormControl::Text2Characters)),
          static_cast<QWidget*>(Widget<WizardMemo>(w, FormControl::Text1Hex)),
          static_cast<QWidget*>(Widget<WizardMemo>(w, FormControl::Text2Hex))}) {
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    }
    // The dialog can be looked up before Settings is ever used: it exists from the start and is
    // only shown later.
    EXPECT_FALSE(Widget<PasswordDialog>(w, FormControl::AccessCodeDialog)->isVisible());
}

TEST_F(StartTest, AboutShowsItsThreeLines) {
    Control<QAction>(w, "MenuItemHelpAbout")->trigger();
    // Must stop the test when it fails, because front() on an empty list is undefined. The same
    // holds for the line count below, which guards lines[0] to lines[2].
    ASSERT_EQ(dialogs.information.size(), 1);
    // The text separates its lines with a carriage return, character 13, not with a line feed. The
    // leading blanks of each line are part of what is compared.
    const QStringList lines = dialogs.information.front().split(QChar(13));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "      Kelmark Project Setup Program");
    EXPECT_EQ(lines[1], "                 Version 4.00  ");
    EXPECT_FALSE(lines[2].isEmpty());
}

// Typed entries are not lost to one keystroke: Exit asks first, and a
// cancelled Exit leaves both windows as they were.
TEST_F(StartTest, ExitAsksAboutTypedEntriesAndClosesThePasswordDialogToo) {
    Type(Widget<WizardLineEdit>(w, FormControl::CompanyName), "unsaved");
    Control<QAction>(w, "MenuItemSettings")->trigger();
    EXPECT_TRUE(Widget<PasswordDialog>(w, FormControl::AccessCodeDialog)->isVisible());
    // Used up in order: the first Exit gets Cancel and must change nothing, the second gets
    // Discard and must close both windows.
    dialogs.saveChangesAnswers = {SaveChangesAnswer::Cancel, SaveChangesAnswer::Discard};
    Control<QAction>(w, "MenuItemFileExit")->trigger();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(Widget<PasswordDialog>(w, FormControl::AccessCodeDialog)->isVisible());
    Control<QAction>(w, "MenuItemFileExit")->trigger();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(Widget<PasswordDialog>(w, FormControl::AccessCodeDialog)->isVisible());
    // Two Exits, two questions: the open password dialog adds none of its own, and the lists
    // checked next show that nothing else was asked or reported.
    EXPECT_EQ(dialogs.saveChangesQuestions.size(), 2);
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The ampersand marks the letter that works as the accelerator, so "E&xit" answers to X. Moving it
// changes the key even though the visible caption stays the same.
TEST_F(StartTest, MenuCaptionsCarryTheirAccelerators) {
    EXPECT_EQ(Control<QMenu>(w, "MenuFile")->title(), "&File");
    EXPECT_EQ(Control<QAction>(w, "MenuItemFileOpen")->text(), "&Open Project");
    EXPECT_EQ(Control<QAction>(w, "MenuItemFileSave")->text(), "&Save");
    EXPECT_EQ(Control<QAction>(w, "MenuItemFileExit")->text(), "E&xit");
    EXPECT_EQ(Control<QMenu>(w, "MenuItemEdit")->title(), "&Edit");
    EXPECT_EQ(Control<QAction>(w, "MenuItemSettings")->text(), "&Settings...");
    EXPECT_EQ(Control<QMenu>(w, "MenuItemHelp")->title(), "&Help");
    EXPECT_EQ(Control<QAction>(w, "MenuItemHelpAbout")->text(), "&About");
    EXPECT_EQ(Control<QPushButton>(w, "SpeedButtonBack")->text(), "&Back");
    EXPECT_EQ(Control<QPushButton>(w, "SpeedButtonNext")->text(), "&Next");
    EXPECT_EQ(Control<QPushButton>(w, "ButtonSave")->text(), "&Save");
}

TEST_F(StartTest, AltNMovesToTheNextPage) {
    FillAddressPage();
    // A mnemonic presses its button with a short animation.
    QTest::keyClick(w, Qt::Key_N, Qt::AltModifier);
    // The page changes only when the animation ends, so the test waits for it, for at most 2000
    // ms, instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Page() == 2; }, 2000));
    // Going back is checked like going forward: without a device, page 2 would be incomplete and
    // Alt+B would be refused.
    Choose(Widget<QComboBox>(w, FormControl::Device), 0);
    QTest::keyClick(w, Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Page() == 1; }, 2000));
}

class NavigationTest : public WizardTest {};

TEST_F(NavigationTest, IncompleteFirstPageIsRefused) {
    FillAddressPage();
    // The page is complete except for this one field, so the refusal can only come from the phone
    // number.
    Widget<WizardLineEdit>(w, FormControl::PhoneNumber)->clear();
    Next();
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(dialogs.messages, QStringList{kIncomplete});
}

TEST_F(NavigationTest, SpacesCompleteTheFirstPage) {
    // Mail stop, state and the fax fields are not filled, so passing this test also shows that
    // they are not required.
    for (QLineEdit* edit :
         {Widget<WizardLineEdit>(w, FormControl::CompanyName),
          Widget<WizardLineEdit>(w, FormControl::Contact),
          Widget<WizardLineEdit>(w, FormControl::StreetAddress),
          Widget<WizardLineEdit>(w, FormControl::City), Widget<WizardLineEdit>(w, FormControl::Zip),
          Widget<WizardLineEdit>(w, FormControl::Country)}) {
        Type(edit, " ");
    }
    // The phone fields' filter keeps spaces out of typing.
    Type(Widget<WizardLineEdit>(w, FormControl::PhoneAreaCode), "1");
    Type(Widget<WizardLineEdit>(w, FormControl::PhoneNumber), "2");
    Next();
    EXPECT_EQ(Page(), 2);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(NavigationTest, TabClickFromCompleteFirstPageJumpsToTheLast) {
    FillAddressPage();
    QTabBar* tabs = Widget<Notebook>(w, FormControl::Pages)->tabBar();
    // Tab rectangles count from 0, so 5 is the sixth tab. Only the page being left has to be
    // complete: pages 2 to 5 are still empty and do not stop the jump.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(5).center());
    EXPECT_EQ(Page(), 6);
    // From the last page every page can be reached, complete or not.
    for (int target : {4, 2, 3, 1}) {
        // Puts the window back on the last page before each click, so that every target is tried
        // from there and not from the page reached in the round before.
        Widget<Notebook>(w, FormControl::Pages)->setCurrentIndex(5);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(target - 1).center());
        EXPECT_EQ(Page(), target);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(NavigationTest, RefusedTabClickKeepsThePageAndItsTab) {
    QTabBar* tabs = Widget<Notebook>(w, FormControl::Pages)->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    EXPECT_EQ(Page(), 1);
    // The tab bar has an index of its own, so the test makes sure that the highlighted tab did not
    // run ahead of the page.
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(dialogs.messages, QStringList{kIncomplete});
}

// Ctrl+Tab goes to the notebook and the arrow key to its tab bar, two separate ways to switch. On
// the empty first page each must be refused with one message, which makes two; once the page is
// filled, the same arrow key moves on.
TEST_F(NavigationTest, KeyboardTabSwitchingIsARequestToo) {
    QTest::keyClick(Widget<Notebook>(w, FormControl::Pages), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Page(), 1);
    QTest::keyClick(Widget<Notebook>(w, FormControl::Pages)->tabBar(), Qt::Key_Right);
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(dialogs.messages.size(), 2);
    FillAddressPage();
    QTest::keyClick(Widget<Notebook>(w, FormControl::Pages)->tabBar(), Qt::Key_Right);
    EXPECT_EQ(Page(), 2);
}

TEST_F(NavigationTest, BackIsRefusedLikeNext) {
    FillAddressPage();
    Next();
    // A device is all that page 2 needs. Page 3 is then left untouched, so Back meets an
    // incomplete page, and the single message expected below is the one it causes.
    Choose(Widget<QComboBox>(w, FormControl::Device), 1);
    Next();
    ASSERT_EQ(Page(), 3);
    Back();
    EXPECT_EQ(Page(), 3);
    EXPECT_EQ(dialogs.messages, QStringList{kIncomplete});
}

// The first page is empty here, so a request to leave it would bring up the message. Clicking the
// tab already in front, Back on page 1 and Next on page 6 lead nowhere and must therefore stay
// silent.
TEST_F(NavigationTest, NoMessageOnTheCurrentTabOrAtTheEnds) {
    QTabBar* tabs = Widget<Notebook>(w, FormControl::Pages)->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    Back();
    EXPECT_EQ(Page(), 1);
    Widget<Notebook>(w, FormControl::Pages)->setCurrentIndex(5);
    Next();
    EXPECT_EQ(Page(), 6);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

} // namespace

namespace {

class KeyboardAndAccessibilityTest : public WizardTest {};

TEST_F(KeyboardAndAccessibilityTest, TabOrderFollowsTheAddressTable) {
    Widget<WizardLineEdit>(w, FormControl::CompanyName)->setFocus();
    // focusWidget() is null when no widget of the program has the focus, so this relies on the
    // window being active.
    QStringList order{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 11; ++i) {
        // The key goes to whichever control has the focus now, since each Tab moves it on. Eleven
        // steps from the first field give the twelve names below; a field added to the page
        // changes both numbers.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, QStringList({"EditCompanyName", "EditContact", "EditStreetAddress",
                                  "EditMailStop", "EditCity", "EditState", "EditZip", "EditCountry",
                                  "EditPAreaCode", "EditPNumber", "EditFAreaCode", "EditFNumber"}));
}

TEST_F(KeyboardAndAccessibilityTest, TabOrderOfTheTextPage) {
    FillAddressPage();
    Widget<Notebook>(w, FormControl::Pages)->setCurrentIndex(4);
    // Choice 3 together with text type 0 makes both character fields reachable. All text fields
    // start disabled, and Tab passes over disabled ones, so the hex memos do not turn up in the
    // order.
    Widget<RadioGroup>(w, FormControl::TextSections)->Item(3)->click();
    Choose(Widget<QComboBox>(w, FormControl::TextType), 0);
    // The focus is set back to the radio button after the other choices, so that the first Tab
    // leaves the group and lands on the text type.
    Widget<RadioGroup>(w, FormControl::TextSections)->Item(3)->setFocus();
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
        // Names that start with "qt_" belong to parts Qt builds inside its own widgets, and
        // unnamed controls are passed over as well. A new control without an object name is
        // therefore not covered by this test.
        if (!input || widget->objectName().isEmpty() || widget->objectName().startsWith("qt_")) {
            continue;
        }
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr) << widget->objectName().toStdString();
        // Trimmed, so that a name made only of blanks counts as missing. The text of a button
        // serves as its name, but an input field needs a label tied to it or a name set
        // explicitly.
        EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
            << widget->objectName().toStdString();
    }
}

} // namespace
