// A new order (Reset) and a stored one shown step by step (Load), as the
// reading of a project file gives its steps.

#include "FormRules.h"

#include "DataText.h"
#include "OrderEntries.h"

namespace kelmark::form {

void FormRules::Reset() {
    const ControlStore::Filling filling(controls);
    for (const AddressField& field : kAddressFields) {
        controls.SetText(field.control, {});
    }
    devices.Install(DeviceList::Default);
    controls.Select(Control::FileSizeSmallDevice, -1);
    controls.Select(Control::FileSizeLargeDevice, -1);
    controls.SetChecked(Control::DefaultFileName, false);
    controls.SetChecked(Control::OwnFileName, false);
    for (Control c : {Control::FileName, Control::FileExtension}) {
        controls.SetText(c, {});
        controls.OpenField(c, false);
    }
    controls.SetChecked(Control::WriteProtect, false);
    controls.SetText(Control::SerialByteCount, ByteString(kDefaultSerialByteCount));
    controls.SetItems(Control::CountingStyle, kCountStyles);
    controls.SetText(Control::StartNumber, {});
    controls.Select(Control::TextSections, -1);
    controls.SetItems(Control::TextType, kTextTypes);
    texts.Reset();
    serial.Forget();
    fileName.Forget();
}

void FormRules::Load(OrderStage stage, const StoredOrder& order) {
    switch (stage) {
    case OrderStage::Directory:
        fileName.Load(*order.entry);
        break;
    case OrderStage::Contact:
        LoadContact(order);
        break;
    case OrderStage::Serial:
        serial.Load(order);
        break;
    case OrderStage::Texts:
        // Shows the chosen sections, as a click would.
        controls.ClickItem(Control::TextSections, order.textChoice);
        // The start number is open before its own step: a step that
        // fails leaves it usable for the style shown.
        controls.SetEnabled(Control::StartNumber, true);
        break;
    case OrderStage::Start:
        controls.SetEnabled(Control::StartNumber, true);
        controls.SetText(Control::StartNumber, order.startNumber);
        break;
    case OrderStage::PageCodes:
        texts.LoadTextType(order);
        break;
    case OrderStage::Shown:
        texts.LoadTexts(order);
        // A raw image has no directory to protect.
        if (!order.directoryLayout) {
            controls.SetChecked(Control::WriteProtect, false);
            controls.SetEnabled(Control::WriteProtect, false);
        }
        break;
    }
}

// The address, the device, the file size and what the settings name.
void FormRules::LoadContact(const StoredOrder& order) {
    WizardEntries stored;
    CopyAddress(order, stored);
    for (const AddressField& field : kAddressFields) {
        controls.SetText(field.control, stored.*field.entry);
    }
    // The 8K-bit and switch devices are offered by the extended list only.
    if (order.deviceRow.list == DeviceListChoice::Extended) {
        devices.Install(DeviceList::C);
    }
    controls.Select(Control::Device, order.deviceRow.row);

    const FileSizeChoice& size = order.fileSize;
    const Control chosen =
        size.use512Group ? Control::FileSizeSmallDevice : Control::FileSizeLargeDevice;
    const Control other =
        size.use512Group ? Control::FileSizeLargeDevice : Control::FileSizeSmallDevice;
    controls.SetEnabled(chosen, true);
    if (size.use512Group || size.item >= 0) {
        controls.ClickItem(chosen, size.item);
    }
    controls.SetEnabled(other, false);
    controls.ClickItem(other, -1);
    if (order.writeProtected) {
        controls.SetEnabled(Control::WriteProtect, true);
        controls.SetChecked(Control::WriteProtect, true);
    }
    if (!order.settingsTextType.empty()) {
        controls.SetEnabled(Control::TextType, true);
        controls.Select(Control::TextType, order.settingsTextType == kTextTypeCharacters ? 0 : 1);
    }
}

} // namespace kelmark::form
