// kelmark-units: the device image of every unit of a production run, each
// with its own serial number, from a customer's order file.

#include "ProductionRun.h"
#include "ProgramVersion.h"
#include "RunFiles.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kHelp =
    R"(Usage: kelmark-units [--first K] --count N [--format bin|ihex|srec] --out DIR [--force] FILE
Writes the device image of every unit of a production run: for units K to
K + N - 1, the 128 bytes of device pages 0 to 3 that the order FILE holds,
with the serial field carrying the order's start number + (unit - 1) in the
order's counting style. Each image is built as the wizard's Save builds one,
every packet with its own length and CRC. "-" reads standard input.

Only a file that kelmark-inspect finds ok is used; otherwise its verdict and
reason are printed and nothing is written. A unit whose number needs more
digits than the serial field holds is refused before anything is written.

Options:
  --first K        the first unit, 1 by default (unit 1 carries the start number)
  --count N        the number of units (required)
  --format FORMAT  "bin" (raw bytes, the default), "ihex" (Intel HEX) or
                   "srec" (Motorola S-record, S1 records from address 0, S9)
  --out DIR        the directory for the files; made when missing (required)
  --force          replace files of the same names
  -h, --help       show this help and exit
  -v, --version    show the version and exit

DIR gets unit-000001.bin (or .hex, .srec), ... in unit order, and
manifest.csv: a first line "# check code XXXX-XXXX" with the order's check
code (as the wizard and kelmark-inspect give it), the column names, then one
line per unit with the unit, its serial number, its file, the CRC of the
packet on each page and the CRC-32 of the unit's whole image. Files are written under temporary names and renamed when
all are written; on an error none of the run's files is left.

Exit status: 0 when the run was written; 1 when the file was refused, a unit
does not fit or writing failed; 2 on wrong use.
)";

constexpr std::string_view kName = "kelmark-units";

// Main returns this at once, so the first mistake on the command line ends the program before the
// order file is read and before a signal handler is set.
int WrongUse(const std::string& message) {
    std::cerr << kName << ": " << message << "\n"
              << "Try '" << kName << " --help' for more information.\n";
    return 2;
}

int Failure(const std::string& message) {
    std::cerr << kName << ": " << message << "\n";
    return 1;
}

// A whole number from 1 to 2^64 - 1, digits only.
bool ParseCount(const std::string& text, std::uint64_t& value) {
    // 2^64 - 1 has 20 digits, so longer text is refused even when leading zeros make it long.
    // Signs and spaces fail the digit test. Text of 20 digits can still be too large, which the
    // loop finds.
    if (text.empty() || text.size() > 20 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    std::uint64_t result = 0;
    for (const char c : text) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, because unsigned arithmetic would wrap silently. After
        // 1844674407370955161 a digit 5 passes and gives exactly 2^64 - 1. For a digit 6 the bound
        // drops to 1844674407370955160, so the text is refused.
        if (result > (UINT64_MAX - digit) / 10) {
            return false;
        }
        result = result * 10 + digit;
    }
    // Zero is stored and yet reported as a failure; the other failures leave value untouched. The
    // callers stop on false either way.
    value = result;
    return value != 0;
}

// At namespace scope because a signal handler is passed nothing but the signal's number. This type
// may be written by a handler while the program reads it.
volatile std::sig_atomic_t stopRequested = 0;

// Sets the flag and no more: removing files or writing to a stream is not allowed inside a signal
// handler, so that work is left to WriteRun, which is given the flag's address.
extern "C" void RequestStop(int) {
    stopRequested = 1;
}

// A line on standard error that says how far the run is, when it is a
// terminal and the run has lasted a while.
class ProgressLine {
public:
    // With standard error sent to a file or a pipe nothing is drawn, which keeps the carriage
    // returns and the erase sequence out of logs.
    ProgressLine() : shown_(::isatty(STDERR_FILENO) == 1) {}
    void Update(std::uint64_t done, std::uint64_t total) {
        if (!shown_) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        // Nothing is drawn in the first second, then at most five lines a second. Calls at 0.9,
        // 1.0, 1.1 and 1.2 seconds draw at 1.0 and 1.2.
        if (now - start_ < std::chrono::seconds(1) ||
            now - last_ < std::chrono::milliseconds(200)) {
            return;
        }
        last_ = now;
        std::cerr << "\r" << kName << ": " << done << " of " << total << " units" << std::flush;
        drawn_ = true;
    }
    // Erases the line so that the next message starts on an empty one. Without a drawn line no
    // control characters are sent.
    ~ProgressLine() {
        if (drawn_) {
            std::cerr << "\r\x1b[K" << std::flush;
        }
    }

private:
    bool shown_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last_{};
};

} // namespace

