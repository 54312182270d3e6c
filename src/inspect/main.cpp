// kelmark-inspect: reads Kelmark project files and says, for each, whether
// it arrived whole and what order it holds, as JSON for the next program or
// as a short summary for a person.

#include "Inspection.h"
#include "ProgramVersion.h"
#ifdef KELMARK_INSPECT_PDF
#include "PdfSummary.h"
#endif

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// Printed as it stands by -h: in a raw string the line breaks and quotes appear as typed. The
// options and exit statuses told here are coded by hand in main, so a change there needs one here.
constexpr std::string_view kHelp = R"(Usage: kelmark-inspect [OPTION]... FILE...
Reads Kelmark project files and reports, for each, whether it arrived whole
and the order it holds. A FILE that is a directory stands for the files in it
(not its subdirectories), in name order; "-" reads standard input.

Each file gets a verdict, and the run goes on after a bad file:
  ok                  every packet is whole and its CRC is right
  damaged             a packet's CRC or length is wrong, a page the directory
                      promises is missing, or the wizard could not open it
  not-a-project-file  the file has no "DV" at offset 129 or 130
  unreadable          the file cannot be read (missing, no permission, not a
                      regular file)

Options:
  --jsonl           one JSON document per line (JSON Lines) instead of one
                    indented document per file
  --format FORMAT   "json" (the default), "text": a short summary per file
                    for a person, or "pdf": the order summary the wizard
                    prints, with the file attached (one FILE, and -o)
  -o, --output PDF  where --format pdf writes the summary
  --units N         with --format pdf: show the last serial number of a run
                    of N units
  --check           print nothing; exit with 1 when any file is not ok
  -h, --help        show this help and exit
  -v, --version     show the version and exit

Exit status: 0 when every file was reported (and, with --check, is ok);
1 with --check when a file is not ok, or when --format pdf finds the file
not ok or cannot write the PDF; 2 on wrong use.

The JSON of a file holds "file", "verdict", "reason", "size", "layout"
("directory" or "raw"), "directory" (name, extension, default_name,
page_count, write_protected), "device" (code, row), "file_size" (group, item,
text), "page_codes", "packets" (role, page, offset, length, seed, stored_crc,
computed_crc, ok), "order" (contact fields, phone and fax as area code and
number, serial byte count, counting style and start number as the wizard
shows them, text type and both texts, date stamp in ISO 8601 and version)
and "check_code": the order's check code as the wizard shows it (null unless
the verdict is ok). The code is the SHA-256 of the device image (bytes 0 to
127) and the settings lines DV to START# as stored, its first 40 bits in
Crockford's base 32; man kelmark-inspect shows how to recompute it.
Texts are UTF-8 (the files hold Windows-1252); hexadecimal texts are hex
digits. Fields that cannot be read are null or missing.
)";

// Wrong use: one line that says what is wrong, one that says where help is.
int WrongUse(const std::string& message) {
    // Messages go to standard error, so a program reading the JSON from standard output never
    // meets them.
    std::cerr << "kelmark-inspect: " << message << "\n"
              << "Try 'kelmark-inspect --help'.\n";
    return 2;
}

// The inputs a FILE argument stands for.
void AddInputs(const std::string& argument, std::vector<std::string>& paths) {
    // The overload with an error code returns false instead of throwing for a missing path, which
    // then falls through to the last line and is reported as an unreadable file.
    std::error_code error;
    if (argument != "-" && std::filesystem::is_directory(argument, error)) {
        // Names are gathered apart from paths, because the iterator can throw halfway through a
        // listing; the names found so far are then dropped and the folder itself is added once. An
        // empty folder adds nothing.
        std::vector<std::string> inside;
        try {
            for (const auto& entry : std::filesystem::directory_iterator(argument)) {
                if (!entry.is_directory(error)) {
                    inside.push_back(entry.path().string());
                }
            }
            // Directory iteration has no defined order, so sorting is what makes the output
            // repeatable. The comparison is by bytes, not by number: "10.0" comes before "2.0".
            std::sort(inside.begin(), inside.end());
            paths.insert(paths.end(), inside.begin(), inside.end());
            return;
        } catch (const std::filesystem::filesystem_error&) {
            // A folder that cannot be listed is reported unreadable below.
        }
    }
    paths.push_back(argument);
}

} // namespace

