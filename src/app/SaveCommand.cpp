// File, Save and the Save button: the project file written from the wizard.

#include "Unitveska.h"

#include "Clock.h"
#include "DirectoryPage.h"
#include "FileAccess.h"
#include "ProjectFile.h"
#include "SaveCheck.h"
#include "TextCodec.h"
#include "UserDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QSaveFile>

using namespace kelmark;

namespace {
const QString kSaveFilter =
    QStringLiteral("VESKA (*.0* *.1* *.2* *.3* *.4* *.5* *.6* *.7* *.8* *.9*)");
const QString kWriteError = QStringLiteral("Error:  Unable to Write to disk.");
} // namespace

std::optional<QString> TFormVESKA::SaveProjectFile() {
    const FileDialogRequest request{FromFileBytes(DefaultSaveName(Entries())), FileDialogFolder(),
                                    kSaveFilter, QString()};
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
    FillInSaveDefaults();

    WizardEntries entries = Entries();
    ByteString file;
    try {
        file = BuildProjectFile(entries, clock_.Now());
    } catch (const EntriesTooLargeError& error) {
        dialogs_.ShowMessage(QString::fromLatin1(error.what()));
        return std::nullopt;
    }
    // A file whose own keys would be found in a text is not written.
    if (const auto problem = ReadBackProblem(file, entries)) {
        dialogs_.ShowMessage(QString::fromStdString(*problem));
        return std::nullopt;
    }
    // An empty specified name was replaced by the default one; show it.
    if (RadioButtonFileName->isChecked()) {
        EditFile2Name->setText(FromFileBytes(entries.fileName));
        EditFile2Ext->setText(FromFileBytes(entries.fileExtension));
    }
    if (!WriteProjectFile(path, file)) {
        dialogs_.ShowMessage(kWriteError);
        return std::nullopt;
    }
    RememberFileFolder(path);
    return path;
}

// The defaults below and those of EntriesAsSaved are the same choices: one
// sets the controls, the other a copy of the entries.
void TFormVESKA::FillInSaveDefaults() {
    if (ComboBoxDeviceSelect->currentIndex() < 0) {
        ComboBoxDeviceSelect->setCurrentIndex(1);
    }
    if (FileSize1024RadioGroup->ItemIndex() < 0) {
        FileSize1024RadioGroup->SetItemIndex(0);
    }
    if (!RadioButtonFileName->isChecked()) {
        SetRadioChecked(RadioButtonIDNR, true);
    }
    if (ComboBoxCountStyle->currentIndex() < 0) {
        ComboBoxCountStyle->setCurrentIndex(2);
    }
    if (EditSerialStartNum->text().isEmpty()) {
        EditSerialStartNum->setText(QStringLiteral("0"));
    }
    if (RadioGroupTxtChoices->ItemIndex() < 0) {
        RadioGroupTxtChoices->SetItemIndex(0);
    }
}

WizardEntries TFormVESKA::EntriesAsSaved() const {
    WizardEntries e = Entries();
    if (ComboBoxDeviceSelect->currentIndex() < 0 && ComboBoxDeviceSelect->count() > 1) {
        e.deviceText = ToFileBytes(ComboBoxDeviceSelect->itemText(1));
    }
    if (e.fileSize1024Index < 0) {
        e.fileSize1024Index = 0;
    }
    if (!e.specifiedNameChecked) {
        e.defaultNameChecked = true;
    }
    if (ComboBoxCountStyle->currentIndex() < 0) {
        e.countStyle = ToFileBytes(ComboBoxCountStyle->itemText(2));
    }
    if (e.serialStartNumber.empty()) {
        e.serialStartNumber.assign(1, '0');
    }
    if (RadioGroupTxtChoices->ItemIndex() < 0) {
        // Choosing "omit" closes and empties the four text fields.
        e.charText1.clear();
        e.charText2.clear();
        e.hexText1.clear();
        e.hexText2.clear();
    }
    return e;
}

// Writes the whole file or nothing: a failed write leaves any earlier file
// as it was and no temporary file behind.
bool TFormVESKA::WriteProjectFile(const QString& path, const ByteString& bytes) {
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
