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
std::vector<std::string_view> DeviceRows(DeviceList list);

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
