// File, Open Project: check the file, clear the wizard, restore every page.

#include "Unitveska.h"

#include "DataText.h"
#include "FileAccess.h"
#include "PageLayout.h"
#include "TextCodec.h"
#include "UserDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>

using namespace kelmark;

namespace {
const QString kOpenFilter = QStringLiteral("All Files (*)");

// Sets both flags for the whole command and clears them however it ends.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    // Sets the flag to false, not to its earlier value, so scopes on the same flag must not be
    // nested.
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};
} // namespace

// LoadProjectFile and RestoreDataFields both choose their way of reading the file by this answer.
bool TFormVESKA::ReadKOVA(const ReadBuffer& buffer) {
    return HasDirectoryMarker(buffer);
}

// Updating is set before the dialog opens and holds through the choice and the load. A cancelled
// dialog leaves the wizard's entries alone.
void TFormVESKA::OpenKelmarkFile() {
    const FlagScope updating(Updating);
    const std::optional<QString> chosen =
        dialogs_.AskOpenFileName({QString(), FileDialogFolder(), kOpenFilter, QStringLiteral("0")});
    if (!chosen) {
        return;
    }
    OpenChosenFile(*chosen);
}

// Opens a known path without the dialog. The lambda captures path by reference, so it must have
// run by the time this call returns.
void TFormVESKA::OpenProjectFile(const QString& path) {
    RunCommand([this, &path] {
        const FlagScope updating(Updating);
        OpenChosenFile(path);
    });
}

// Everything Open does once a file is chosen. Runs with Updating set.
void TFormVESKA::OpenChosenFile(const QString& path) {
    ReadBuffer buffer;
    // Only a regular file is read; anything else is refused at once.
    const FileRead read = ReadRegularFile(path, kMaxBytesRead);
    if (!read.opened) {
        dialogs_.ShowMessage(QStringLiteral("Could Not Open Kelmark file."));
        return;
    }
    // Comes before the contents are checked, so the folder is remembered even when the file is
    // then refused as not valid.
    RememberFileFolder(path);
    // A failed read is passed on as -1. Its bytes are empty, so nothing is copied into the buffer
    // below.
    const qint64 bytesRead = read.readFailed ? -1 : read.bytes.size();
    // Up to kMaxBytesRead bytes are copied without a further check, so the buffer must hold at
    // least that many.
    std::copy(read.bytes.begin(), read.bytes.end(), buffer.Data());
    if (!LooksLikeProjectFile(buffer)) {
        dialogs_.ShowMessage(QStringLiteral("This is not a valid Kelmark file."));
        return;
    }
    // The wizard is cleared only after the file has passed both checks, so a refused file does not
    // cost the person the current entries.
    ResetWizard();
    {
        // FileLoading covers the load alone: it is not yet set during the reset and is cleared
        // again before the memory map is updated.
        const FlagScope loading(FileLoading);
        LoadProjectFile(buffer, static_cast<int>(bytesRead));
    }
    UpdateMemoryMap();
}

// The order of the steps matters. The directory's page count feeds the choice of file size in
// RestoreLayoutFields, with -1 standing for no directory. RestoreDataFields comes last because it
// reads back the byte count and count style that the layout step put in the widgets.
void TFormVESKA::LoadProjectFile(const ReadBuffer& buffer, int bytesRead) {
    if (ReadKOVA(buffer)) {
        const int entryPageCount = ReadDirectoryPage(buffer);
        const int serialStartAddress = RestoreLayoutFields(buffer, bytesRead, entryPageCount);
        RestoreDataFields(buffer, serialStartAddress);
    } else {
        const int serialStartAddress = RestoreLayoutFields(buffer, bytesRead, -1);
        RestoreDataFields(buffer, serialStartAddress);
        // Comes after RestoreLayoutFields, which may have checked and enabled the box from P0.
        // Without a directory marker it must end unchecked and disabled.
        CheckBoxWriteProtect->setChecked(false);
        CheckBoxWriteProtect->setEnabled(false);
    }
}

