#pragma once
// The main window: a menu, six pages in a notebook, Back and Next. The pages
// own their controls; the window leads from one page to the next, refuses to
// leave a page that misses a required entry, and wires the pages to the
// file commands.

#include "DeviceSizing.h"
#include "commands/CommandGuard.h"
#include "commands/FileFolder.h"
#include "commands/OpenCommand.h"
#include "commands/OrderForm.h"
#include "commands/SaveCommand.h"
#include "commands/SummaryCommand.h"
#include "pages/UpdateGuard.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <vector>

class QPushButton;
class ChangeTracker;
class Clock;
class DevicePage;
class LayoutPage;
class Notebook;
class PasswordDialog;
class SavePage;
class SendByEmail;
class TextPage;
class UserDialogs;
class WizardPage;

class WizardWindow : public QMainWindow, private OrderForm {
    Q_OBJECT
public:
    WizardWindow(UserDialogs& dialogs, const Clock& clock, QWidget* parent = nullptr);
    ~WizardWindow() override;

    kelmark::WizardEntries Entries() const override;
    kelmark::WizardEntries EntriesAsSaved() const override;

    // Opens a file named outside the open dialog (the command line, a drop)
    // exactly as File, Open Project does once its dialog has chosen it.
    void OpenProjectFile(const QString& path);
    // Offers the device rows of list (an access code was accepted).
    void InstallDeviceList(kelmark::DeviceList list);

    bool IsUpdating() const { return guard_.Updating(); }
    bool IsFileLoading() const { return guard_.Loading(); }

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
    void FocusShownPage(int index, bool byTabKeys);

    void ShowSaveDefaults(const kelmark::WizardEntries& saved) override;
    void ShowWrittenEntries(const kelmark::WizardEntries& written) override;
    bool MaySetOrderAside() override;
    void OrderSaved(const QString& path) override;
    QString UnchangedFile() const override;
    void OrderOpening(const QString& path) override;
    void ResetOrder() override;
    void LoadOrder(kelmark::OrderStage stage, const kelmark::StoredOrder& order) override;
    void OrderLoaded() override;

    UserDialogs& dialogs_;
    UpdateGuard guard_;
    CommandGuard commands_;
    FileFolder folder_;
    SaveCommand save_;
    OpenCommand open_;
    SummaryCommand summary_;
    SendByEmail* send_;
    PasswordDialog* passwords_ = nullptr;
    ChangeTracker* tracker_ = nullptr;

    std::vector<WizardPage*> pages_;
    DevicePage* devicePage_ = nullptr;
    LayoutPage* layoutPage_ = nullptr;
    TextPage* textPage_ = nullptr;
    SavePage* savePage_ = nullptr;
    Notebook* TabBook = nullptr;
    QPushButton* SpeedButtonBack = nullptr;
    QPushButton* SpeedButtonNext = nullptr;
};