// Reads all options first, then takes one of two ways: the PDF of a single file, or a loop that
// inspects and prints each input in turn. Arguments are handled from left to right, so -h or -v
// ends the run at once, while a wrong option standing before it returns 2 first.
int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    bool jsonLines = false;
    bool checkOnly = false;
    bool text = false;
    bool pdf = false;
    std::string output;
    std::optional<std::uint64_t> units;
    bool optionsEnd = false;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // A lone "-" is an input, not an option. The test for an empty argument must come before
        // argument[0] is compared; an empty argument counts as a file name. After "--" everything
        // is a file name, even "--check".
        if (optionsEnd || argument == "-" || argument.empty() || argument[0] != '-') {
            arguments.push_back(argument);
        } else if (argument == "--") {
            optionsEnd = true;
        } else if (argument == "-h" || argument == "--help") {
            std::cout << kHelp;
            return 0;
        } else if (argument == "-v" || argument == "--version") {
            std::cout << "kelmark-inspect " << kelmark::kProgramVersion << "\n";
            return 0;
        } else if (argument == "--jsonl") {
            jsonLines = true;
        } else if (argument == "--check") {
            // rfind with position 0 tests for a prefix, and substr(9) below skips the nine
            // characters of "--format=". When the option is repeated, the last one wins, since
            // text and pdf are both set anew.
            checkOnly = true;
        } else if (argument == "--format" || argument.rfind("--format=", 0) == 0) {
            std::string format;
            if (argument == "--format") {
                if (i + 1 >= argc) {
                    return WrongUse("option '--format' needs json, text or pdf");
                }
                format = argv[++i];
            } else {
                format = argument.substr(9);
            }
            if (format != "json" && format != "text" && format != "pdf") {
                return WrongUse("unknown format '" + format + "' (json, text or pdf)");
            }
            text = format == "text";
            pdf = format == "pdf";
        } else if (argument == "-o" || argument == "--output") {
            if (i + 1 >= argc) {
                return WrongUse("option '" + argument + "' needs a file name");
            }
            output = argv[++i];
        } else if (argument == "--units") {
            // A missing value becomes an empty string and fails the same test as a bad one.
            // from_chars takes no blanks or signs for an unsigned type and stops at the first
            // other character, so "12x" leaves end short of the text's end and is refused; a
            // number too large for 64 bits sets error, and 0 is refused on its own.
            const std::string value = i + 1 < argc ? argv[++i] : "";
            std::uint64_t count = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), count);
            if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
                count == 0) {
                return WrongUse("--units needs a number of units from 1 on, not '" + value + "'");
            }
            units = count;
        } else {
            return WrongUse("unknown option '" + argument + "'");
        }
    }
    if (arguments.empty()) {
        return WrongUse("no file named");
    }
    if (pdf) {
        // The argument goes straight to the reader here, without AddInputs, so a directory is not
        // expanded into its files.
        if (output.empty() || arguments.size() != 1) {
            return WrongUse("--format pdf takes one FILE and -o PDF");
        }
#ifdef KELMARK_INSPECT_PDF
        const std::string& path = arguments.front();
        const kelmark::inspect::Input input = path == "-" ? kelmark::inspect::ReadStandardInput()
                                                          : kelmark::inspect::ReadInputFile(path);
        const std::string error = kelmark::inspect::WritePdfSummary(input, output, units);
        if (!error.empty()) {
            std::cerr << "kelmark-inspect: " << error << "\n";
            return 1;
        }
        return 0;
#else
        std::cerr << "kelmark-inspect: this build has no PDF output (built without Qt)\n";
        return 1;
#endif
    }
    // Without --format pdf these options would have no effect, so they are refused instead of
    // being ignored.
    if (!output.empty() || units) {
        return WrongUse("-o and --units go with --format pdf");
    }

    std::vector<std::string> paths;
    for (const std::string& argument : arguments) {
        AddInputs(argument, paths);
    }
    bool allOk = true;
    for (const std::string& path : paths) {
        const kelmark::inspect::Input input = path == "-" ? kelmark::inspect::ReadStandardInput()
                                                          : kelmark::inspect::ReadInputFile(path);
        const kelmark::inspect::Report report = kelmark::inspect::Inspect(input);
        // get_ptr yields null when the value is not a string, and the test below counts that as
        // not ok. Once false, allOk stays false for the rest of the run.
        const auto* verdict = report.at("verdict").get_ptr<const std::string*>();
        allOk = allOk && verdict != nullptr && *verdict == kelmark::inspect::kOk;
        // Goes on to the next input instead of stopping, so every file is still read after a bad
        // one; this also silences the text format.
        if (checkOnly) {
            continue;
        }
        if (text) {
            std::cout << kelmark::inspect::TextSummary(report);
        } else {
            // Bytes that are not UTF-8 (file names) are replaced, never an error.
            std::cout << report.dump(jsonLines ? -1 : 2, ' ', false,
                                     nlohmann::ordered_json::error_handler_t::replace)
                      << '\n';
        }
    }
    std::cout.flush();
    return checkOnly && !allOk ? 1 : 0;
}
