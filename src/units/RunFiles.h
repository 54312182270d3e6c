#pragma once
// Writing a production run: one file per unit, raw bytes or Intel HEX, and
// a manifest, all made under temporary names and renamed only when every
// file is written, so that an error leaves no part of the run behind.

#include "ProductionRun.h"

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kelmark::units {

enum class ImageFormat { Binary, IntelHex, MotorolaSRecord };

// Intel HEX: data records of 16 bytes from address 0, each with its
// checksum, then the end-of-file record; lines end with CR LF.
std::string IntelHex(std::string_view bytes);

// Motorola S-record: S1 data records of 16 bytes from address 0, each with
// its checksum, then the S9 end record; lines end with CR LF.
std::string MotorolaSRecord(std::string_view bytes);

// What a unit's file holds in a format.
std::string UnitFileBytes(const Unit& unit, ImageFormat format);

// Zero-padded to at least six digits and to the digits of the run's last
// unit, so that a listing in name order is in unit order:
// "unit-000001.bin", "unit-000001.hex", "unit-000001.srec".
std::string UnitFileName(std::uint64_t unit, std::uint64_t lastUnit, ImageFormat format);

inline constexpr std::string_view kManifestName = "manifest.csv";
// The manifest's first two lines: the order's check code, after a "#", and
// the columns. A unit's line: unit, serial number, file name, the CRC of the
// packet beginning on each image page (empty where none begins) and the
// CRC-32 of the unit's whole 128-byte image, as a device programmer's log
// gives it (eight hex digits).
std::string ManifestHeader(const ProductionRun& run);
std::string ManifestLine(const ProductionRun& run, const Unit& unit, const std::string& fileName);

struct RunRequest {
    std::uint64_t first = 1;
    std::uint64_t count = 0;
    ImageFormat format = ImageFormat::Binary;
    std::filesystem::path directory;
    bool force = false; // replace files that exist
    // Called now and then while the files are written: units done, of all.
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
    // Set by a signal handler: the run stops and removes what it wrote.
    const volatile std::sig_atomic_t* stop = nullptr;
};

struct RunOutcome {
    bool written = false;
    std::string error; // one line, when not written
    std::string firstName, lastName;
};

// Writes the run, or nothing: a unit that does not fit, a file that exists
// (without force), or any error writing leaves the directory as it was
// (created only for the run, it is removed again). Files that force
// replaced before a failed rename are not brought back.
RunOutcome WriteRun(const ProductionRun& run, const RunRequest& request);

} // namespace kelmark::units
