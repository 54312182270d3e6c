#include "DeviceSizing.h"

#include "DataText.h"

namespace kelmark {

static_assert(kDevices[0].text == kDevice1024);

namespace {
// The 1024-bit device stands for any text that names no device.
std::uint8_t DeviceBase(std::string_view deviceText) {
    for (const Device& device : kDevices) {
        if (device.text == deviceText) {
            return device.type;
        }
    }
    return kDevices[0].type;
}
} // namespace

std::vector<std::string_view> DeviceRows(DeviceList list) {
    std::vector<std::string_view> rows;
    for (const Device& device : kDevices) {
        if ((device.lists & InList(list)) != 0) {
            rows.push_back(device.text);
        }
    }
    return rows;
}

const Device* DeviceOfType(int type) {
    if (type == kDevice512Type) {
        return &kDevices[0];
    }
    for (const Device& device : kDevices) {
        if (device.type == type) {
            return &device;
        }
    }
    return nullptr;
}

std::uint8_t DeviceCode(const WizardEntries& entries) {
    const int sizeIndex =
        entries.fileSize512Index >= 0 ? entries.fileSize512Index : entries.fileSize1024Index;
    // Only the 1024-bit group's size without a file name writes the raw
    // layout's code.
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