void TFormVESKA::ResetWizard() {
    ResetAddressPage();
    ResetDeviceList();
    ResetGlobalSpecsPage();
    ResetSerialPage();
    ResetTextPage();
}

void TFormVESKA::ResetAddressPage() {
    for (WizardLineEdit* edit :
         {EditCompanyName, EditContact, EditStreetAddress, EditMailStop, EditCity, EditState,
          EditZip, EditCountry, EditPAreaCode, EditPNumber, EditFAreaCode, EditFNumber}) {
        edit->clear();
    }
}

void TFormVESKA::ResetDeviceList() {
    // A file opened earlier may have installed the extended list, so the default one is put back
    // before the next load.
    InstallDeviceList(DeviceList::Default);
}

void TFormVESKA::ResetGlobalSpecsPage() {
    FileSize512RadioGroup->SetItemIndex(-1);
    FileSize1024RadioGroup->SetItemIndex(-1);
    SetRadioChecked(RadioButtonIDNR, false);
    SetRadioChecked(RadioButtonFileName, false);
    EditFile2Name->clear();
    SetFieldOpen(EditFile2Name, false);
    EditFile2Ext->clear();
    SetFieldOpen(EditFile2Ext, false);
    CheckBoxWriteProtect->setChecked(false);
}

void TFormVESKA::ResetSerialPage() {
    EditNum->setText(QStringLiteral("4"));
    // Adding items to an empty combo box selects the first one, so the index is set to -1 after
    // them. The blocker keeps these passing changes from the box's listeners.
    const QSignalBlocker blocker(ComboBoxCountStyle);
    ComboBoxCountStyle->clear();
    ComboBoxCountStyle->addItems(page_layout::CountStyleItems());
    ComboBoxCountStyle->setCurrentIndex(-1);
    EditSerialStartNum->clear();
}

void TFormVESKA::ResetTextPage() {
    RadioGroupTxtChoices->SetItemIndex(-1);
    {
        const QSignalBlocker blocker(ComboBoxTextType);
        ComboBoxTextType->clear();
        ComboBoxTextType->addItems(page_layout::TextTypeItems());
        ComboBoxTextType->setCurrentIndex(-1);
    }
    EditCText1->clear();
    SetFieldOpen(EditCText1, false);
    EditCText2->clear();
    SetFieldOpen(EditCText2, false);
    MemoHText1->ClearQuietly();
    SetFieldOpen(MemoHText1, false);
    MemoHText2->ClearQuietly();
    SetFieldOpen(MemoHText2, false);
}

// Puts the stored file name back; returns the entry's page count.
int TFormVESKA::ReadDirectoryPage(const ReadBuffer& buffer) {
    // The qualified name reaches the free function; without it the call would find this member
    // instead.
    const DirectoryEntry entry = kelmark::ReadDirectoryPage(buffer);
    if (entry.isDefaultName) {
        // For a default name only the button is set, and the name fields get no text.
        SetRadioChecked(RadioButtonIDNR, true);
        return entry.pageCount;
    }
    SetFieldOpen(EditFile2Name, true);
    EditFile2Name->setText(FromFileBytes(entry.name));
    SetFieldOpen(EditFile2Ext, true);
    EditFile2Ext->setText(FromFileBytes(entry.extensionText));
    SetRadioChecked(RadioButtonFileName, true);
    RadioButtonFileName->setEnabled(true);
    return entry.pageCount;
}

