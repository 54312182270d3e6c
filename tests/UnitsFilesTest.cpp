// Writing a production run to a directory: one file per unit and the
// manifest, or nothing at all.

#include "Digests.h"
#include "FixtureOrders.h"
#include "ProductionRun.h"
#include "ProjectFile.h"
#include "RunFiles.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

using namespace kelmark;
using namespace kelmark::units;
namespace fs = std::filesystem;

namespace {

// Hands over the bytes under a file name without writing a file, so the directories under test
// hold just what a test or WriteRun puts there.
inspect::Input Received(const std::string& bytes) {
    return inspect::InputInMemory("ORDR.7", bytes);
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Names(const fs::path& directory) {
    // The set sorts the names, since directory_iterator gives them in no fixed order and the tests
    // compare whole lists.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return {names.begin(), names.end()};
}

class RunFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        top = fs::temp_directory_path() / ("units-test-" + std::to_string(::getpid()));
        fs::remove_all(top);
        fs::create_directories(top);
    }
    void TearDown() override { fs::remove_all(top); }

    // ASCII, n = 2, from 95: units 1 to 5 fit, unit 6 (100) does not.
    ProductionRun Run() const {
        // The unit number is one ahead of the count: unit n carries 95 + n - 1, so unit 5 carries
        // 99.
        WizardEntries e = DirectoryFixtureOrder();
        e.serialByteCount = "2";
        e.countStyle = kStyleDecimalAscii;
        e.serialStartNumber = "95";
        // The fixed time gives the same file on every call. Tests can therefore write with one
        // Run() and compare with units built by another.
        return ProductionRun(Received(BuildProjectFile(e, kDirectoryFixtureTime)));
    }

    // Format, force and stop keep their defaults: binary images, existing files refused, no stop
    // flag. Tests that need something else set it on the result.
    RunRequest Request(const fs::path& directory, std::uint64_t first, std::uint64_t count) const {
        RunRequest request;
        request.directory = directory;
        request.first = first;
        request.count = count;
        return request;
    }

    fs::path top;
};

TEST_F(RunFilesTest, WritesEveryUnitAndTheManifest) {
    const ProductionRun run = Run();
    // Neither made nor run exists yet, so WriteRun has to create both levels.
    const fs::path out = top / "made" / "run";
    const RunOutcome outcome = WriteRun(run, Request(out, 2, 3));
    ASSERT_TRUE(outcome.written) << outcome.error;
    EXPECT_EQ(outcome.firstName, "unit-000002.bin");
    EXPECT_EQ(outcome.lastName, "unit-000004.bin");
    EXPECT_EQ(Names(out), (std::vector<std::string>{"manifest.csv", "unit-000002.bin",
                                                    "unit-000003.bin", "unit-000004.bin"}));
    // The images are built again from the same run, so this checks that writing neither changes
    // bytes nor mixes up units. 4 is the last unit of the run: 2 + 3 - 1.
    for (std::uint64_t unit = 2; unit <= 4; ++unit) {
        EXPECT_EQ(ReadWhole(out / UnitFileName(unit, 4, ImageFormat::Binary)),
                  run.BuildUnit(unit).Image());
    }
    // Unit 3 carries 97: "97" at offsets 37 and 38 of its image.
    EXPECT_EQ(ReadWhole(out / "unit-000003.bin").substr(37, 2), "97");

    std::istringstream manifest(ReadWhole(out / "manifest.csv"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(manifest, line);) {
        lines.push_back(line);
    }
    // The check code, the column heads and three units. Once the first line is erased, units 2, 3
    // and 4 are at indexes 1, 2 and 3.
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[0], "# check code " + run.CheckCode());
    lines.erase(lines.begin());
    EXPECT_EQ(lines[0], "unit,serial,file,page0_crc,page1_crc,page2_crc,page3_crc,image_crc32");
    // The directory packet is the same for every unit; page 1's CRC is the
    // one stored at the end of its packet (offsets 40 and 41).
    const std::string image3 = ReadWhole(out / "unit-000003.bin");
    // The CRC is stored low byte first but written high byte first in the manifest, so the byte at
    // at + 1 is printed before the one at at: stored 34 12 becomes 1234.
    const auto stored = [&](std::size_t at) {
        char text[8];
        std::snprintf(text, sizeof text, "%02X%02X", static_cast<unsigned char>(image3[at + 1]),
                      static_cast<unsigned char>(image3[at]));
        return std::string(text);
    };
    char crc32[9];
    std::snprintf(crc32, sizeof crc32, "%08X", Crc32(image3));
    // The columns for pages 2 and 3 stay empty, because this image has a directory page and one
    // text page.
    EXPECT_EQ(lines[2], "3,97,unit-000003.bin," + stored(16) + "," + stored(40) + ",,," + crc32);
    EXPECT_EQ(lines[3].substr(0, 21), "4,98,unit-000004.bin,");
}

// The raw fixture file, written by the independent script: its check code
// and its image's CRC-32 computed from its bytes by Python (hashlib, zlib).
TEST_F(RunFilesTest, ManifestQuotesTheCheckCodeAndEachImagesCrc32) {
    const ProductionRun run(Received(ReadFixture("raw_64k.0")));
    ASSERT_TRUE(WriteRun(run, Request(top / "raw", 1, 2)).written);
    const std::string manifest = ReadWhole(top / "raw" / "manifest.csv");
    EXPECT_EQ(manifest.rfind("# check code WZC8-FWE3\nunit,serial,file,", 0), 0U) << manifest;
    // Serial numbers follow the unit numbers: unit 1 carries 1234 and unit 2 carries 1235.
    EXPECT_NE(manifest.find("\n1,1234,unit-000001.bin,"), std::string::npos) << manifest;
    // Matching through the line end into the next row ties this CRC-32 to the last column of unit
    // 1.
    EXPECT_NE(manifest.find(",60825F92\n2,1235,"), std::string::npos) << manifest;
}

