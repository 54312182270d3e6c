#include "OpenCommand.h"

#include "FileAccess.h"
#include "FileFolder.h"
#include "OrderWindow.h"
#include "ProjectReader.h"
#include "UserDialogs.h"
#include "WizardForm.h"

#include <QFileInfo>

#include <algorithm>

namespace {
const QString kOpenFilter = QStringLiteral("All Files (*)");
} // namespace

// A changed order is set aside only as the person says, before anything
// else: saving it first runs as File, Save does.
void OpenCommand::Run() {
    if (!form_.MaySetOrderAside()) {
        return;
    }
    const std::optional<QString> chosen =
        dialogs_.AskOpenFileName({QString(), folder_.Folder(), kOpenFilter, QStringLiteral("0")});
    if (chosen) {
        OpenChosenFile(*chosen);
    }
}

void OpenCommand::OpenFile(const QString& path) {
    if (!form_.MaySetOrderAside()) {
        return;
    }
    OpenChosenFile(path);
}

void OpenCommand::OpenChosenFile(const QString& path) {
    const QFileInfo info(path);
    if (const auto tooLarge = kelmark::form::OversizedFileMessage(
            static_cast<std::uint64_t>(std::max<qint64>(info.size(), 0)),
            info.fileName().toStdString())) {
        dialogs_.ShowMessage(QString::fromStdString(*tooLarge));
        return;
    }
    // Only a regular file is read; anything else is refused at once.
    const FileRead read = ReadRegularFile(path, kelmark::kMaxBytesRead);
    if (!read.opened) {
        dialogs_.ShowMessage(QStringLiteral("Could Not Open Kelmark file."));
        return;
    }
    folder_.Remember(path);
    const int bytesRead = read.readFailed ? -1 : static_cast<int>(read.bytes.size());
    form_.OpenOrder(
        path,
        kelmark::ByteString(read.bytes.constData(), static_cast<std::size_t>(read.bytes.size())),
        bytesRead);
}