// Applies the info packet's keys; returns the serial start address.
int TFormVESKA::RestoreLayoutFields(const ReadBuffer& buffer, int bytesRead, int entryPageCount) {
    // One scan supplies the values of all the keys used below. The serial start address is not
    // used here but handed back for RestoreDataFields.
    const ScannedValues values = ScanKeys(buffer, bytesRead);
    const int serialStartAddress = SerialStartAddress(values);
    auto text = [&](InfoKey key) { return FromFileBytes(values[key]); };
    EditCompanyName->setText(text(InfoKey::CN));
    EditContact->setText(text(InfoKey::CT));
    EditStreetAddress->setText(text(InfoKey::AD));
    EditMailStop->setText(text(InfoKey::MS));
    EditCity->setText(text(InfoKey::CI));
    EditState->setText(text(InfoKey::ST));
    EditZip->setText(text(InfoKey::ZI));
    EditCountry->setText(text(InfoKey::CO));
    const PhoneParts phone = SplitPhoneNumber(values[InfoKey::PH]);
    EditPAreaCode->setText(FromFileBytes(phone.areaCode));
    EditPNumber->setText(FromFileBytes(phone.number));
    const PhoneParts fax = SplitPhoneNumber(values[InfoKey::FX]);
    EditFAreaCode->setText(FromFileBytes(fax.areaCode));
    EditFNumber->setText(FromFileBytes(fax.number));

    // The 8K-bit and switch devices are offered by the extended list only.
    const ByteString& dv = values[InfoKey::DV];
    const DeviceRowChoice device = DeviceRowFor(dv);
    if (device.list == DeviceListChoice::Extended) {
        InstallDeviceList(DeviceList::C);
    }
    // The row counts within the list chosen above, so that list must be installed first.
    ComboBoxDeviceSelect->setCurrentIndex(device.row);

    const FileSizeChoice size = FileSizeFor(dv, entryPageCount);
    // Only one size group is open at a time: the other is disabled and its choice removed, so
    // Page3Check cannot take a leftover size from it.
    if (size.use512Group) {
        FileSize512RadioGroup->setEnabled(true);
        FileSize512RadioGroup->SetItemIndex(size.item);
        FileSize1024RadioGroup->setEnabled(false);
        FileSize1024RadioGroup->SetItemIndex(-1);
    } else {
        FileSize1024RadioGroup->setEnabled(true);
        // A negative item makes no choice here but leaves the 1024 group enabled, so a person can
        // still pick a size.
        if (size.item >= 0) {
            FileSize1024RadioGroup->SetItemIndex(size.item);
        }
        FileSize512RadioGroup->setEnabled(false);
        FileSize512RadioGroup->SetItemIndex(-1);
    }

    RestorePageCodes(values[InfoKey::P0], values[InfoKey::P1]);
    RestoreSerialFields(values[InfoKey::CNT], values[InfoKey::COD], values[InfoKey::LEN]);
    return serialStartAddress;
}

// P0 protects the directory, P1 names the text type.
void TFormVESKA::RestorePageCodes(const ByteString& p0, const ByteString& p1) {
    // The box is checked here but never cleared; ResetGlobalSpecsPage has already done that.
    if (ProtectsDirectory(p0)) {
        CheckBoxWriteProtect->setEnabled(true);
        CheckBoxWriteProtect->setChecked(true);
    }
    const std::string_view type = SettingsTextType(p1);
    if (!type.empty()) {
        ComboBoxTextType->setEnabled(true);
        // The rows follow the order of page_layout::TextTypeItems: characters first, then
        // hexadecimal.
        ComboBoxTextType->setCurrentIndex(type == kTextTypeCharacters ? 0 : 1);
    }
}

// The limit on the start number follows from the digits each serial byte holds. With a count of 4,
// hexadecimal and BCD take 8 characters and ASCII takes 4. The row numbers match
// page_layout::CountStyleItems. An empty style leaves both the row and the limit as they were.
void TFormVESKA::RestoreSerialFields(const ByteString& cnt, const ByteString& cod,
                                     const ByteString& len) {
    LabelHex->setVisible(false);
    const int count = SerialByteCountOf(len);
    EditNum->setText(QString::number(count));
    const std::string_view style = CountStyleFor(cnt, cod);
    if (style == kStyleHexadecimal) {
        ComboBoxCountStyle->setCurrentIndex(0);
        LabelHex->setVisible(true);
        EditSerialStartNum->SetLimit(2 * count);
    } else if (!style.empty()) {
        const bool binary = style == kStyleDecimalBcd;
        ComboBoxCountStyle->setCurrentIndex(binary ? 1 : 2);
        EditSerialStartNum->SetLimit(binary ? 2 * count : count);
    }
}

