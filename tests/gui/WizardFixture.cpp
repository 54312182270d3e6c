/*
 * Drives a real wizard window with synthetic input while its dialogs are answered from queues. A
 * test queues the answers first, then acts on the window through the helpers; a dialog call
 * records what was asked and takes the front answer. A question with nothing queued fails the test
 * but still returns a refusal or cancel, so the run goes on. TearDown checks the other side: file,
 * yes/no and save-changes answers left over fail the test too.
 */
#include "WizardFixture.h"

#include "FixtureOrders.h"

#include <QPrinter>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>

bool ScriptedDialogs::AskYesNo(const QString& text) {
    questions.push_back(text);
    if (yesNoAnswers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

SaveChangesAnswer ScriptedDialogs::AskSaveChanges(const QString& text) {
    saveChangesQuestions.push_back(text);
    if (saveChangesAnswers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return SaveChangesAnswer::Cancel;
    }
    const SaveChangesAnswer answer = saveChangesAnswers.front();
    saveChangesAnswers.pop_front();
    return answer;
}

// An empty queue and a null answer both come back as a cancel, but only the empty queue is a
// failure. An empty string that is not null passes as a file name.
std::optional<QString> ScriptedDialogs::AskOpenFileName(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    if (fileAnswers.empty()) {
        ADD_FAILURE() << "unexpected open dialog";
        return std::nullopt;
    }
    const QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    if (answer.isNull()) {
        return std::nullopt;
    }
    return answer;
}

std::optional<QString> ScriptedDialogs::AskSaveFileName(const FileDialogRequest& request) {
    // Open and save dialogs share one answer queue and one request log, so answers must be queued
    // in the order the dialogs appear, whichever kind they are.
    return AskOpenFileName(request);
}

bool ScriptedDialogs::AskPrint(QPrinter& printer) {
    ++printRequests;
    if (printFiles.empty()) {
        // Running out of answers is an ordinary cancel here and fails nothing.
        return false;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printFiles.front());
    printFiles.pop_front();
    return true;
}

void WizardTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    Recreate();
}

void WizardTest::TearDown() {
    // The window is itself a top-level widget, so it has to go before the count below.
    form.reset();
    QApplication::processEvents();
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "a window outlived its test";
    EXPECT_TRUE(dialogs.fileAnswers.empty()) << "a scripted file answer was not used";
    EXPECT_TRUE(dialogs.yesNoAnswers.empty()) << "a scripted answer was not used";
    EXPECT_TRUE(dialogs.saveChangesAnswers.empty()) << "a scripted answer was not used";
}

void WizardTest::Recreate() {
    // Without this, make_unique would build the new window while the old one still lived.
    form.reset();
    form = std::make_unique<WizardWindow>(dialogs, clock);
    w = form.get();
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

void WizardTest::Type(QWidget* field, const QString& text) {
    for (QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void WizardTest::Paste(QWidget* field, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

void WizardTest::Choose(QComboBox* combo, int row) {
    combo->setCurrentIndex(row);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent by hand,
    // even when the row was already current.
    emit combo->activated(row);
}

void WizardTest::Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void WizardTest::Next() {
    Click(Control<QPushButton>(w, "SpeedButtonNext"));
}

void WizardTest::Back() {
    Click(Control<QPushButton>(w, "SpeedButtonBack"));
}

int WizardTest::Page() const {
    return Widget<Notebook>(w, FormControl::Pages)->currentIndex() + 1;
}

void WizardTest::FillAddressPage() {
    Type(Widget<WizardLineEdit>(w, FormControl::CompanyName), "Acme Devices");
    Type(Widget<WizardLineEdit>(w, FormControl::Contact), "Jo Smith");
    Type(Widget<WizardLineEdit>(w, FormControl::StreetAddress), "1 Main Street");
    Type(Widget<WizardLineEdit>(w, FormControl::City), "Springfield");
    Type(Widget<WizardLineEdit>(w, FormControl::State), "IL");
    Type(Widget<WizardLineEdit>(w, FormControl::Zip), "62701");
    Type(Widget<WizardLineEdit>(w, FormControl::Country), "USA");
    Type(Widget<WizardLineEdit>(w, FormControl::PhoneAreaCode), "(217)");
    Type(Widget<WizardLineEdit>(w, FormControl::PhoneNumber), "555-0100");
}

void WizardTest::SaveTo(const QString& path) {
    dialogs.fileAnswers.push_back(path);
    // Must be tested before the save creates the file. A Yes queued for a new file would be left
    // over and fail TearDown.
    if (QFile::exists(path)) {
        dialogs.yesNoAnswers.push_back(true);
    }
    Control<QAction>(w, "MenuItemFileSave")->trigger();
}

QByteArray WizardTest::ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

void WizardTest::ShowSavePage() {
    // Leaving for index 0 first makes the next call a real page change even when index 5, page 6
    // by Page(), is already showing.
    Widget<Notebook>(w, FormControl::Pages)->setCurrentIndex(0);
    Widget<Notebook>(w, FormControl::Pages)->setCurrentIndex(5);
}

QString WizardTest::OpenFixture(const char* name) {
    const QString path = TempPath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string bytes = ReadFixture(name);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    w->OpenProjectFile(path);
    return path;
}
