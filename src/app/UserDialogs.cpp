/*
 * Puts the program's notices and questions to the user in modal Qt dialogs over parent_, so each
 * call returns only once its dialog is closed; the open and save questions share RunFileDialog,
 * which differs between them only by its mode.
 */
#include "UserDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

void QtUserDialogs::ShowMessage(const QString& text) {
    QMessageBox::warning(parent_, kApplicationTitle, text);
}

void QtUserDialogs::ShowInformation(const QString& text) {
    QMessageBox::information(parent_, kApplicationTitle, text);
}

void QtUserDialogs::ShowError(const QString& text) {
    QMessageBox::critical(parent_, kApplicationTitle, text);
}

bool QtUserDialogs::AskYesNo(const QString& text) {
    // Only the Yes button gives true; No, or closing the box with Escape, gives false.
    return QMessageBox::question(parent_, kApplicationTitle, text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

namespace {
std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogRequest& request,
                                     QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, mode == QFileDialog::AcceptSave ? QStringLiteral("Save As")
                                                               : QStringLiteral("Open"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    // A name that already exists is returned without the dialog asking whether to replace it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDirectory(request.directory);
    dialog.setNameFilter(request.filter);
    // Qt adds this suffix to a name typed without one.
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.proposedName.isEmpty()) {
        dialog.selectFile(request.proposedName);
    }
    // Cancelling gives nullopt, so a caller that gets a value has a path in the platform's own
    // separators.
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
