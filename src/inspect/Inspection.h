#pragma once
// What kelmark-inspect says about one file: a JSON report with the file's
// verdict, its packets and the order it holds, read by the wizard's own
// readers; and a short text summary of such a report.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace kelmark::inspect {

using Report = nlohmann::ordered_json;

// The bytes of one input, or why they could not be read.
struct Input {
    std::string name;  // as given on the command line, "-" for standard input
    bool read = false; // false: error says why
    std::string error;
    std::string bytes;       // the first kMaxInspectedBytes bytes
    std::uintmax_t size = 0; // the whole input's size
};

// An input already in memory (a test's, a benchmark's, a mail filter's).
Input InputInMemory(std::string name, std::string bytes);

// More than any project file holds (672 bytes at most); the rest of a larger
// input is counted but not kept.
inline constexpr std::size_t kMaxInspectedBytes = 4096;

// A regular file, opened without blocking; anything else is unreadable.
Input ReadInputFile(const std::string& path);
// Standard input to its end.
Input ReadStandardInput();

// The verdicts.
inline constexpr const char* kOk = "ok";
inline constexpr const char* kDamaged = "damaged";
inline constexpr const char* kNotAProjectFile = "not-a-project-file";
inline constexpr const char* kUnreadable = "unreadable";

Report Inspect(const Input& input);

// A few lines for a person: the file, the verdict and reason, the device, the
// company, the serial field and the texts.
std::string TextSummary(const Report& report);

} // namespace kelmark::inspect
