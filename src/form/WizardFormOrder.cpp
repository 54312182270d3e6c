#include "FormRules.h"

#include "DataText.h"
#include "FileCheck.h"
#include "FormText.h"
#include "OrderEntries.h"
#include "ProjectFile.h"
#include "ProjectReader.h"
#include "StoredOrder.h"

namespace kelmark::form {

void WizardForm::Rules::Reset() {
    const Filling filling(*this);
    for (const AddressField& field : kAddressFields) {
        SetText(field.control, {});
    }
    InstallDeviceList(DeviceList::Default);
    Select(Control::FileSizeSmallDevice, -1);
    Select(Control::FileSizeLargeDevice, -1);
    SetChecked(Control::DefaultFileName, false);
    SetChecked(Control::OwnFileName, false);
    for (Control c : {Control::FileName, Control::FileExtension}) {
        SetText(c, {});
        OpenField(c, false);
    }
    SetChecked(Control::WriteProtect, false);
    SetText(Control::SerialByteCount, ByteString(kDefaultSerialByteCount));
    SetItems(Control::CountingStyle, kCountStyles);
    SetText(Control::StartNumber, {});
    Select(Control::TextSections, -1);
    SetItems(Control::TextType, kTextTypes);
    for (const TextField& field : kTextFields) {
        SetText(field.control, {}, !field.hex);
        OpenField(field.control, false);
        // The room of a new window: what a full file allowed before does
        // not hold for the next order.
        LimitField(field.control, field.hex ? kMemoStartLimit : kTextStartLimit);
    }
    lastHexLen1_ = 0;
    lastHexLen2_ = 0;
    ForgetAside();
}

void WizardForm::Rules::Load(OrderStage stage, const StoredOrder& order) {
    switch (stage) {
    case OrderStage::Directory:
        LoadDirectory(*order.entry);
        break;
    case OrderStage::Contact:
        LoadContact(order);
        break;
    case OrderStage::Serial:
        LoadSerial(order);
        break;
    case OrderStage::Texts:
        // Runs SelectText, as a click would.
        SetItemIndex(Control::TextSections, order.textChoice);
        // The start number is open before its own step: a step that
        // fails leaves it usable for the style shown.
        SetEnabled(Control::StartNumber, true);
        break;
    case OrderStage::Start:
        SetEnabled(Control::StartNumber, true);
        SetText(Control::StartNumber, order.startNumber);
        break;
    case OrderStage::PageCodes:
        LoadTextType(order);
        break;
    case OrderStage::Shown:
        LoadTexts(order);
        // A raw image has no directory to protect.
        if (!order.directoryLayout) {
            SetChecked(Control::WriteProtect, false);
            SetEnabled(Control::WriteProtect, false);
        }
        break;
    }
}

void WizardForm::Rules::LoadDirectory(const DirectoryEntry& entry) {
    if (entry.isDefaultName) {
        SetChecked(Control::DefaultFileName, true);
        return;
    }
    OpenField(Control::FileName, true);
    SetText(Control::FileName, entry.name);
    OpenField(Control::FileExtension, true);
    SetText(Control::FileExtension, entry.extensionText);
    SetChecked(Control::OwnFileName, true);
    SetEnabled(Control::OwnFileName, true);
}

void WizardForm::Rules::LoadContact(const StoredOrder& order) {
    WizardEntries stored;
    CopyAddress(order, stored);
    for (const AddressField& field : kAddressFields) {
        SetText(field.control, stored.*field.entry);
    }
    // The 8K-bit and switch devices are offered by the extended list only.
    if (order.deviceRow.list == DeviceListChoice::Extended) {
        InstallDeviceList(DeviceList::C);
    }
    Select(Control::Device, order.deviceRow.row);

    const FileSizeChoice& size = order.fileSize;
    const Control chosen =
        size.use512Group ? Control::FileSizeSmallDevice : Control::FileSizeLargeDevice;
    const Control other =
        size.use512Group ? Control::FileSizeLargeDevice : Control::FileSizeSmallDevice;
    SetEnabled(chosen, true);
    if (size.use512Group || size.item >= 0) {
        SetItemIndex(chosen, size.item);
    }
    SetEnabled(other, false);
    SetItemIndex(other, -1);
    if (order.writeProtected) {
        SetEnabled(Control::WriteProtect, true);
        SetChecked(Control::WriteProtect, true);
    }
    if (!order.settingsTextType.empty()) {
        SetEnabled(Control::TextType, true);
        Select(Control::TextType, order.settingsTextType == kTextTypeCharacters ? 0 : 1);
    }
}

void WizardForm::Rules::LoadSerial(const StoredOrder& order) {
    SetShown(Control::HexSign, false);
    const int count = order.serialByteCount;
    SetText(Control::SerialByteCount, std::to_string(count));
    const std::string_view style = order.countStyle;
    if (!style.empty()) {
        Select(Control::CountingStyle, RowOf(kCountStyles, style));
        SetShown(Control::HexSign, style == kStyleHexadecimal);
        SetLimit(Control::StartNumber, StartNumberDigits(style, count));
    }
}

void WizardForm::Rules::LoadTextType(const StoredOrder& order) {
    if (order.textChoice <= 0) {
        // No text shows the type; the raw image's page code still names the
        // one chosen, and no field opens for it.
        if (const std::string_view type = NoTextType(order.pageCodes, order.directoryLayout);
            !type.empty() && SelectedItem(Control::TextType).empty()) {
            SetEnabled(Control::TextType, true);
            Select(Control::TextType, RowOf(kTextTypes, type));
        }
        return;
    }
    // Selects the text type and opens its fields for the sections that exist.
    auto openType = [&](std::string_view type, Control field1, Control field2) {
        Select(Control::TextType, RowOf(kTextTypes, type));
        if (HasText1(order.textChoice)) {
            OpenField(field1, true);
        }
        if (HasText2(order.textChoice)) {
            OpenField(field2, true);
        }
    };
    const PageTextTypes types = TextTypesOfPages(order.pageCodes, order.directoryLayout);
    if (types.characters) {
        openType(kTextTypeCharacters, Control::Text1Characters, Control::Text2Characters);
    }
    if (types.hexadecimal) {
        openType(kTextTypeHexadecimal, Control::Text1Hex, Control::Text2Hex);
    }
}

void WizardForm::Rules::LoadTexts(const StoredOrder& order) {
    if (SelectedItem(Control::TextType) == kTextTypeCharacters) {
        SetText(Control::Text1Characters, order.shownText1);
        SetText(Control::Text2Characters, order.shownText2);
        return;
    }
    auto place = [this](Control memo, const ByteString& hex, int& lastLength) {
        if (hex.empty()) {
            return;
        }
        if (static_cast<int>(hex.size()) > S(memo).limit) {
            SetLimit(memo, static_cast<int>(hex.size()));
        }
        SetText(memo, hex);
        lastLength = static_cast<int>(hex.size());
    };
    place(Control::Text1Hex, order.shownText1, lastHexLen1_);
    place(Control::Text2Hex, order.shownText2, lastHexLen2_);
    // A full file: no field takes more than it holds.
    if (FreeTextRoom(f_.Entries()) <= 0) {
        SetLimit(Control::Text1Characters, static_cast<int>(order.texts.text1.size()));
        SetLimit(Control::Text2Characters, static_cast<int>(order.texts.text2.size()));
        SetLimit(Control::Text1Hex, static_cast<int>(order.shownText1.size()));
        SetLimit(Control::Text2Hex, static_cast<int>(order.shownText2.size()));
    }
}

Outcome WizardForm::InstallDeviceList(DeviceList list) {
    return rules_->Act(Actor::Filling, [&] { rules_->InstallDeviceList(list); });
}

Outcome WizardForm::Reset() {
    return rules_->Act(Actor::Filling, [&] { rules_->Reset(); });
}

Outcome WizardForm::Open(std::string_view fileBytes, int bytesRead) {
    return rules_->Act(Actor::Filling, [&] {
        Outcome& out = *rules_->out;
        const ReadBuffer buffer(fileBytes);
        if (!LooksLikeProjectFile(buffer)) {
            out.accepted = false;
            out.messages.push_back({MessageKind::Message, "This is not a valid Kelmark file."});
            return;
        }
        rules_->Reset();
        modified_ = false;
        // A file that did not arrive whole still opens as far as it reads;
        // the person is told what the file check found.
        const FileCheck check =
            CheckProjectFile(fileBytes.substr(0, static_cast<std::size_t>(std::max(0, bytesRead))));
        auto tellDamage = [&] {
            if (check.Sound()) {
                return;
            }
            constexpr std::size_t kTold = 3;
            std::string found;
            for (std::size_t i = 0; i < check.problems.size() && i < kTold; ++i) {
                if (i > 0) {
                    found += "; ";
                }
                found += check.problems[i];
            }
            if (check.problems.size() > kTold) {
                found += "; and " + std::to_string(check.problems.size() - kTold) + " more";
            }
            out.messages.push_back(
                {MessageKind::Message,
                 "This file is damaged: " + FromFileBytes(found) +
                     ".  The pages show what could be read from it and may hold damaged "
                     "values: please check every page, or ask for the file again."});
        };
        // Each step is shown as soon as it is read: an error that ends the
        // reading leaves what was read before it in place.
        try {
            ReadStoredOrder(buffer, bytesRead, [this](OrderStage stage, const StoredOrder& order) {
                rules_->Load(stage, order);
            });
        } catch (const CommandError& error) {
            out.messages.push_back({MessageKind::Error, FromFileBytes(error.what())});
        }
        tellDamage();
    });
}

WizardEntries WizardForm::Entries() const {
    const Rules& r = *rules_;
    WizardEntries entries;
    for (const AddressField& field : kAddressFields) {
        entries.*field.entry = r.Bytes(field.control);
    }
    entries.deviceText = ByteString(r.SelectedItem(Control::Device));
    entries.fileSize1024Index = State(Control::FileSizeLargeDevice).selected;
    entries.fileSize512Index = State(Control::FileSizeSmallDevice).selected;
    entries.defaultNameChecked = State(Control::DefaultFileName).checked;
    entries.specifiedNameChecked = State(Control::OwnFileName).checked;
    entries.fileName = r.Bytes(Control::FileName);
    entries.fileExtension = r.Bytes(Control::FileExtension);
    entries.writeProtect = State(Control::WriteProtect).checked;
    entries.serialByteCount = r.Bytes(Control::SerialByteCount);
    entries.countStyle = ByteString(r.SelectedItem(Control::CountingStyle));
    entries.serialStartNumber = r.Bytes(Control::StartNumber);
    entries.textType = ByteString(r.SelectedItem(Control::TextType));
    entries.charText1 = r.Bytes(Control::Text1Characters);
    entries.charText2 = r.Bytes(Control::Text2Characters);
    entries.hexText1 = r.Bytes(Control::Text1Hex);
    entries.hexText2 = r.Bytes(Control::Text2Hex);
    return entries;
}

WizardEntries WizardForm::EntriesAsSaved() const {
    const auto& devices = State(Control::Device).items;
    return WithSaveDefaults(Entries(), devices.size() > 1 ? devices[1] : ByteString(),
                            rules_->TextChoice() >= 0);
}

std::string WizardForm::SaveNotes() const {
    const Rules& r = *rules_;
    const WizardEntries now = Entries();
    const WizardEntries saved = EntriesAsSaved();
    std::vector<std::string> filled;
    if (now.deviceText.empty() && !saved.deviceText.empty()) {
        filled.push_back("the device " + FromFileBytes(saved.deviceText));
    }
    if (now.fileSize1024Index < 0 && now.fileSize512Index < 0) {
        filled.push_back("the file size " +
                         State(Control::FileSizeLargeDevice)
                             .items.at(static_cast<std::size_t>(saved.fileSize1024Index)));
    }
    if (!IsSizeWithoutFileName(saved.fileSize1024Index, saved.fileSize512Index)) {
        if (!now.defaultNameChecked && !now.specifiedNameChecked) {
            filled.emplace_back("the file name IDNR.0");
        } else if (now.specifiedNameChecked && now.fileName.empty()) {
            filled.emplace_back("the file name IDNR.0 for the empty name");
        } else if (now.specifiedNameChecked && now.fileExtension.empty()) {
            filled.emplace_back("the extension 0");
        }
    }
    if (now.countStyle.empty()) {
        filled.push_back("the counting style " + FromFileBytes(saved.countStyle));
    }
    if (now.serialStartNumber.empty()) {
        filled.push_back("the start number " + FromFileBytes(saved.serialStartNumber));
    }
    if (r.TextChoice() < 0) {
        filled.push_back("the text choice \"" + std::string(kTextChoices[0]) + "\"");
    }
    std::string notes;
    if (!filled.empty()) {
        notes = "Save filled in what was not chosen: " + JoinedNames(filled) + ".";
    }
    // Hex digits are stored in whole bytes: an odd count gets a leading zero.
    for (Control memo : {Control::Text1Hex, Control::Text2Hex}) {
        const ByteString& hex = r.Bytes(memo);
        if (hex.size() % 2 != 0) {
            if (!notes.empty()) {
                notes += "  ";
            }
            notes += std::string(SpokenOf(memo)) + " " + FromFileBytes(hex) + " was written as 0" +
                     FromFileBytes(hex) + ", in whole bytes.";
        }
    }
    return notes;
}

Outcome WizardForm::FillInSaveDefaults() {
    const WizardEntries saved = EntriesAsSaved();
    return rules_->Act(Actor::Program, [&] {
        Rules& r = *rules_;
        if (State(Control::Device).selected < 0) {
            r.Select(Control::Device, r.FindItem(Control::Device, saved.deviceText));
        }
        if (State(Control::FileSizeLargeDevice).selected < 0) {
            r.SetItemIndex(Control::FileSizeLargeDevice, saved.fileSize1024Index);
        }
        if (!State(Control::OwnFileName).checked) {
            r.SetChecked(Control::DefaultFileName, saved.defaultNameChecked);
        }
        if (State(Control::CountingStyle).selected < 0) {
            r.Select(Control::CountingStyle, r.FindItem(Control::CountingStyle, saved.countStyle));
        }
        if (r.Bytes(Control::StartNumber).empty()) {
            r.SetText(Control::StartNumber, saved.serialStartNumber);
        }
        if (r.TextChoice() < 0) {
            r.SetItemIndex(Control::TextSections, 0); // omit: closes and empties the texts
        }
    });
}

Outcome WizardForm::TakeWrittenEntries(const WizardEntries& written) {
    return rules_->Act(Actor::Program, [&] {
        if (State(Control::OwnFileName).checked) {
            rules_->SetText(Control::FileName, written.fileName);
            rules_->SetText(Control::FileExtension, written.fileExtension);
        }
    });
}

std::optional<std::string> OversizedFileMessage(std::uint64_t size, std::string_view fileName) {
    if (size <= kLargestFileOpened) {
        return std::nullopt;
    }
    std::string message(fileName);
    message += " is larger than 64 KiB, so it is not a Kelmark project file.  It was not opened.";
    return message;
}

} // namespace kelmark::form
