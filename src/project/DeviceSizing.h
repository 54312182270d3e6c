#pragma once
// The device code (high nibble the device type, low nibble the layout) and
// the size of the entered data.

#include "WizardEntries.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelmark {

inline constexpr std::uint8_t kDirectoryLayout = 0x0E;
inline constexpr std::uint8_t kRawLayout = 0x0D;

// The device lists: the default one, and the three that access codes open.
enum class DeviceList { Default, A, B, C };

// The devices, in the order the lists offer them: the row's text (also the
// key that names the device), the device code's high nibble (its low
// nibble is the layout), and the lists that offer the device, one bit per
// DeviceList (see InList).
struct Device {
    std::string_view text;
    std::uint8_t type;
    unsigned lists;
};
inline constexpr unsigned InList(DeviceList list) {
    return 1U << static_cast<unsigned>(list);
}
inline constexpr unsigned kEveryList = InList(DeviceList::Default) | InList(DeviceList::A) |
                                       InList(DeviceList::B) | InList(DeviceList::C);
inline constexpr Device kDevices[] = {
    {kDevice1024, 0x20, kEveryList},
    {kDevice8K, 0x30, InList(DeviceList::B) | InList(DeviceList::C)},
    {kDevice16K, 0x50, kEveryList},
    {kDevice64K, 0x60, kEveryList},
    {kDeviceSwitch, 0x70, InList(DeviceList::A) | InList(DeviceList::C)},
};
// The 512-bit device: no list offers it; a file made for it shows the
// 1024-bit row and the 512-bit size group.
inline constexpr std::uint8_t kDevice512Type = 0x10;

// The rows a list offers, in the order of kDevices.
std::vector<std::string_view> DeviceRows(DeviceList list);
// The device whose code has this high nibble (the 512-bit device's gives
// the 1024-bit row); null for none.
const Device* DeviceOfType(int type);

std::uint8_t DeviceCode(const WizardEntries& entries);
bool HasDirectory(const WizardEntries& entries);
bool HasDirectory(std::uint8_t deviceCode);

// Raw layout: the data bytes written (serial field and texts). Directory
// layout: 32 bytes for every 28-byte data page that the data text (data
// bytes + 4 lead bytes) fills.
int ImageSize(const WizardEntries& entries);
// The same from the entries' data text (BuildFileDataText), built once.
int ImageSize(const WizardEntries& entries, std::size_t dataTextSize);

} // namespace kelmark