void TFormVESKA::RestoreDataFields(const ReadBuffer& buffer, int serialStartAddress) {
    const int count = CountFieldValue(ToFileBytes(EditNum->text()));
    const StoredTexts texts = RecoverTexts(buffer, serialStartAddress, count);
    const int choice = TextChoiceFor(texts);
    RadioGroupTxtChoices->SetItemIndex(choice); // runs SelectText, as a click would

    const ByteString startBytes = StartNumberBytes(buffer, count);
    EditSerialStartNum->setEnabled(true);
    const bool decimal = IsDecimalStyle(ToFileBytes(ComboBoxCountStyle->currentText()));
    EditSerialStartNum->setText(FromFileBytes(StartNumberText(startBytes, decimal)));

    const auto codes = StoredPageCodes(buffer);
    // Choice 1 means the first text, 2 the second and 3 both. With 0 or less there is no text type
    // to select.
    if (choice > 0) {
        const bool first = choice == 1 || choice == 3;
        const bool second = choice == 2 || choice == 3;
        // Selects the text type and opens its fields for the sections that exist.
        auto openType = [&](int type, QWidget* field1, QWidget* field2) {
            ComboBoxTextType->setCurrentIndex(type);
            // A field that is already open is passed as open again, so this step never closes one,
            // even when its section is absent.
            SetFieldOpen(field1, first || field1->isEnabled());
            SetFieldOpen(field2, second || field2->isEnabled());
        };
        const PageTextTypes types = TextTypesOfPages(codes, ReadKOVA(buffer));
        if (types.characters) {
            openType(0, EditCText1, EditCText2);
        }
        // Runs after the character case on purpose of order: when the pages hold both types, the
        // combo box ends on row 1 and the texts go to the hexadecimal memos below.
        if (types.hexadecimal) {
            openType(1, MemoHText1, MemoHText2);
        }
    }

    // Row 0 fills the character fields and ends the restore. Any other row, no selection included,
    // goes on to the hexadecimal fields and the limits below.
    if (ComboBoxTextType->currentIndex() == 0) {
        EditCText1->setText(FromFileBytes(texts.text1));
        EditCText2->setText(FromFileBytes(texts.text2));
        return;
    }
    const QString hex1 = FromFileBytes(RestoredHexText(texts.text1));
    const QString hex2 = FromFileBytes(RestoredHexText(texts.text2));
    // The limit is raised before the text is added, so a long text still fits: 40 digits against a
    // limit of 32 raise it to 40. An empty text leaves the memo, its limit and the recorded length
    // alone.
    auto place = [](WizardMemo* memo, const QString& hex, int& lastLength) {
        if (hex.isEmpty()) {
            return;
        }
        if (hex.size() > memo->Limit()) {
            memo->SetLimit(static_cast<int>(hex.size()));
        }
        memo->AppendLine(hex);
        lastLength = static_cast<int>(hex.size());
    };
    place(MemoHText1, hex1, LastHexLen1);
    place(MemoHText2, hex2, LastHexLen2);

    // Entries is called only now because the size worked out from it must include the texts just
    // placed in the memos.
    const WizardEntries entries = Entries();
    const int dataBytes = static_cast<int>(BuildFileDataText(entries).size()) - kDataTextLeadBytes;
    // Once the data reach the file's capacity, each limit is set to the length of the text
    // restored, which leaves no room for more typing. A first text of 40 digits gets a limit of
    // 40, and an empty second text gets 0.
    if (dataBytes >= MaxFileBytes(entries)) {
        EditCText1->SetLimit(static_cast<int>(texts.text1.size()));
        EditCText2->SetLimit(static_cast<int>(texts.text2.size()));
        MemoHText1->SetLimit(static_cast<int>(hex1.size()));
        MemoHText2->SetLimit(static_cast<int>(hex2.size()));
    }
}
