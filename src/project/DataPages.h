#pragma once
// The data pages of the directory layout (28 bytes of data text each, plus a
// continuation byte naming the next page) and the page codes of the settings
// record.

#include "WizardEntries.h"

#include <array>
#include <vector>

namespace kelmark {

inline constexpr int kDataPageChunk = 28;
inline constexpr int kMaxDataPages = 3;

// The packet of one page's data (a chunk and its continuation byte), seeded
// with the page number.
ByteString BuildPagePacket(std::string_view pageData, int pageNumber);

// Packets for pages 1, 2, 3 as many as the text fills; none for an empty text
// or one above 84 bytes. pageCounter is the page built last (0 after the
// directory) and is advanced once per packet.
std::vector<ByteString> SplitDataPages(std::string_view dataText, int& pageCounter);

// The two-character codes describing image pages 0 to 3; imageSize is the
// ImageSize of the same entries.
std::array<ByteString, 4> PageCodes(const WizardEntries& entries, int imageSize);

} // namespace kelmark
