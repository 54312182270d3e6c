#pragma once
// The device code (high nibble the device type, low nibble the layout) and
// the size of the entered data.

#include "WizardEntries.h"

#include <cstdint>

namespace kelmark {

inline constexpr std::uint8_t kDirectoryLayout = 0x0E;
inline constexpr std::uint8_t kRawLayout = 0x0D;

std::uint8_t DeviceCode(const WizardEntries& entries);
bool HasDirectory(const WizardEntries& entries);
bool HasDirectory(std::uint8_t deviceCode);

// Counted data bytes: the serial byte count plus the bytes of both texts in
// both forms (a hex text's odd digit counts as a whole byte).
int CountedDataBytes(const WizardEntries& entries);

// Raw layout: the counted data bytes. Directory layout: 32 bytes for every
// 28-byte data page that the data text (counted bytes + 4 lead bytes) fills.
int ImageSize(const WizardEntries& entries);

} // namespace kelmark
