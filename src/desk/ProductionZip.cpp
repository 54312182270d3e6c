/*
 * Builds the units of an order in memory, gathers them with a manifest as name and bytes pairs,
 * and packs them into one zip held in a string. ProductionRunZip drives this and hands the
 * finished list to ZipOf, which works through libzip. A run refused by the units code comes back
 * as text in RunZip::error, while a failure inside ZipOf leaves as an exception for the caller.
 */
#include "ProductionZip.h"

#include "ProductionRun.h"

#include <zip.h>

#include <memory>
#include <vector>

namespace kelmark::desk {
namespace {

// Every entry carries this time: the same run downloaded twice is the same
// archive.
constexpr time_t kEntryTime = 1767225600; // 2026-01-01 00:00:00 UTC

// Frees a source that was made but not taken over by an archive, so the throws in ZipOf need no
// clean-up of the buffer.
struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// Copies the text before zip_error_fini, which may release the memory it stands in. The error is
// used up afterwards.
std::string Describe(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

// The archive of named files, made in memory.
std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& files) {
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFree> buffer(
        zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer) {
        throw std::runtime_error("cannot make an archive: " + Describe(&error));
    }
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (!archive) {
        throw std::runtime_error("cannot make an archive: " + Describe(&error));
    }
    // zip_close drops the archive's reference to the source. This second one keeps the buffer
    // readable afterwards and is the one the unique_ptr gives up at the end.
    zip_source_keep(buffer.get()); // the buffer outlives the archive
    for (const auto& [name, bytes] : files) {
        // The last argument 0 leaves the bytes with the caller and libzip does not copy them, so
        // files must stay unchanged until zip_close has read them.
        zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index =
            data ? zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds; after a failure it is
            // still ours to free.
            if (data) {
                zip_source_free(data);
            }
            const std::string message = zip_strerror(archive);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name + " to an archive: " + message);
        }
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kEntryTime, 0);
    }
    if (zip_close(archive) != 0) {
        // The text belongs to the archive, so it is copied before the discard. A failed zip_close
        // leaves the archive open, hence the discard.
        const std::string message = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error("cannot finish an archive: " + message);
    }
    zip_source_t* source = buffer.get();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(source, &stat) != 0 || zip_source_open(source) != 0) {
        throw std::runtime_error("cannot read an archive made");
    }
    std::string zip(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t read = zip_source_read(source, zip.data(), zip.size());
    zip_source_close(source);
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
        throw std::runtime_error("cannot read an archive made");
    }
    return zip;
}

} // namespace

std::optional<units::ImageFormat> ParseImageFormat(std::string_view name) {
    if (name == "bin") {
        return units::ImageFormat::Binary;
    }
    if (name == "ihex") {
        return units::ImageFormat::IntelHex;
    }
    if (name == "srec") {
        return units::ImageFormat::MotorolaSRecord;
    }
    return std::nullopt;
}

RunZip ProductionRunZip(std::string_view file, std::uint64_t count, units::ImageFormat format) {
    RunZip result;
    try {
        const units::ProductionRun run(inspect::InputInMemory("order", std::string(file)));
        // Tested after the order is read, so an order that is refused gives its own reason even
        // with a count of 0.
        if (count == 0) {
            result.error = "a run has at least one unit";
            return result;
        }
        // Looks at serials 1 to count before a unit is built, so a run that would overflow yields
        // an error and no archive.
        if (const auto overflow = run.FirstOverflow(1, count)) {
            result.error =
                overflow->Describe(std::string(run.CountStyle()), run.Order().serialByteCount);
            return result;
        }
        std::vector<std::pair<std::string, std::string>> files;
        files.reserve(static_cast<std::size_t>(count) + 1);
        std::string manifest = units::ManifestHeader(run);
        for (std::uint64_t unit = 1; unit <= count; ++unit) {
            const units::Unit built = run.BuildUnit(unit);
            std::string name = units::UnitFileName(unit, count, format);
            // The manifest line needs the name, so it is written before the name is moved into
            // files.
            manifest += units::ManifestLine(run, built, name);
            files.emplace_back(std::move(name), units::UnitFileBytes(built, format));
        }
        files.emplace_back(std::string(units::kManifestName), std::move(manifest));
        result.firstSerial = run.ShownSerial(1);
        result.lastSerial = run.ShownSerial(count);
        result.zip = ZipOf(files);
    } catch (const units::RunRefused& refused) {
        result.error = refused.what();
    }
    return result;
}

} // namespace kelmark::desk
