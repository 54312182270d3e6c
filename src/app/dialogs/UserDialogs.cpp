#include "UserDialogs.h"

#include "ProgramInfo.h"
#include "ScreenFit.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

std::unique_ptr<QMessageBox> CreateMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                              const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    auto box = std::make_unique<QMessageBox>(icon, kProgramTitle, shown, buttons, parent);
    box->setObjectName(QStringLiteral("MessageBox"));
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(defaultButton);
    return box;
}

namespace {
int Run(QWidget* parent, QMessageBox::Icon icon, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::Ok) {
    return CreateMessageBox(parent, icon, text, buttons, defaultButton)->exec();
}
} // namespace

// The plain box: the text and OK, with no icon that would make a note look
// like an alarm.
void QtUserDialogs::ShowMessage(const QString& text) {
    Run(parent_, QMessageBox::NoIcon, text);
}

void QtUserDialogs::ShowInformation(const QString& text) {
    Run(parent_, QMessageBox::Information, text);
}

void QtUserDialogs::ShowError(const QString& text) {
    Run(parent_, QMessageBox::Critical, text);
}

// No is the default: Enter alone never answers a question with Yes.
bool QtUserDialogs::AskYesNo(const QString& text) {
    return Run(parent_, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No) == QMessageBox::Yes;
}

// Enter saves and Escape (or the close box) cancels: no key alone throws
// the changes away.
SaveChangesAnswer QtUserDialogs::AskSaveChanges(const QString& text) {
    const auto box = CreateMessageBox(
        parent_, QMessageBox::Question, text,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    box->setEscapeButton(QMessageBox::Cancel);
    switch (box->exec()) {
    case QMessageBox::Save:
        return SaveChangesAnswer::Save;
    case QMessageBox::Discard:
        return SaveChangesAnswer::Discard;
    default:
        return SaveChangesAnswer::Cancel;
    }
}

namespace {
std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogRequest& request,
                                     QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, mode == QFileDialog::AcceptSave ? QStringLiteral("Save As")
                                                               : QStringLiteral("Open"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDirectory(request.directory);
    dialog.setNameFilter(request.filter);
    // The file types are listed by their captions alone, as a desktop's own
    // dialogs list them (a reader read out every pattern); the note tells a
    // reader what the files are.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        types != nullptr && !request.filterNote.isEmpty()) {
        types->setAccessibleDescription(request.filterNote);
    }
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.proposedName.isEmpty()) {
        dialog.selectFile(request.proposedName);
    }
    // Within the screen at any font size, as the main window: its buttons
    // stay in view.
    (new ScreenFit(dialog))->Fit();
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}
} // namespace

std::optional<QString> QtUserDialogs::AskOpenFileName(const FileDialogRequest& request) {
    return RunFileDialog(parent_, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtUserDialogs::AskSaveFileName(const FileDialogRequest& request) {
    return RunFileDialog(parent_, request, QFileDialog::AcceptSave);
}

std::unique_ptr<QPrintDialog> CreatePrintDialog(QPrinter& printer, QWidget* parent) {
    auto dialog = std::make_unique<QPrintDialog>(&printer, parent);
    dialog->setObjectName(QStringLiteral("PrintDialogSummary"));
    dialog->setWindowTitle(QStringLiteral("Print Summary"));
    dialog->setAccessibleName(QStringLiteral("Print order summary"));
    dialog->setAccessibleDescription(
        QStringLiteral("Choose the printer, or a PDF file, for the one-page order summary."));
    dialog->setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog;
}

bool QtUserDialogs::AskPrint(QPrinter& printer) {
    const std::unique_ptr<QPrintDialog> dialog = CreatePrintDialog(printer, parent_);
    return dialog->exec() == QDialog::Accepted;
}
