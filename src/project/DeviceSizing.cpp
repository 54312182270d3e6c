#include "DeviceSizing.h"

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

int CountedDataBytes(const WizardEntries& entries) {
    return ParseInteger(entries.serialByteCount) + static_cast<int>(entries.charText1.size()) +
           static_cast<int>(entries.charText2.size()) + HexByteCount(entries.hexText1.size()) +
           HexByteCount(entries.hexText2.size());
}

int ImageSize(const WizardEntries& entries) {
    const int counted = CountedDataBytes(entries);
    if (!HasDirectory(entries)) {
        return counted;
    }
    const int dataText = counted + 4;
    return 32 * ((dataText + 27) / 28);
}

} // namespace kelmark
