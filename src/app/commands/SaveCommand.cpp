#include "SaveCommand.h"

#include "Clock.h"
#include "FileAccess.h"
#include "FileFolder.h"
#include "OrderWindow.h"
#include "UserDialogs.h"

#include <QSaveFile>

using namespace kelmark;

namespace {
// The program's own filter first, then the same files by the name the
// desktop knows them by (extensions 0 to 99).
const QString kSaveFilter =
    QStringLiteral("VESKA (*.0* *.1* *.2* *.3* *.4* *.5* *.6* *.7* *.8* *.9*);;"
                   "Kelmark project files (*.[0-9] *.[0-9][0-9])");
const QString kSaveFilterNote =
    QStringLiteral("VESKA: Kelmark project files, whose extension is a number from 0 to 99.");
const QString kWriteError = QStringLiteral("Error:  Unable to Write to disk.");

// Writes the whole file or nothing: a failed write leaves any earlier file
// as it was and no temporary file behind.
bool WriteProjectFile(const QString& path, const ByteString& bytes) {
    if (!MayWriteFileAt(path)) {
        return false; // a FIFO, device or directory is never replaced by a file
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size || !file.flush()) {
        file.cancelWriting(); // the temporary file goes with the object
        return false;
    }
    return file.commit();
}
} // namespace

std::optional<QString> SaveCommand::Run() {
    const FileDialogRequest request{form_.ProposedFileName(), folder_.Folder(), kSaveFilter,
                                    QString(), kSaveFilterNote};
    const std::optional<QString> chosen = dialogs_.AskSaveFileName(request);
    if (!chosen) {
        return std::nullopt;
    }
    const QString path = *chosen;
    if (QFileInfo::exists(path) &&
        !dialogs_.AskYesNo(QStringLiteral("The file ") + path +
                           QStringLiteral(" already exists.  Do you want to overwrite?"))) {
        return std::nullopt;
    }
    const std::optional<OrderWindow::SaveFile> file = form_.BuildSave(clock_.Now());
    if (!file) {
        return std::nullopt; // the form said why
    }
    if (!WriteProjectFile(path, file->bytes)) {
        dialogs_.ShowMessage(kWriteError);
        return std::nullopt;
    }
    folder_.Remember(path);
    form_.OrderSaved(path, file->notes);
    return path;
}
