#pragma once
// A fresh wizard window per test, its dialogs answered from a script and
// every message recorded, and its clock fixed.

#include "Clock.h"
#include "Controls.h"
#include "PasswordDialog.h"
#include "UserDialogs.h"
#include "WizardWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

class ScriptedDialogs : public UserDialogs {
public:
    void ShowMessage(const QString& text) override { messages.push_back(text); }
    void ShowInformation(const QString& text) override { information.push_back(text); }
    void ShowError(const QString& text) override { errors.push_back(text); }
    bool AskYesNo(const QString& text) override;
    SaveChangesAnswer AskSaveChanges(const QString& text) override;
    std::optional<QString> AskOpenFileName(const FileDialogRequest& request) override;
    std::optional<QString> AskSaveFileName(const FileDialogRequest& request) override;
    // Prints to the next of printFiles as a PDF; none left cancels.
    bool AskPrint(QPrinter& printer) override;

    // Answers, used in order; a null file name cancels the dialog.
    std::deque<bool> yesNoAnswers;
    std::deque<QString> fileAnswers;
    std::deque<SaveChangesAnswer> saveChangesAnswers;
    std::deque<QString> printFiles;
    int printRequests = 0;

    QStringList messages, information, errors, questions, saveChangesQuestions;
    std::vector<FileDialogRequest> fileRequests;
};

class FixedClock : public Clock {
public:
    kelmark::StampTime Now() const override { return time; }
    kelmark::StampTime time{2003, 6, 15, 14, 5, 9};
};

class WizardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new window in place of the current one (as a restart would give).
    void Recreate();

    // Typing as a person does: one key event per character.
    static void Type(QWidget* field, const QString& text);
    // Pasting text into a field with Ctrl+V.
    static void Paste(QWidget* field, const QString& text);
    void Choose(QComboBox* combo, int row); // the user picks a row
    void Click(QAbstractButton* button);
    void Next();
    void Back();
    int Page() const;
    void FillAddressPage();
    // Shows the Save page anew (from the first page), as a person's visit
    // brings it up to date.
    void ShowSavePage();
    // Copies the test data file name into the temporary folder and opens it
    // through the window; returns its path there.
    QString OpenFixture(const char* name);
    // Saves through the window to path, answering Yes to any overwrite question.
    void SaveTo(const QString& path);
    QString TempPath(const QString& name) const { return dir.filePath(name); }
    static QByteArray ReadFile(const QString& path);

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    FixedClock clock;
    std::unique_ptr<WizardWindow> form;
    WizardWindow* w = nullptr;
};
