// kelmark-units as a process: options, exit status, what it writes and
// what it refuses.

#include "FixtureOrders.h"
#include "ProjectFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    // Stays -1 if the process did not exit by itself, for example when a signal ended it, so it
    // cannot be mistaken for an exit status.
    int status = -1;
    std::string out; // standard output and standard error
};

Outcome Units(const std::string& arguments) {
    // The shell splits the arguments at spaces, as callers expect. Input comes from /dev/null so
    // that a run cannot wait for the terminal.
    const std::string command = std::string(KELMARK_UNITS) + " " + arguments + " 2>&1 </dev/null";
    Outcome run;
    FILE* pipe = ::popen(command.c_str(), "r");
    char chunk[4096];
    // Reads to the end of the output before pclose waits for the process; a process with more to
    // say than the pipe holds would otherwise be stuck or cut off.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
        run.out.append(chunk, n);
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

const std::string kData = KELMARK_TEST_DATA;

class UnitsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        // Removing the directory first clears what an earlier process with the same id may have
        // left.
        top = fs::temp_directory_path() / ("units-command-" + std::to_string(::getpid()));
        fs::remove_all(top);
        fs::create_directories(top);
    }
    void TearDown() override { fs::remove_all(top); }
    fs::path top;
};

TEST_F(UnitsCommandTest, HelpAndVersion) {
    for (const char* option : {"--help", "-h"}) {
        const Outcome run = Units(option);
        EXPECT_EQ(run.status, 0);
        for (const char* part : {"--first", "--count", "--format", "--out", "--force", "ihex",
                                 "manifest.csv", "Exit status"}) {
            EXPECT_NE(run.out.find(part), std::string::npos) << part;
        }
    }
    for (const char* option : {"--version", "-v"}) {
        EXPECT_EQ(Units(option).out, "kelmark-units 4.00\n");
    }
}

TEST_F(UnitsCommandTest, WrongUseExitsWithTwoAndAHint) {
    const std::string file = kData + "/directory_16k.0";
    const std::string out = (top / "out").string();
    for (const std::string& arguments :
         {std::string(""), "--count 3 " + file, "--out " + out + " " + file,
          "--count 3 --out " + out, "--count 0 --out " + out + " " + file,
          "--count -2 --out " + out + " " + file, "--count 3x --out " + out + " " + file,
          "--count 3 --format s19 --out " + out + " " + file,
          "--count 3 --first 0 --out " + out + " " + file, "--bogus " + file,
          "--count 3 --out " + out + " " + file + " " + file,
          "--first 18446744073709551615 --count 2 --out " + out + " " + file,
          "--count 99999999999999999999 --out " + out + " " + file, std::string("--count")}) {
        // Covers missing, malformed and unknown arguments as well as range errors.
        // 18446744073709551615 is the largest 64-bit number, so a second unit after it has no
        // number, and 99999999999999999999 does not fit in 64 bits at all.
        const Outcome run = Units(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        // One line for the error and one for the hint.
        EXPECT_EQ(Lines(run.out), 2U) << run.out;
        EXPECT_NE(run.out.find("Try 'kelmark-units --help'"), std::string::npos) << run.out;
    }
    // Checked after the whole loop: arguments must be refused before the output directory is made.
    EXPECT_FALSE(fs::exists(top / "out"));
}

TEST_F(UnitsCommandTest, WritesTheRun) {
    const fs::path out = top / "run";
    const Outcome run =
        Units("--count 12 --out=" + out.string() + " " + kData + "/directory_16k.0");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "12 units written to " + out.string() +
                           ": unit-000001.bin to unit-000012.bin, manifest.csv\n");
    std::ifstream unit(out / "unit-000012.bin", std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(unit)), std::istreambuf_iterator<char>());
    // Stops the test here, because substr(37, 3) throws on an image shorter than 37 bytes.
    ASSERT_EQ(image.size(), 128U);
    // ABCDEF + 11 = ABCDFA, least significant byte first at offset 37.
    EXPECT_EQ(image.substr(37, 3), std::string("\xFA\xCD\xAB"));
    EXPECT_EQ(fs::file_size(out / "manifest.csv") > 0, true);
}

TEST_F(UnitsCommandTest, RefusalsAreOneLineAndWriteNothing) {
    std::string damaged = ReadFixture("directory_16k.0");
    // Flips one bit behind the 128-byte image, in the info packet, so the file keeps its size and
    // damage has to be found from its content.
    damaged[140] = static_cast<char>(damaged[140] ^ 0x20);
    std::ofstream(top / "damaged.3", std::ios::binary) << damaged;
    const fs::path out = top / "out";
    const std::string to = " --out " + out.string() + " ";

    const Outcome bad = Units("--count 2" + to + (top / "damaged.3").string());
    // Status 1 is for a run that was asked for correctly but cannot be done; wrong arguments give
    // 2 and a hint line.
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(Lines(bad.out), 1U) << bad.out;
    EXPECT_EQ(bad.out.rfind("kelmark-units: " + (top / "damaged.3").string() + ": damaged (", 0),
              0U)
        << bad.out;

    const Outcome missing = Units("--count 2" + to + (top / "missing.4").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find(": unreadable (cannot be read"), std::string::npos) << missing.out;

    // Hexadecimal in three bytes from ABCDEF: FFFFFF is unit 5517841.
    const Outcome overflow = Units("--first 5517840 --count 3" + to + kData + "/directory_16k.0");
    EXPECT_EQ(overflow.status, 1);
    EXPECT_EQ(Lines(overflow.out), 1U) << overflow.out;
    EXPECT_NE(overflow.out.find("unit 5517842 would carry the serial number 1000000, more than "
                                "the 3-byte Hexadecimal field holds; the largest number that "
                                "fits is FFFFFF (unit 5517841)"),
              std::string::npos)
        << overflow.out;
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(UnitsCommandTest, ReadsStandardInput) {
    const fs::path out = top / "piped";
    // Does not go through Units, which ties standard input to /dev/null; here "-" has to read the
    // fixture from it.
    const std::string command = std::string(KELMARK_UNITS) + " --count 1 --format ihex --out " +
                                out.string() + " - <" + kData + "/raw_64k.0 >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(fs::exists(out / "unit-000001.hex"));
}

TEST_F(UnitsCommandTest, WritesSRecordsAndTheCheckCodeInTheManifest) {
    const fs::path out = top / "srec";
    const std::string command = std::string(KELMARK_UNITS) + " --count 2 --format srec --out " +
                                out.string() + " " + kData + "/raw_64k.0 >/dev/null 2>&1";
    // system gives the wait status, which is 0 for a process that exited with 0.
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(fs::exists(out / "unit-000002.srec"));
    std::ifstream manifest(out / "manifest.csv");
    std::string first;
    std::getline(manifest, first);
    EXPECT_EQ(first, "# check code WZC8-FWE3"); // as kelmark-inspect and the wizard give it
}

} // namespace
