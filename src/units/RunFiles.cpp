/*
 * Writes a run of units to a directory, one image file each and a manifest, and removes what it
 * made if the run stops early. WriteRun first refuses bad ranges, numbers that do not fit and
 * names already taken, before anything is created. It then writes every file under a temporary
 * name, flushes, and renames them in order with the manifest last. RunLedger follows each file
 * through these steps, and its destructor does the undoing on every early return. The functions
 * before WriteRun turn a unit into file bytes, a file name and a manifest line.
 */
#include "RunFiles.h"

#include "Digests.h"
#include "FileCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace kelmark::units {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Only the low eight bits are written, so callers may pass a sum or an address part with higher
// bits set.
void AppendHexByte(std::string& text, unsigned value) {
    text += kHexDigits[(value >> 4) & 0x0F];
    text += kHexDigits[value & 0x0F];
}

std::string Decimal(std::uint64_t value, std::size_t width) {
    std::string text = std::to_string(value);
    // Pads but never cuts: 42 at width 6 is "000042", and a longer number keeps all its digits.
    if (text.size() < width) {
        text.insert(0, width - text.size(), '0');
    }
    return text;
}

std::string ErrorText(int error) {
    return std::strerror(error);
}

// Writes all of bytes to a new file name in the directory dirFd; a file
// that cannot be written whole is removed again.
bool WriteNewFile(int dirFd, const std::string& name, std::string_view bytes, std::string& error) {
    // O_EXCL makes the call fail when the name exists, even as a link, so no existing file is
    // opened or emptied. The name is resolved against dirFd, so the file lands in that directory
    // even if its path changes meanwhile.
    const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = ErrorText(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked; the loop goes on from done.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal came before any byte was written, so the same piece is tried again.
            if (errno == EINTR) {
                continue;
            }
            // The text is taken before close and unlinkat, which may change errno.
            error = ErrorText(errno);
            ::close(fd);
            ::unlinkat(dirFd, name.c_str(), 0);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only at close, so an error here counts as a failed
    // file too.
    if (::close(fd) != 0) {
        error = ErrorText(errno);
        ::unlinkat(dirFd, name.c_str(), 0);
        return false;
    }
    return true;
}

// What one run made, undone unless the run is kept: its files, under
// temporary or final names, and the directories made for it.
class RunLedger {
public:
    // The directories must come deepest first: the destructor removes them in this order, and a
    // parent cannot go while its child is there.
    explicit RunLedger(std::vector<std::filesystem::path> createdDirectories)
        : createdDirectories_(std::move(createdDirectories)) {}
    // A copy would delete the same files and close the same descriptor a second time.
    RunLedger(const RunLedger&) = delete;
    RunLedger& operator=(const RunLedger&) = delete;
    ~RunLedger() {
        if (dirFd_ >= 0) {
            // Files go before the directories, which can only be removed once empty.
            if (!kept_) {
                for (const std::string& name : made_) {
                    ::unlinkat(dirFd_, name.c_str(), 0);
                }
            }
            ::close(dirFd_);
        }
        if (!kept_) {
            // Leaf first; a directory that is not empty stays.
            for (const std::filesystem::path& directory : createdDirectories_) {
                // The overload with an error code reports a failure without throwing, which a
                // destructor must not do.
                std::error_code ignored;
                std::filesystem::remove(directory, ignored);
            }
        }
    }
    // Hands over the descriptor: the destructor closes it, so the caller must not.
    void SetDirectory(int fd) { dirFd_ = fd; }
    // A file of the run, under the name it has now.
    void Made(std::string name) { made_.push_back(std::move(name)); }
    // The index counts the calls to Made from 0. WriteRun keeps its list of final names in the
    // same order, so one index serves both.
    void Renamed(std::size_t index, std::string name) { made_[index] = std::move(name); }
    void Keep() { kept_ = true; }

private:
    std::vector<std::filesystem::path> createdDirectories_;
    std::vector<std::string> made_;
    int dirFd_ = -1;
    // Stays false until the end of the run, so any return or exception before Keep undoes the
    // work.
    bool kept_ = false;
};

bool Stopped(const RunRequest& request) {
    return request.stop != nullptr && *request.stop != 0;
}

} // namespace

