#pragma once
// What the order summary says, without Qt: who orders, the device and
// layout, the serial field, the texts as characters and as hex bytes, the
// file and its date stamp, the check code and the memory map. Made from a
// project file's bytes through the core's own readers, so the wizard's
// print, its PDF, kelmark-inspect's PDF and the browser page's printed
// summary say the same. Texts are UTF-8.

#include "ImageMap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace summary {

struct ContentSection {
    std::string title;
    std::vector<std::pair<std::string, std::string>> rows; // caption, value
};

struct SummaryContent {
    std::string fileName;
    std::string checkCode; // "XXXX-XXXX", or a dash where the file has none
    std::vector<ContentSection> sections;
    std::optional<kelmark::ImageMap> map;
    std::string mapText; // the map in words, or why there is none
};

// The serial numbers the summary lists when no unit count is given.
inline constexpr std::uint64_t kListedUnitCounts[] = {100, 1000, 10000};

// The caption of the file section's first row, the file's name.
inline constexpr std::string_view kFileNameCaption = "File name";
// What follows the file name in the summary of an order not saved yet.
inline constexpr std::string_view kNotSavedYet = " (not saved yet)";

// The summary of the project file bytes named fileName. units, when given,
// is the run's unit count whose last serial number is shown. Raises the
// core's errors where the file cannot be read as the wizard reads it.
SummaryContent SummarizeContent(std::string_view bytes, const std::string& fileName,
                                std::optional<std::uint64_t> units = std::nullopt);

// Marks the summary as that of an order not saved yet: its file name row
// says so.
void MarkNotSavedYet(SummaryContent& summary);

} // namespace summary
