#pragma once
// Page 0 of the directory layout: a directory naming the one file that pages
// 1 to 3 hold.

#include "WizardEntries.h"

namespace kelmark {

inline constexpr std::string_view kDefaultFileName = "IDNR";
inline constexpr std::string_view kDefaultFileExtension = "0";

// The 18-byte directory packet. With "Specify desired name" and an empty
// name, the default name is used and written back into the entries, so the
// window can show it.
ByteString BuildDirectoryPage(WizardEntries& entries);
// The same with the entries' ImageSize already known.
ByteString BuildDirectoryPage(WizardEntries& entries, int imageSize);

// The name that the Save dialog proposes, for example "IDNR.0" or "AB.7".
ByteString DefaultSaveName(const WizardEntries& entries);

// Appends spaces until text is at least width characters long.
void PadWithSpaces(ByteString& text, std::size_t width);

} // namespace kelmark
