// Nothing typed is lost: closing the window or opening a file over a changed
// order asks first, and the title names the order's file and tells whether
// it has changed since.

#include "ChangeTracker.h"
#include "FixtureOrders.h"
#include "WizardFixture.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

// Title of an order that has no file yet. Once a file is opened or saved the title becomes
// "ORDR.7[*] — " and then this text. windowTitle() returns the raw string, so the "[*]" is there
// whether or not the order has changed; Qt turns it into a star or nothing only on display. The
// mark itself is therefore tested through isWindowModified().
const QString kTitle = QStringLiteral("Kelmark Project Setup");

class UnsavedChangesTest : public WizardTest {
protected:
    // Asks the tracker itself rather than the window, since a changed order that was never saved
    // still shows the plain kTitle.
    bool Changed() const { return Control<ChangeTracker>(w, "ChangeTracker")->Changed(); }
    // A copy of a saved order under the name given.
    QString FixtureFile(const QString& name) {
        // The contents are those of the same fixture under each name, so a test can recognise a
        // completed open by the company "Acme Devices". The check on open() is an EXPECT because
        // an ASSERT cannot stand in a function that returns a value. The file is closed when
        // `file` goes out of scope, before the caller uses the path.
        const std::string bytes = ReadFixture("directory_16k.0");
        QFile file(TempPath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qsizetype>(bytes.size()));
        return file.fileName();
    }
    QString CompanyName() const {
        return Widget<WizardLineEdit>(w, FormControl::CompanyName)->text();
    }
};

TEST_F(UnsavedChangesTest, NewOrderHasTheProgramsTitleAndClosesWithoutAQuestion) {
    EXPECT_EQ(w->windowTitle(), kTitle);
    EXPECT_FALSE(Changed());
    // Looking through the pages changes nothing.
    auto* book = Widget<Notebook>(w, FormControl::Pages);
    // Each page is made current first, because a widget on a hidden page cannot take the focus.
    // Moving the focus through the fields and letting the events run brings out any handler that
    // would count a mere visit as a change.
    for (int page = 0; page < book->count(); ++page) {
        book->setCurrentIndex(page);
        for (QWidget* widget : book->currentWidget()->findChildren<QWidget*>()) {
            if (widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus) {
                widget->setFocus(Qt::TabFocusReason);
            }
        }
        QApplication::processEvents();
    }
    EXPECT_FALSE(Changed());
    // close() returns true only when the window accepts it, and the empty question list shows that
    // it was not accepted after a question.
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(dialogs.saveChangesQuestions.isEmpty());
}

