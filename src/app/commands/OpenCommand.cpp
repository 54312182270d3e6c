#include "OpenCommand.h"

#include "FileAccess.h"
#include "FileFolder.h"
#include "OrderForm.h"
#include "ProjectReader.h"
#include "StoredOrder.h"
#include "dialogs/UserDialogs.h"
#include "pages/UpdateGuard.h"

#include <algorithm>

using namespace kelmark;

namespace {
const QString kOpenFilter = QStringLiteral("All Files (*)");
} // namespace

// A changed order is set aside only as the person says, before anything
// else: saving it first runs as File, Save does.
void OpenCommand::Run() {
    if (!form_.MaySetOrderAside()) {
        return;
    }
    const auto updating = guard_.HoldUpdating();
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
    const auto updating = guard_.HoldUpdating();
    OpenChosenFile(path);
}

void OpenCommand::OpenChosenFile(const QString& path) {
    // Only a regular file is read; anything else is refused at once.
    const FileRead read = ReadRegularFile(path, kMaxBytesRead);
    if (!read.opened) {
        dialogs_.ShowMessage(QStringLiteral("Could Not Open Kelmark file."));
        return;
    }
    folder_.Remember(path);
    ReadBuffer buffer;
    std::copy(read.bytes.begin(), read.bytes.end(), buffer.Data());
    if (!LooksLikeProjectFile(buffer)) {
        dialogs_.ShowMessage(QStringLiteral("This is not a valid Kelmark file."));
        return;
    }
    const int bytesRead = read.readFailed ? -1 : static_cast<int>(read.bytes.size());
    form_.OrderOpening(path);
    form_.ResetOrder();
    {
        // Each step is shown as soon as it is read: an error that ends the
        // reading leaves what was read before it in place.
        const auto loading = guard_.HoldLoading();
        ReadStoredOrder(buffer, bytesRead, [this](OrderStage stage, const StoredOrder& order) {
            form_.LoadOrder(stage, order);
        });
    }
    form_.OrderLoaded();
}
