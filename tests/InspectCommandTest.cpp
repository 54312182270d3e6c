// kelmark-inspect as a process: options, exit status, output formats.

#include "FixtureOrders.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The exit status and standard output of one run. A status of -1 means the process did not exit by
// itself, so it matches no status expected here.
struct Outcome {
    int status = -1;
    std::string out;
};

// Runs the inspector with arguments (a shell word list, which may redirect
// standard error to the output read) and stdin from input.
Outcome Inspector(const std::string& arguments, const std::string& input = "") {
    // The discard comes before the arguments because the shell applies redirections from left to
    // right. A "2>&1" in the arguments then overrides it and sends standard error to the pipe.
    const std::string command = std::string(KELMARK_INSPECT) + " 2>/dev/null " + arguments;
    // The process number keeps test processes running at the same time apart. Calls within one
    // process reuse the name, one after the other.
    const std::filesystem::path in =
        std::filesystem::temp_directory_path() / ("inspect-stdin-" + std::to_string(::getpid()));
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
    // the shell opens the file. Empty input still makes an empty file, which gives the inspector
    // an immediate end of input instead of the terminal.
    std::ofstream(in, std::ios::binary) << input;
    Outcome run;
    FILE* pipe = ::popen((command + " <" + in.string()).c_str(), "r");
    char chunk[4096];
    // Reads to the end of the output before pclose, as closing early could cut off a child still
    // writing. Appending by count keeps zero bytes.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
        run.out.append(chunk, n);
    }
    // pclose waits for the child and returns a wait status, not the exit code. The code can be
    // taken out only after WIFEXITED holds.
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::filesystem::remove(in);
    return run;
}

// Goes unquoted into the shell's word list, so the path must hold no blanks or shell characters.
const std::string kData = KELMARK_TEST_DATA;

TEST(InspectCommandTest, HelpDocumentsEveryOption) {
    const Outcome run = Inspector("--help");
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--jsonl", "--format", "--check", "--help", "--version", "\"-\"",
                               "ok", "damaged", "not-a-project-file", "unreadable"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

TEST(InspectCommandTest, WrongUseExitsWithTwo) {
    for (const char* arguments : {"", "--bogus x", "--format xml x", "-q x"}) {
        EXPECT_EQ(Inspector(arguments).status, 2) << arguments;
    }
}

// Wrong use says what is wrong in one line and where help is in another,
// on standard error only.
TEST(InspectCommandTest, WrongUseIsOneLineAndAHint) {
    // Position matters in some cases: "x -q" shows that an option after a file name is still
    // checked, and "--bogus --help" that a later request for help does not hide the error.
    const std::pair<const char*, const char*> cases[] = {
        {"--bogus x", "unknown option '--bogus'"},
        {"x -q", "unknown option '-q'"},
        {"--bogus --help", "unknown option '--bogus'"},
        {"--format xml x", "unknown format 'xml' (json, text or pdf)"},
        {"x --format", "option '--format' needs json, text or pdf"},
        {"--format pdf x", "--format pdf takes one FILE and -o PDF"},
        {"--format pdf x y -o x.pdf", "--format pdf takes one FILE and -o PDF"},
        {"-o x.pdf x", "-o and --units go with --format pdf"},
        {"--format pdf --units 0 x -o x.pdf", "--units needs a number of units from 1 on, not '0'"},
        {"", "no file named"},
    };
    for (const auto& [arguments, problem] : cases) {
        // Standard error takes over the pipe first and standard output is dropped after that. In
        // the other order both would be dropped.
        const Outcome errors = Inspector(std::string(arguments) + " 2>&1 >/dev/null");
        EXPECT_EQ(errors.status, 2) << arguments;
        EXPECT_EQ(errors.out,
                  "kelmark-inspect: " + std::string(problem) + "\nTry 'kelmark-inspect --help'.\n");
        EXPECT_EQ(Inspector(arguments).out, "") << arguments; // nothing on standard output
    }
}

TEST(InspectCommandTest, ShortHelpAndVersionAreTheLongOnes) {
    const Outcome help = Inspector("-h");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, Inspector("--help").out);
    EXPECT_NE(help.out.find("-h, --help"), std::string::npos);
    const Outcome version = Inspector("-v");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kelmark-inspect 4.00\n");
    EXPECT_EQ(Inspector("--version").out, version.out);
}

TEST(InspectCommandTest, JsonLinesGiveOneDocumentPerFileAndTheRunGoesOn) {
    // Two of the four inputs are not ok, yet the status is 0 because --check is not given. The
    // "ok" of the last one shows that the failures before it did not end the run.
    const Outcome run = Inspector("--jsonl " + kData + "/directory_16k.0 /nonexistent " + kData +
                                  "/make_fixtures.py " + kData + "/raw_64k.0");
    EXPECT_EQ(run.status, 0);
    std::istringstream lines(run.out);
    std::vector<std::string> verdicts;
    for (std::string line; std::getline(lines, line);) {
        // The parser throws on an incomplete document, so this also proves that each line is a
        // whole one.
        verdicts.push_back(nlohmann::json::parse(line)["verdict"]);
    }
    EXPECT_EQ(verdicts, (std::vector<std::string>{"ok", "unreadable", "not-a-project-file", "ok"}));
}

TEST(InspectCommandTest, CheckExitsWithOneWhenAFileIsNotOk) {
    EXPECT_EQ(Inspector("--check " + kData + "/directory_16k.0 " + kData + "/raw_64k.0").status, 0);
    const Outcome bad = Inspector("--check " + kData + "/directory_16k.0 /nonexistent");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
}

TEST(InspectCommandTest, ReadsStandardInputAndDirectories) {
    const Outcome piped = Inspector("--format text -", ReadFixture("raw_64k.0"));
    EXPECT_EQ(piped.status, 0);
    // Finding the text at position 0 with rfind is a test for how the output starts. Standard
    // input is reported under the name "-".
    EXPECT_EQ(piped.out.rfind("-: ok (", 0), 0U) << piped.out;
    EXPECT_NE(piped.out.find("Text 2: World! (Characters)"), std::string::npos) << piped.out;

    // A directory stands for its files, in name order.
    const Outcome folder = Inspector("--jsonl " + kData);
    std::istringstream lines(folder.out);
    std::vector<std::string> files;
    for (std::string line; std::getline(lines, line);) {
        files.push_back(nlohmann::json::parse(line)["file"]);
    }
    // The list is exact, so a file added to the data directory must be added here too.
    EXPECT_EQ(files, (std::vector<std::string>{kData + "/directory_16k.0",
                                               kData + "/make_fixtures.py", kData + "/raw_64k.0"}));
}

TEST(InspectCommandTest, DefaultOutputIsIndentedJson) {
    const Outcome run = Inspector(kData + "/directory_16k.0");
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["verdict"], "ok");
    // Compact JSON would parse as well, so the line break and two blanks before the key are what
    // prove the indentation.
    EXPECT_NE(run.out.find("\n  \"verdict\": \"ok\""), std::string::npos);
}

} // namespace
