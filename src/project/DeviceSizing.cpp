#include "DeviceSizing.h"

#include "DataText.h"

namespace kelmark {

namespace {
std::uint8_t DeviceBase(std::string_view deviceText) {
    if (deviceText == kDevice8K) {
        return 0x30;
    }
    if (deviceText == kDevice16K) {
        return 0x50;
    }
    if (deviceText == kDevice64K) {
        return 0x60;
    }
    if (deviceText == kDeviceSwitch) {
        return 0x70;
    }
    return 0x20; // the 1024-bit device, and any text that names no device
}
} // namespace

std::vector<std::string_view> DeviceRows(DeviceList list) {
    switch (list) {
    case DeviceList::Default:
        return {kDevice1024, kDevice16K, kDevice64K};
    case DeviceList::A:
        return {kDevice1024, kDevice16K, kDevice64K, kDeviceSwitch};
    case DeviceList::B:
        return {kDevice1024, kDevice8K, kDevice16K, kDevice64K};
    case DeviceList::C:
        return {kDevice1024, kDevice8K, kDevice16K, kDevice64K, kDeviceSwitch};
    }
    return {};
}

std::uint8_t DeviceCode(const WizardEntries& entries) {
    const int sizeIndex =
        entries.fileSize512Index >= 0 ? entries.fileSize512Index : entries.fileSize1024Index;
    const std::uint8_t layout = sizeIndex == kRawSize1024Index ? kRawLayout : kDirectoryLayout;
    return static_cast<std::uint8_t>(DeviceBase(entries.deviceText) + layout);
}

bool HasDirectory(std::uint8_t deviceCode) {
    return ((deviceCode + 2) & 0x0F) == 0;
}

bool HasDirectory(const WizardEntries& entries) {
    return HasDirectory(DeviceCode(entries));
}

// Measured on the data text that is written, so that the directory always
// promises every page the file holds: a serial field can be longer than its
// count (a count of 0 or 1 still writes the byte of its start number, and a
// start number kept from another style keeps all its characters). For the
// usual entries this is the count plus the bytes of the texts.
int ImageSize(const WizardEntries& entries) {
    return ImageSize(entries, BuildFileDataText(entries).size());
}

int ImageSize(const WizardEntries& entries, std::size_t dataTextSize) {
    const int dataText = static_cast<int>(dataTextSize);
    if (!HasDirectory(entries)) {
        return dataText - kDataTextLeadBytes;
    }
    return 32 * ((dataText + 27) / 28);
}

} // namespace kelmark
