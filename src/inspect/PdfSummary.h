#pragma once
// kelmark-inspect --format pdf: the order summary the wizard prints, made
// for the maker from a received file, with the file attached.

#include "Inspection.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelmark::inspect {

// Writes the summary PDF of input to outPath (one page, the paper of the
// locale, the file attached). Returns an error line, empty on success.
std::string WritePdfSummary(const Input& input, const std::string& outPath,
                            std::optional<std::uint64_t> units);

} // namespace kelmark::inspect