int main(int argc, char** argv) {
    using namespace kelmark;
    units::RunRequest request;
    bool countGiven = false;
    bool outGiven = false;
    std::string file;
    bool fileGiven = false;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // A lone "-" is a FILE, not an option, and so is an empty argument. After "--" everything
        // is, so a name that starts with a dash can be given.
        if (optionsEnd || argument == "-" || argument.empty() || argument[0] != '-') {
            if (fileGiven) {
                return WrongUse("one FILE only ('" + file + "' and '" + argument + "')");
            }
            file = argument;
            fileGiven = true;
            continue;
        }
        if (argument == "--") {
            optionsEnd = true;
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            std::cout << kHelp;
            return 0;
        }
        if (argument == "-v" || argument == "--version") {
            std::cout << kName << ' ' << kelmark::kProgramVersion << '\n';
            return 0;
        }
        if (argument == "--force") {
            request.force = true;
            continue;
        }
        // The options with a value: "--count 5" or "--count=5".
        const std::size_t equals = argument.find('=');
        // Without an equals sign the position is npos and substr keeps the whole argument. Only
        // the first sign splits: "--out=a=b" gives the value "a=b".
        const std::string option = argument.substr(0, equals);
        if (option != "--first" && option != "--count" && option != "--format" &&
            option != "--out") {
            return WrongUse("unknown option '" + argument + "'");
        }
        std::string value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < argc) {
            // Stepping i past the value keeps the loop from taking it as FILE. The value is taken
            // as it stands, even if it starts with a dash.
            value = argv[++i];
        } else {
            return WrongUse(option + " needs a value");
        }
        if (option == "--first" && !ParseCount(value, request.first)) {
            return WrongUse("--first needs a unit number from 1 on, not '" + value + "'");
        }
        if (option == "--count") {
            if (!ParseCount(value, request.count)) {
                return WrongUse("--count needs a number of units from 1 on, not '" + value + "'");
            }
            countGiven = true;
        }
        if (option == "--format") {
            if (value == "bin") {
                request.format = units::ImageFormat::Binary;
            } else if (value == "ihex") {
                request.format = units::ImageFormat::IntelHex;
            } else if (value == "srec") {
                request.format = units::ImageFormat::MotorolaSRecord;
            } else {
                return WrongUse("unknown format '" + value + "' (bin, ihex or srec)");
            }
        }
        if (option == "--out") {
            if (value.empty()) {
                return WrongUse("--out needs a directory");
            }
            request.directory = value;
            outGiven = true;
        }
    }
    if (!fileGiven) {
        return WrongUse("no order FILE named");
    }
    if (!countGiven) {
        return WrongUse("--count is required");
    }
    if (!outGiven) {
        return WrongUse("--out is required");
    }
    // The last unit is first + count - 1, compared in a form that cannot wrap, since ParseCount
    // lets no zero through. With a count of 2^64 - 1, first 1 passes (0 > 0 is false) and first 2
    // is refused (1 > 0).
    if (request.first - 1 > UINT64_MAX - request.count) {
        return WrongUse("the last unit would be above 18446744073709551615");
    }

    // Read only once the whole command line is accepted, so wrong use never waits for standard
    // input.
    const inspect::Input input =
        file == "-" ? inspect::ReadStandardInput() : inspect::ReadInputFile(file);
    // Optional so that the run can be built inside the try block and still be there after it.
    std::optional<units::ProductionRun> run;
    try {
        run.emplace(input);
    } catch (const units::RunRefused& refused) {
        return Failure(file + ": " + refused.what());
    }

    // Set just before writing: until here a signal ends the program at once, which leaves nothing
    // to remove.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGHUP, RequestStop);
    request.stop = &stopRequested;
    units::RunOutcome outcome;
    {
        // The block ends before any result is printed, so the destructor clears the progress line
        // first. The callback holds a reference to this object and must not be called after the
        // block, although request still keeps it.
        ProgressLine progress;
        request.progress = [&progress](std::uint64_t done, std::uint64_t total) {
            progress.Update(done, total);
        };
        outcome = units::WriteRun(*run, request);
    }
    if (!outcome.written) {
        return Failure(outcome.error);
    }
    // Three units from unit 1 in the default format end as "3 units written to DIR:
    // unit-000001.bin to unit-000003.bin, manifest.csv"; a single unit has no "to" part.
    std::cout << request.count << (request.count == 1 ? " unit" : " units") << " written to "
              << request.directory.string() << ": " << outcome.firstName
              << (request.count == 1 ? "" : " to " + outcome.lastName) << ", "
              << units::kManifestName << "\n";
    return 0;
}
