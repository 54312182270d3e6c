#pragma once
// The main window: a menu, six pages in a notebook, Back and Next, all a
// view of the order form. The window passes page requests to the form, and
// wires the form to the file commands.

#include "AccessCodes.h"
#include "CommandGuard.h"
#include "DeviceSizing.h"
#include "FileFolder.h"
#include "OpenCommand.h"
#include "OrderWindow.h"
#include "SaveCommand.h"
#include "SummaryCommand.h"
#include "WizardForm.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <vector>

class QPushButton;
class ChangeTracker;
class Clock;
class FormBinding;
class Notebook;
class PasswordDialog;
class SavePage;
class SendByEmail;
class UserDialogs;
class WizardPage;

class WizardWindow : public QMainWindow, private OrderWindow {
    Q_OBJECT
public:
    WizardWindow(UserDialogs& dialogs, const Clock& clock, QWidget* parent = nullptr);
    ~WizardWindow() override;

    kelmark::WizardEntries Entries() const override;
    // What Save builds from now: with its defaults for choices not made.
    kelmark::WizardEntries EntriesAsSaved() const;

    // Opens a file named outside the open dialog (the command line, a drop)
    // exactly as File, Open Project does once its dialog has chosen it.
    void OpenProjectFile(const QString& path);
    // Offers the device rows of list, none chosen.
    void InstallDeviceList(kelmark::DeviceList list);
    // The order form the window draws (for tests and tools that compare
    // the widgets with it).
    const kelmark::form::WizardForm& Form() const { return form_; }

protected:
    void changeEvent(QEvent* event) override;
    // Closing the window (File, Exit, the close box) asks first whether to
    // save a changed order, and stays open when the person cancels.
    void closeEvent(QCloseEvent* event) override;
    // A project file dropped on the window is opened as File, Open Project
    // opens it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QElapsedTimer sinceFileDialog_; // since the last file dialog closed
    void BuildMenu();
    void BuildFrame();
    void DrawNavigationGlyphs();
    // The one path every page change takes: refused while the page shown
    // misses a required entry.
    bool TabBookChange(int requestedIndex);
    // After a file dialog: the window active again (and, for Open, the
    // keyboard on the first input of the page shown).
    void TakeBackTheKeyboard(bool toFirstInput);
    void ReactivateAfterDialog(bool fromAnyWindow);
    // The window has the focus but its widgets missed the activation.
    void TellWidgetsTheyAreActive();
    QWidget* FirstInputOf(int page) const;
    void FocusShownPage(int index, bool byTabKeys);

    QString ProposedFileName() const override;
    kelmark::form::SavePreview PreviewSave(const kelmark::StampTime& time) const override;
    std::optional<SaveFile> BuildSave(const kelmark::StampTime& time) override;
    void Tell(const QString& notice) override;
    bool MaySetOrderAside() override;
    void OrderSaved(const QString& path, const std::string& notes) override;
    bool OpenOrder(const QString& path, const kelmark::ByteString& bytes, int bytesRead) override;
    void BindAccessCodeDialog();
    QString UnchangedFile() const override;

    UserDialogs& dialogs_;
    StoredAccessCodes codes_;
    kelmark::form::WizardForm form_;
    FormBinding* binding_;
    CommandGuard commands_;
    FileFolder folder_;
    SaveCommand save_;
    OpenCommand open_;
    SummaryCommand summary_;
    SendByEmail* send_;
    PasswordDialog* passwords_ = nullptr;
    ChangeTracker* tracker_ = nullptr;

    std::vector<WizardPage*> pages_;
    SavePage* savePage_ = nullptr;
    Notebook* TabBook = nullptr;
    QPushButton* SpeedButtonBack = nullptr;
    QPushButton* SpeedButtonNext = nullptr;
};