TEST_F(RunFilesTest, IntelHexFilesHoldTheSameImages) {
    const ProductionRun run = Run();
    RunRequest request = Request(top / "hex", 1, 2);
    request.format = ImageFormat::IntelHex;
    ASSERT_TRUE(WriteRun(run, request).written);
    EXPECT_EQ(ReadWhole(top / "hex" / "unit-000001.hex"), IntelHex(run.BuildUnit(1).Image()));
    EXPECT_EQ(ReadWhole(top / "hex" / "unit-000002.hex"), IntelHex(run.BuildUnit(2).Image()));
}

TEST_F(RunFilesTest, AUnitThatDoesNotFitWritesNothing) {
    const fs::path out = top / "new";
    // Units 1 to 5 fit and 6 does not. The run is refused as a whole, and the output directory is
    // not even made.
    const RunOutcome outcome = WriteRun(Run(), Request(out, 1, 6));
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.error,
              "unit 6 would carry the serial number 100, more than the 2-byte Decimal (ASCII) "
              "field holds; the largest number that fits is 99 (unit 5); nothing was written");
    EXPECT_FALSE(fs::exists(out));
    // The same directory works for the five units that fit, so the refused run left nothing in the
    // way.
    EXPECT_TRUE(WriteRun(Run(), Request(out, 1, 5)).written);
}

TEST_F(RunFilesTest, ExistingFilesAreKeptUnlessForced) {
    const fs::path out = top / "run";
    fs::create_directories(out);
    std::ofstream(out / "unit-000003.bin") << "earlier";
    const RunOutcome refused = WriteRun(Run(), Request(out, 1, 4));
    EXPECT_FALSE(refused.written);
    EXPECT_NE(refused.error.find("unit-000003.bin exists"), std::string::npos) << refused.error;
    // Units 1 and 2 come before the file that is in the way, yet they are not there either: a
    // refused run leaves no part of itself.
    EXPECT_EQ(Names(out), std::vector<std::string>{"unit-000003.bin"});
    EXPECT_EQ(ReadWhole(out / "unit-000003.bin"), "earlier");

    RunRequest forced = Request(out, 1, 4);
    forced.force = true;
    ASSERT_TRUE(WriteRun(Run(), forced).written);
    EXPECT_EQ(ReadWhole(out / "unit-000003.bin"), Run().BuildUnit(3).Image());
    // The manifest of a run is a file of the directory like the others.
    const RunOutcome again = WriteRun(Run(), Request(out, 5, 1));
    EXPECT_NE(again.error.find("manifest.csv exists"), std::string::npos) << again.error;
}

TEST_F(RunFilesTest, AFailedWriteLeavesNothingBehind) {
    // Files may grow to 200 bytes only: the manifest, written last, fails.
    const fs::path out = top / "limited";
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Lowers the soft limit alone. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    rlimit small = saved;
    small.rlim_cur = 200;
    // A write beyond the limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // turns into a failed write that WriteRun can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const RunOutcome outcome = WriteRun(Run(), Request(out, 1, 5));
    // The limit and the handler are put back before the results are checked, so they do not affect
    // what the test program itself writes.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(outcome.written);
    EXPECT_NE(outcome.error.find("manifest.csv"), std::string::npos) << outcome.error;
    EXPECT_FALSE(fs::exists(out)); // made for the run, removed with it

    // In a directory that was there, the directory and its files stay.
    fs::create_directories(top / "kept");
    // Written before the limit is lowered again. The directory is older than the run, so the
    // clean-up may remove the run's own files but not this one.
    std::ofstream(top / "kept" / "notes.txt") << "mine";
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::signal(SIGXFSZ, SIG_IGN);
    EXPECT_FALSE(WriteRun(Run(), Request(top / "kept", 1, 5)).written);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(Names(top / "kept"), std::vector<std::string>{"notes.txt"});
}

TEST_F(RunFilesTest, AnInterruptedRunLeavesNothingBehind) {
    // Set before the run begins, so the run is stopped whatever its speed. The request holds a
    // pointer, so the flag must outlive WriteRun; its type is one that a signal handler may write.
    const volatile std::sig_atomic_t stop = 1;
    RunRequest request = Request(top / "stopped", 1, 3);
    request.stop = &stop;
    const RunOutcome outcome = WriteRun(Run(), request);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.error, "interrupted; nothing was written");
    EXPECT_FALSE(fs::exists(top / "stopped"));
}

TEST_F(RunFilesTest, AFileWhereTheDirectoryShouldBeIsReported) {
    std::ofstream(top / "plain") << "x";
    const RunOutcome outcome = WriteRun(Run(), Request(top / "plain", 1, 1));
    EXPECT_FALSE(outcome.written);
    EXPECT_NE(outcome.error.find("is not a directory"), std::string::npos) << outcome.error;
    // A directory cannot be created below a plain file either, and the attempt must leave that
    // file in place.
    EXPECT_FALSE(WriteRun(Run(), Request(top / "plain" / "below", 1, 1)).written);
    EXPECT_EQ(Names(top), std::vector<std::string>{"plain"});
}

} // namespace