std::string IntelHex(std::string_view bytes) {
    std::string text;
    // A full line takes 45 characters: the colon, 8 for length, address and type, 32 for data, 2
    // for the checksum and the line end. Two extra lines allow for a short last record and the end
    // record.
    text.reserve((bytes.size() / 16 + 2) * 45);
    // Records carry 16-bit addresses and no extended address record is written, so the bytes must
    // not exceed 64 KiB. A unit's image is far below that.
    for (std::size_t address = 0; address < bytes.size(); address += 16) {
        const std::size_t length = std::min<std::size_t>(16, bytes.size() - address);
        // The record type also belongs to the sum, but it is 0 for data and adds nothing.
        unsigned sum = static_cast<unsigned>(length) + ((address >> 8) & 0xFF) + (address & 0xFF);
        text += ':';
        AppendHexByte(text, static_cast<unsigned>(length));
        AppendHexByte(text, (address >> 8) & 0xFF);
        AppendHexByte(text, address & 0xFF);
        AppendHexByte(text, 0x00); // data record
        for (std::size_t i = 0; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[address + i]);
            AppendHexByte(text, byte);
            sum += byte;
        }
        // The checksum brings the record's sum to 0 modulo 256. One byte 01 at address 0 sums to 1
        // + 1 = 2, so the line is ":0100000001FE". The last mask turns 0x100 into 00 when the
        // sum's low byte is already 0.
        AppendHexByte(text, (0x100 - (sum & 0xFF)) & 0xFF);
        text += "\r\n";
    }
    text += ":00000001FF\r\n";
    return text;
}

std::string MotorolaSRecord(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() / 16 + 2) * 45);
    // A record: type, count of the bytes after it, address, data, and the
    // ones' complement of the low byte of their sum.
    auto record = [&text](char type, std::size_t address, std::string_view data) {
        // The count covers two address bytes, the data and the checksum: 19, written 13, for 16
        // data bytes.
        const std::size_t count = 2 + data.size() + 1;
        unsigned sum = static_cast<unsigned>(count) + ((address >> 8) & 0xFF) + (address & 0xFF);
        text += 'S';
        text += type;
        AppendHexByte(text, static_cast<unsigned>(count));
        AppendHexByte(text, (address >> 8) & 0xFF);
        AppendHexByte(text, address & 0xFF);
        for (const char c : data) {
            const auto byte = static_cast<unsigned char>(c);
            AppendHexByte(text, byte);
            sum += byte;
        }
        // For the end record the count 3 is the whole sum, and its complement FC gives
        // "S9030000FC".
        AppendHexByte(text, ~sum & 0xFF);
        text += "\r\n";
    };
    for (std::size_t address = 0; address < bytes.size(); address += 16) {
        // substr shortens the last piece when fewer than 16 bytes remain.
        record('1', address, bytes.substr(address, 16));
    }
    record('9', 0, {}); // the end, and the start address 0
    return text;
}

std::string UnitFileBytes(const Unit& unit, ImageFormat format) {
    switch (format) {
    case ImageFormat::IntelHex:
        return IntelHex(unit.Image());
    case ImageFormat::MotorolaSRecord:
        return MotorolaSRecord(unit.Image());
    case ImageFormat::Binary:
        break;
    }
    // Binary leaves the switch and gets the bare image, as would a value outside the enumeration.
    return std::string(unit.Image());
}

// Follows the same cases as UnitFileBytes; a new format must be added to both, or its files would
// be named ".bin".
static std::string_view FormatExtension(ImageFormat format) {
    switch (format) {
    case ImageFormat::IntelHex:
        return ".hex";
    case ImageFormat::MotorolaSRecord:
        return ".srec";
    case ImageFormat::Binary:
        break;
    }
    return ".bin";
}

std::string UnitFileName(std::uint64_t unit, std::uint64_t lastUnit, ImageFormat format) {
    // The width comes from the last unit of the run, so all names of a run have equal length and
    // sort in unit order: with last unit 1234567, unit 42 is "unit-0000042". The same last unit
    // must be passed for checking and for writing.
    const std::size_t width = std::max<std::size_t>(6, std::to_string(lastUnit).size());
    return "unit-" + Decimal(unit, width) + std::string(FormatExtension(format));
}

