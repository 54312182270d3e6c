#pragma once
// The complete project file: the device image (pages 0 to 3, in the
// directory or the raw layout), the info packet at offset 128, 0xFF fill to a
// multiple of 32 bytes.

#include "CommandErrors.h"
#include "WizardEntries.h"

namespace kelmark {

inline constexpr std::size_t kImageBytes = 128;
inline constexpr std::size_t kFilePageBytes = 32;
inline constexpr std::size_t kMaxDirectoryDataText = 84;
inline constexpr std::size_t kMaxRawDataText = 125;

// The entries Save builds from: for each choice not made, the one Save
// makes. defaultDevice is the row Save chooses when no device is (the second
// of the list offered); with no text choice made, no text is written, as
// "omit" would have it.
WizardEntries WithSaveDefaults(WizardEntries entries, const ByteString& defaultDevice,
                               bool textChoiceMade);

// Builds the file's bytes. In the directory layout with "Specify desired
// name" and no name, the default name is written back into entries. Throws
// EntriesTooLargeError, or the range and conversion errors of the builders,
// before any byte is produced.
ByteString BuildProjectFile(WizardEntries& entries, const StampTime& time);

} // namespace kelmark