TEST_F(UnsavedChangesTest, TitleNamesTheFileAndMarksItChanged) {
    // The answer must be waiting before the action is triggered, as the open command asks for its
    // file while trigger() runs.
    dialogs.fileAnswers.push_back(FixtureFile("ORDR.7"));
    Control<QAction>(w, "MenuItemFileOpen")->trigger();
    ASSERT_EQ(CompanyName(), "Acme Devices");
    // Restoring every page is the program's doing, not a change.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ORDR.7[*] \u2014 Kelmark Project Setup"));
    EXPECT_FALSE(w->isWindowModified());
    EXPECT_FALSE(Changed());

    Type(Widget<WizardLineEdit>(w, FormControl::City), "x");
    EXPECT_TRUE(w->isWindowModified());
    EXPECT_TRUE(Changed());

    // Saving under another name must do both: take over the new name and clear the mark left by
    // the typed "x".
    SaveTo(TempPath("AB.42"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("AB.42[*] \u2014 Kelmark Project Setup"));
    EXPECT_FALSE(w->isWindowModified());
    EXPECT_FALSE(Changed());

    // A choice is a change like typing.
    Widget<QRadioButton>(w, FormControl::OwnFileName)->click();
    EXPECT_TRUE(w->isWindowModified());
}

// The defaults Save fills in are the program's: a Save that then fails to
// write leaves an untouched order untouched.
TEST_F(UnsavedChangesTest, SaveDefaultsAreNoChange) {
    // The folder "missing" is never created, so the save gets a file name but cannot write there.
    // The message checked next proves that the save went that far and did not stop earlier.
    SaveTo(dir.filePath(QStringLiteral("missing/IDNR.0")));
    ASSERT_EQ(dialogs.messages, QStringList{"Error:  Unable to Write to disk."});
    // The device shows that a default really was filled in. Without this check the test would also
    // pass if Save had touched no field at all.
    EXPECT_EQ(Widget<QComboBox>(w, FormControl::Device)->currentText(),
              "16K-bits Kelmark (KM-16A/KM-16B)");
    EXPECT_FALSE(Changed());
    EXPECT_EQ(w->windowTitle(), kTitle);
    EXPECT_TRUE(w->close());
}

// Two saves that come to nothing, one cancelled in the dialog and one that cannot write. Neither
// may clear the change or give the order a name, so the title stays kTitle.
TEST_F(UnsavedChangesTest, RefusedOrCancelledSaveKeepsTheChange) {
    Type(Widget<WizardLineEdit>(w, FormControl::Contact), "Jo");
    // An empty file name stands for a cancelled dialog.
    dialogs.fileAnswers.push_back(QString());
    QTest::keyClick(Widget<WizardLineEdit>(w, FormControl::Contact), Qt::Key_S,
                    Qt::ControlModifier);
    EXPECT_TRUE(Changed());
    SaveTo(dir.filePath(QStringLiteral("missing/IDNR.0")));
    EXPECT_TRUE(Changed());
    EXPECT_EQ(w->windowTitle(), kTitle);
}

// How the order is set aside, and what the window does with each answer.
enum class Trigger { ExitMenu, CloseBox, CtrlQ, OpenMenu, CtrlO, Drop };
// One combination of trigger and answer. `name` is a borrowed pointer, so the string behind it
// must live as long as the tests; AsideCases() keeps those strings.
struct AsideCase {
    const char* name;
    Trigger trigger;
    SaveChangesAnswer answer;
    // Read only when the answer is Save; with the other answers no save dialog is expected.
    bool saveDialogCancelled; // with Save: the save dialog is cancelled
};

class SetAsideTest : public UnsavedChangesTest, public ::testing::WithParamInterface<AsideCase> {
protected:
    // Splits the triggers in two: these three replace the order and leave the window open, the
    // other three close the window. The expectations at the end of the test follow the same split.
    bool Opens() const {
        const Trigger t = GetParam().trigger;
        return t == Trigger::OpenMenu || t == Trigger::CtrlO || t == Trigger::Drop;
    }
    // Only Drop uses `openPath`. The open menu and Ctrl+O get their path from the answers queued
    // in `dialogs`, and the closing triggers need none.
    void Perform(const QString& openPath) {
        QWidget* field = Widget<WizardLineEdit>(w, FormControl::CompanyName);
        switch (GetParam().trigger) {
        case Trigger::ExitMenu:
            Control<QAction>(w, "MenuItemFileExit")->trigger();
            break;
        case Trigger::CloseBox:
            w->close();
            break;
        case Trigger::CtrlQ:
            QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
            break;
        case Trigger::OpenMenu:
            Control<QAction>(w, "MenuItemFileOpen")->trigger();
            break;
        case Trigger::CtrlO:
            QTest::keyClick(field, Qt::Key_O, Qt::ControlModifier);
            break;
        case Trigger::Drop: {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(openPath)});
            // The drag enter has to come before the drop, because Qt passes a drop on to the
            // widget that accepted the enter. Both events only point to `data`, which therefore
            // lives until the end of this case.
            QDragEnterEvent enter(w->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(w, &enter);
            QDropEvent drop(w->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(w, &drop);
            break;
        }
        }
    }
};

TEST_P(SetAsideTest, AsksFirstAndFollowsTheAnswer) {
    const AsideCase& c = GetParam();
    // `saved` does not exist yet and `other` does, so the existence of `saved` afterwards tells
    // whether a save took place.
    const QString saved = TempPath("ORDR.7");
    const QString other = FixtureFile("IDNR.3");
    Type(Widget<WizardLineEdit>(w, FormControl::CompanyName), "Typed");
    ASSERT_TRUE(Changed());

    dialogs.saveChangesAnswers.push_back(c.answer);
    // `saves` means that a file gets written; `goesOn` below means that the order may be set
    // aside. Discard goes on without saving, while Save with a cancelled dialog does neither and
    // must act like Cancel.
    const bool saves = c.answer == SaveChangesAnswer::Save && !c.saveDialogCancelled;
    if (c.answer == SaveChangesAnswer::Save) {
        dialogs.fileAnswers.push_back(c.saveDialogCancelled ? QString() : saved);
    }
    const bool goesOn = c.answer == SaveChangesAnswer::Discard || saves;
    // Answers are taken in the order queued, so the file to open comes after the one to save to.
    // Ctrl+O with Save uses ORDR.7 for the save, then IDNR.3 for the open. A drop carries its own
    // path, and a refused open must not reach its dialog, so neither gets an answer.
    if (goesOn && Opens() && c.trigger != Trigger::Drop) {
        dialogs.fileAnswers.push_back(other);
    }
    Perform(other);

    // Comparing the whole list also catches a question asked twice.
    EXPECT_EQ(dialogs.saveChangesQuestions, QStringList{kSaveChangesQuestion});
    EXPECT_EQ(QFile::exists(saved), saves);
    if (saves) {
        // Saved as File, Save saves: the typed name is in the file.
        EXPECT_NE(ReadFile(saved).indexOf("Typed"), -1);
    }
    if (Opens()) {
        EXPECT_TRUE(w->isVisible());
        // After a refusal the typed name must still be there, still marked as changed and still
        // without a file name in the title.
        EXPECT_EQ(CompanyName(), goesOn ? "Acme Devices" : "Typed");
        EXPECT_EQ(Changed(), !goesOn);
        EXPECT_EQ(w->windowTitle(),
                  goesOn ? QStringLiteral("IDNR.3[*] \u2014 Kelmark Project Setup") : kTitle);
    } else {
        EXPECT_EQ(w->isVisible(), !goesOn);
        EXPECT_EQ(CompanyName(), "Typed");
        // After a save the title names the saved file even though the window has closed. The other
        // closing cases leave the title unchecked.
        if (saves) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("ORDR.7[*] \u2014 Kelmark Project Setup"));
        }
    }
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(' ').toStdString();
}

