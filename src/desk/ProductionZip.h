#pragma once
// A production run as one zip archive: the files kelmark-units writes for
// the same order, count and format (each unit's image and the manifest),
// byte for byte, for the maker to download.

#include "RunFiles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelmark::desk {

struct RunZip {
    std::string zip;   // the archive, when made
    std::string error; // why not, in one line
    std::string firstSerial, lastSerial;
};

// "bin", "ihex" or "srec", as kelmark-units --format takes them.
std::optional<units::ImageFormat> ParseImageFormat(std::string_view name);

// Units 1 to count of the order in file, in format.
RunZip ProductionRunZip(std::string_view file, std::uint64_t count, units::ImageFormat format);

} // namespace kelmark::desk