std::string ManifestHeader(const ProductionRun& run) {
    return "# check code " + (run.CheckCode().empty() ? std::string("none") : run.CheckCode()) +
           "\nunit,serial,file,page0_crc,page1_crc,page2_crc,page3_crc,image_crc32\n";
}

std::string ManifestLine(const ProductionRun& run, const Unit& unit, const std::string& fileName) {
    std::string line =
        std::to_string(unit.number) + "," + run.ShownSerial(unit.number) + "," + fileName;
    // A page where no packet begins still gets its comma, so each line keeps the eight columns of
    // the header.
    for (const auto& crc : unit.pageCrcs) {
        line += ",";
        if (crc) {
            line += CrcText(*crc);
        }
    }
    char crc32[12];
    // The CRC is taken over the raw image whatever the file format, so it does not match a
    // checksum of a .hex or .srec file. Comma, eight digits, newline and terminator need 11 of the
    // 12 bytes.
    std::snprintf(crc32, sizeof crc32, ",%08X\n", Crc32(unit.Image()));
    line += crc32;
    return line;
}

RunOutcome WriteRun(const ProductionRun& run, const RunRequest& request) {
    namespace fs = std::filesystem;
    RunOutcome outcome;
    // Zero is refused first because first - 1 would wrap. The last test refuses a range that
    // passes the 64-bit limit: the largest first unit is accepted with a count of 1 but not 2.
    if (request.count == 0 || request.first == 0 ||
        request.first - 1 > UINT64_MAX - request.count) {
        outcome.error = "the units run from 1 to 18446744073709551615";
        return outcome;
    }
    const std::uint64_t last = request.first + request.count - 1;
    // Checked for the whole range at once, so a number that does not fit is found before any file
    // is made.
    if (const auto overflow = run.FirstOverflow(request.first, request.count)) {
        outcome.error =
            overflow->Describe(std::string(run.CountStyle()), run.Order().serialByteCount) +
            "; nothing was written";
        return outcome;
    }

    // The directory and what is in it, before anything is made.
    fs::path directory = request.directory.lexically_normal();
    // A path such as "out/" has an empty last part. Taking its parent gives "out"; otherwise the
    // walk upward below would list the same directory twice. The root stays as it is.
    if (!directory.has_filename() && directory.has_parent_path() &&
        directory != directory.root_path()) {
        directory = directory.parent_path();
    }
    if (directory.empty()) {
        directory = ".";
    }
    std::error_code error;
    const fs::file_status status = fs::status(directory, error);
    std::vector<fs::path> created;
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) {
            outcome.error = directory.string() + " is not a directory";
            return outcome;
        }
        if (!request.force) {
            auto taken = [&](const std::string& name) {
                // symlink_status looks at the link itself, so a link that leads nowhere also
                // counts as a taken name.
                if (!fs::exists(fs::symlink_status(directory / name, error))) {
                    return false;
                }
                outcome.error = (directory / name).string() +
                                " exists (--force replaces it); nothing was written";
                return true;
            };
            // The end is tested inside the loop: last may be the largest 64-bit value, where a
            // condition unit <= last would always be true.
            for (std::uint64_t unit = request.first;; ++unit) {
                if (taken(UnitFileName(unit, last, request.format))) {
                    return outcome;
                }
                if (unit == last) {
                    break;
                }
            }
            if (taken(std::string(kManifestName))) {
                return outcome;
            }
        }
    } else {
        // Lists the missing directories before they are created, deepest first: for a/b/c where
        // only a exists, a/b/c and then a/b. An existing parent is never listed, so undoing leaves
        // it alone.
        for (fs::path up = directory; !up.empty() && !fs::exists(fs::symlink_status(up, error));
             up = up.parent_path()) {
            created.push_back(up);
            // A root path is its own parent, so the walk must end here.
            if (up == up.parent_path()) {
                break;
            }
        }
        fs::create_directories(directory, error);
        if (error) {
            outcome.error = "cannot create " + directory.string() + ": " + error.message();
            // Some levels may have been created before the failure, and no ledger exists yet to
            // remove them.
            for (const fs::path& made : created) {
                std::error_code ignored;
                fs::remove(made, ignored);
            }
            return outcome;
        }
    }

    // Made before the directory is opened, so a failed open also removes the directories just
    // created.
    RunLedger ledger(created);
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        outcome.error = "cannot open " + directory.string() + ": " + ErrorText(errno);
        return outcome;
    }
    ledger.SetDirectory(dirFd);
    // Appended, not joined with +: g++ 12 at -O3 warns of a false overlap there.
    std::string suffix(1, '.');
    // The process number keeps two processes writing to the same directory off each other's
    // temporary names, such as ".unit-000001.hex.4711.tmp".
    suffix.append(std::to_string(::getpid())).append(".tmp");
    // Returns a copy of the outcome; the ledger then removes the files as WriteRun returns.
    auto fail = [&](const std::string& what) {
        outcome.error = what + "; nothing was written";
        return outcome;
    };

    // Every file under a temporary name first.
    std::vector<std::string> finals;
    finals.reserve(request.count + 1);
    std::string manifest = ManifestHeader(run);
    for (std::uint64_t unit = request.first;; ++unit) {
        if (Stopped(request)) {
            return fail("interrupted");
        }
        Unit built;
        try {
            built = run.BuildUnit(unit);
        } catch (const std::exception& problem) {
            return fail(std::string("unit ") + std::to_string(unit) + ": " + problem.what());
        }
        const std::string name = UnitFileName(unit, last, request.format);
        const std::string temporary = "." + name + suffix;
        std::string why;
        if (!WriteNewFile(dirFd, temporary, UnitFileBytes(built, request.format), why)) {
            return fail("cannot write " + (directory / temporary).string() + ": " + why);
        }
        // Entered only after a complete write, since WriteNewFile removes a partial file itself.
        // The final name is added in step, which keeps the indexes equal.
        ledger.Made(temporary);
        finals.push_back(name);
        manifest += ManifestLine(run, built, name);
        const std::uint64_t done = unit - request.first + 1;
        // Reports every 256 units and at the end: 600 units give 256, 512 and 600.
        if (request.progress && (done % 256 == 0 || unit == last)) {
            request.progress(done, request.count);
        }
        if (unit == last) {
            break;
        }
    }
    {
        const std::string temporary = "." + std::string(kManifestName) + suffix;
        std::string why;
        if (!WriteNewFile(dirFd, temporary, manifest, why)) {
            return fail("cannot write " + (directory / temporary).string() + ": " + why);
        }
        ledger.Made(temporary);
        finals.emplace_back(kManifestName);
    }
    // The data reaches the disk before any name does.
    if (::syncfs(dirFd) != 0) {
        return fail("cannot flush " + directory.string() + ": " + ErrorText(errno));
    }

    // Then every name, in unit order, the manifest last.
    for (std::size_t i = 0; i < finals.size(); ++i) {
        // Stopping is still possible here: the ledger knows the renamed files by their final names
        // and the others by their temporary ones.
        if (Stopped(request)) {
            return fail("interrupted");
        }
        const std::string temporary = "." + finals[i] + suffix;
        // Without force the rename itself fails on an existing name, which covers a file that
        // appeared after the earlier check.
        const unsigned flags = request.force ? 0 : RENAME_NOREPLACE;
        if (::renameat2(dirFd, temporary.c_str(), dirFd, finals[i].c_str(), flags) != 0) {
            // Saved at once, because building the message may change errno.
            const int why = errno;
            return fail("cannot name " + (directory / finals[i]).string() + ": " + ErrorText(why));
        }
        // Without this the undoing would look for the temporary name, which is gone, and leave the
        // final file behind.
        ledger.Renamed(i, finals[i]);
    }
    ::fsync(dirFd);
    // Only after every rename; from here the ledger's destructor just closes the directory.
    ledger.Keep();
    outcome.written = true;
    outcome.firstName = finals.front();
    // The manifest is the last entry, so the last unit is the one before it. It exists because a
    // count of 0 was refused at the start.
    outcome.lastName = finals[finals.size() - 2];
    return outcome;
}

} // namespace kelmark::units