// Pairs each of the 6 triggers with each of the 4 answers, which gives 24 cases with names such as
// "ExitSave" and "DropCancel".
std::vector<AsideCase> AsideCases() {
    const std::pair<const char*, Trigger> triggers[] = {
        {"Exit", Trigger::ExitMenu}, {"CloseBox", Trigger::CloseBox}, {"CtrlQ", Trigger::CtrlQ},
        {"Open", Trigger::OpenMenu}, {"CtrlO", Trigger::CtrlO},       {"Drop", Trigger::Drop}};
    const std::tuple<const char*, SaveChangesAnswer, bool> answers[] = {
        {"Save", SaveChangesAnswer::Save, false},
        {"SaveCancelled", SaveChangesAnswer::Save, true},
        {"Discard", SaveChangesAnswer::Discard, false},
        {"Cancel", SaveChangesAnswer::Cancel, false}};
    static std::vector<std::string> names;
    // The cases hold c_str() pointers into these strings. If the vector grew and moved its
    // strings, pointers to short names stored inside the string objects would dangle, so room for
    // all 24 is reserved first. The vector is static because the pointers are read long after this
    // function returns.
    names.reserve(std::size(triggers) * std::size(answers));
    std::vector<AsideCase> cases;
    for (const auto& [triggerName, trigger] : triggers) {
        for (const auto& [answerName, answer, cancelled] : answers) {
            names.push_back(std::string(triggerName) + answerName);
            cases.push_back({names.back().c_str(), trigger, answer, cancelled});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryWayAndAnswer, SetAsideTest, ::testing::ValuesIn(AsideCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The real question: Enter saves, Escape cancels, and Discard must be chosen.
struct KeyCase {
    const char* name;
    // Acts on the open box as a user would; it must close the box, or the call that shows it does
    // not return.
    std::function<void(QMessageBox*)> answer;
    SaveChangesAnswer expected;
};

class SaveChangesBoxTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SaveChangesBoxTest, AnswersByKeyAndButton) {
    QtUserDialogs dialogs;
    QTimer answer;
    QMessageBox* shown = nullptr;
    // AskSaveChanges blocks while its box is open, so the answer comes from a timer that fires
    // inside the box's own event loop. A tick that comes before the box is active does nothing and
    // the next one tries again. The timer stops before answering so that no later tick answers
    // twice.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            answer.stop();
            shown = box;
            EXPECT_EQ(box->text(), kSaveChangesQuestion);
            EXPECT_EQ(box->standardButtons(),
                      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
            GetParam().answer(box);
        }
    });
    answer.start(10);
    EXPECT_EQ(dialogs.AskSaveChanges(kSaveChangesQuestion), GetParam().expected);
    // `shown` is only compared with null, since the box may be gone by now. It proves that the
    // answer came from a real box.
    EXPECT_NE(shown, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SaveChangesBoxTest,
    ::testing::Values(
        KeyCase{"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); },
                SaveChangesAnswer::Save},
        KeyCase{"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); },
                SaveChangesAnswer::Cancel},
        KeyCase{"DiscardButton",
                [](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); },
                SaveChangesAnswer::Discard},
        KeyCase{"CloseBox", [](QMessageBox* box) { box->close(); }, SaveChangesAnswer::Cancel}),
    [](const auto& info) { return std::string(info.param.name); });

// The plain messages (a required field missing, a file that cannot be
// opened or written) carry no warning icon.
TEST(QtUserDialogsTest, PlainMessagesCarryNoIcon) {
    QtUserDialogs dialogs;
    QTimer close;
    // Starts as Critical so that the test fails if no message box was ever seen. The timer reads
    // the icon before it presses Return, while the box is still open.
    QMessageBox::Icon icon = QMessageBox::Critical;
    QObject::connect(&close, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            close.stop();
            icon = box->icon();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    close.start(10);
    dialogs.ShowMessage(
        QStringLiteral("You have not filled out all required fields for this page."));
    EXPECT_EQ(icon, QMessageBox::NoIcon);
}

} // namespace
