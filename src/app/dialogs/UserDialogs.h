#pragma once
// Every message box and file dialog of the program goes through this seam,
// so tests can answer them and record what was shown.

#include <QMessageBox>
#include <QString>

#include <memory>
#include <optional>

class QPrintDialog;
class QPrinter;
class QWidget;

// The answers to whether the changes to the order are to be saved first.
enum class SaveChangesAnswer { Save, Discard, Cancel };

struct FileDialogRequest {
    QString proposedName; // file name shown first
    QString directory;    // where the dialog opens
    QString filter;       // Qt name filter, e.g. "All Files (*)"
    QString defaultSuffix;
    QString filterNote = {}; // what the files of the filter are, for a screen reader
};

class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    // A plain message with an OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // An information message with an OK button.
    virtual void ShowInformation(const QString& text) = 0;
    // The error box of a command that ended with an error.
    virtual void ShowError(const QString& text) = 0;
    // A confirmation with Yes and No; true for Yes.
    virtual bool AskYesNo(const QString& text) = 0;
    // Whether to save the changes before they would be lost: Save, Discard
    // or Cancel (Enter saves, Escape cancels).
    virtual SaveChangesAnswer AskSaveChanges(const QString& text) = 0;
    virtual std::optional<QString> AskOpenFileName(const FileDialogRequest& request) = 0;
    // Never asks about overwriting by itself.
    virtual std::optional<QString> AskSaveFileName(const FileDialogRequest& request) = 0;
    // The print dialog: the printer and its settings; true to print.
    virtual bool AskPrint(QPrinter& printer) = 0;
};

// The real dialogs: QMessageBox and QFileDialog, parented to a window.
class QtUserDialogs : public UserDialogs {
public:
    explicit QtUserDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    void ShowMessage(const QString& text) override;
    void ShowInformation(const QString& text) override;
    void ShowError(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    SaveChangesAnswer AskSaveChanges(const QString& text) override;
    std::optional<QString> AskOpenFileName(const FileDialogRequest& request) override;
    std::optional<QString> AskSaveFileName(const FileDialogRequest& request) override;
    bool AskPrint(QPrinter& printer) override;

private:
    QWidget* parent_;
};

// The box every message of the program is shown in: the program's title,
// the text (a carriage return in it starts a new line), the buttons and the
// one that Enter presses.
std::unique_ptr<QMessageBox> CreateMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                              const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton);

// The print dialog of the order summary, named for screen readers.
std::unique_ptr<QPrintDialog> CreatePrintDialog(QPrinter& printer, QWidget* parent);
