// The installed program as a process: its command line, with and without a
// display, and the administrator's access-code prompt on a terminal.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// What a finished run left behind. RunProgram fills it; exitCode is the exit status, 127 when the
// program could not be started, and stays -1 when the process did not exit by itself, for instance
// when a signal ended it.
struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// Reads until read() gives 0 or an error. A pipe reports its end only when every write end is
// closed, so RunProgram must close its own copies of the write ends before calling this, or the
// read would wait for ever.
std::string Slurp(int fd) {
    std::string text;
    std::array<char, 4096> chunk{};
    ssize_t got = 0;
    while ((got = ::read(fd, chunk.data(), chunk.size())) > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return text;
}

// Runs the program with the arguments; the variables in unset are removed
// from its environment, those in set are given.
// input, when given, is piped to the program's standard input (else it
// reads /dev/null).
Outcome RunProgram(const std::vector<std::string>& arguments, const std::vector<const char*>& unset,
                   const std::vector<std::pair<const char*, std::string>>& set = {},
                   const std::string& input = {}) {
    // In each pair, index 0 is the read end and index 1 the write end.
    int out[2], err[2], in[2];
    EXPECT_EQ(::pipe(out), 0);
    EXPECT_EQ(::pipe(err), 0);
    EXPECT_EQ(::pipe(in), 0);
    // The program's input is short: it fits the pipe before the program runs.
    EXPECT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(in[1]);
    // The write end of in is already closed here, so the child inherits no copy of it and meets
    // end of file right after the last byte of input.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(err[0]);
        // An empty input means no input at all: /dev/null gives end of file at once and keeps the
        // child off the terminal that the tests were started from.
        if (input.empty()) {
            const int null = ::open("/dev/null", O_RDONLY);
            ::dup2(null, STDIN_FILENO);
        } else {
            ::dup2(in[0], STDIN_FILENO);
        }
        ::close(in[0]);
        // Removal comes before setting, so a variable named in both lists ends up with its given
        // value.
        for (const char* name : unset) {
            ::unsetenv(name);
        }
        for (const auto& [name, value] : set) {
            ::setenv(name, value.c_str(), 1);
        }
        // execv wants pointers to non-const char, hence the casts. By convention the first entry
        // is the program's own path.
        std::vector<char*> argv{const_cast<char*>(KELMARK_SETUP)};
        // Taken by reference: argv keeps pointers into these strings, and a copy made for each
        // round would be gone before execv reads it.
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        // execv finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        ::execv(KELMARK_SETUP, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    ::close(in[0]);
    Outcome outcome;
    outcome.out = Slurp(out[0]); // the program writes little: no deadlock on two pipes
    outcome.err = Slurp(err[0]);
    ::close(out[0]);
    ::close(err[0]);
    // The wait comes after both pipes have reached their end, so a program still writing is never
    // waited for with its output unread.
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// Without these variables the program finds neither an X11 nor a Wayland display, and no Qt
// platform such as offscreen is chosen for it from outside.
const std::vector<const char*> kNoDisplay{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

TEST(CommandLineTest, HelpAndVersionNeedNoDisplay) {
    for (const char* option : {"--help", "-h"}) {
        const Outcome help = RunProgram({option}, kNoDisplay);
        EXPECT_EQ(help.exitCode, 0) << option;
        // rfind with position 0 can match only at the very start, so this checks that the output
        // begins with the usage line.
        EXPECT_EQ(help.out.rfind("Usage: kelmark-setup [FILE]\n", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("--set-access-code"), std::string::npos);
        EXPECT_NE(help.out.find("--set-order-address"), std::string::npos);
        EXPECT_TRUE(help.err.empty()) << help.err;
    }
    for (const char* option : {"--version", "-v"}) {
        const Outcome version = RunProgram({option}, kNoDisplay);
        EXPECT_EQ(version.exitCode, 0) << option;
        EXPECT_EQ(version.out, "Kelmark Project Setup 4.00\n");
        EXPECT_TRUE(version.err.empty()) << version.err;
    }
}

struct WrongUseCase {
    std::vector<std::string> arguments;
    std::string problem; // the first line, after "kelmark-setup: "
};

// googletest calls this to show the parameter in its messages. Each argument gets its own
// brackets, so {"IDNR.0", "AB.7"} prints as [IDNR.0][AB.7] and an argument with spaces stays
// recognisable.
void PrintTo(const WrongUseCase& c, std::ostream* out) {
    for (const std::string& argument : c.arguments) {
        *out << '[';
        // A line break inside an argument is shown as the two characters \n, which keeps the
        // parameter on one line.
        for (char character : argument) {
            *out << (character == '\n' ? std::string("\\n") : std::string(1, character));
        }
        *out << ']';
    }
}

class WrongUseTest : public ::testing::TestWithParam<WrongUseCase> {};

// One line that says what is wrong and one hint, on standard error; exit 2;
// nothing stored and no display needed.
TEST_P(WrongUseTest, OneLineAndAHint) {
    // mkdtemp writes the folder's real name over the six X's, so this has to be a writable array
    // and not a pointer to a literal.
    char folder[] = "/tmp/kelmark-cli-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string home = folder;
    const Outcome outcome = RunProgram(GetParam().arguments, kNoDisplay,
                                       {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/config"}});
    EXPECT_EQ(outcome.exitCode, 2);
    // The whole of standard error is compared, so an extra warning or a third line fails the test
    // too.
    EXPECT_EQ(outcome.err,
              "kelmark-setup: " + GetParam().problem + "\nTry 'kelmark-setup --help'.\n");
    EXPECT_TRUE(outcome.out.empty()) << outcome.out;
    // The file cannot be opened because it was never created: the fresh home folder started empty.
    EXPECT_FALSE(std::ifstream(home + "/config/Kelmark/Project Setup.conf").good());
    EXPECT_EQ(std::system(("rm -rf '" + home + "'").c_str()), 0);
}

// Several cases fix which complaint wins: an unknown option is reported even when --help follows
// it, and two settings together are refused although each would be valid alone. Both spellings,
// "--option value" and "--option=value", are covered, and so is an address with a line break
// inside it.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, WrongUseTest,
    ::testing::Values(
        WrongUseCase{{"--bogus"}, "unknown option '--bogus'"},
        WrongUseCase{{"-x", "IDNR.0"}, "unknown option '-x'"},
        WrongUseCase{{"-help"}, "unknown option '-help'"},
        WrongUseCase{{"--bogus", "--help"}, "unknown option '--bogus'"},
        WrongUseCase{{"--set-access-codes=A"}, "unknown option '--set-access-codes=A'"},
        WrongUseCase{{"--set-access-code"},
                     "option '--set-access-code' needs a letter (A, B or C)"},
        WrongUseCase{{"--set-access-code", "D"}, "--set-access-code takes A, B or C"},
        WrongUseCase{{"--set-access-code", "AB"}, "--set-access-code takes A, B or C"},
        WrongUseCase{{"--set-order-address"},
                     "option '--set-order-address' needs an e-mail address"},
        WrongUseCase{{"--set-order-address", "orders@kelmark.example, sales@kelmark.example"},
                     "--set-order-address takes one e-mail address, such as orders@example.com"},
        WrongUseCase{{"--set-order-address=Orders <orders@kelmark.example>"},
                     "--set-order-address takes one e-mail address, such as orders@example.com"},
        WrongUseCase{{"--set-order-address", "orders@kelmark.example\nBcc: x@y.example"},
                     "--set-order-address takes one e-mail address, such as orders@example.com"},
        WrongUseCase{{"--set-order-address", "orders@kelmark.example", "--set-access-code", "A"},
                     "give one setting at a time"},
        WrongUseCase{{"--set-access-code", "A", "IDNR.0"},
                     "a setting is stored without opening a project file"},
        WrongUseCase{{"IDNR.0", "AB.7"}, "give at most one project file"}));

// A missing display ends with 1, unlike wrong use of the command line, which ends with 2. The
// reason after the prefix is left open, but the message must be exactly one line.
TEST(CommandLineTest, WithoutADisplayItSaysSoAndEnds) {
    const Outcome outcome = RunProgram({}, kNoDisplay);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err.rfind("kelmark-setup: no display: ", 0), 0u) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1);
}

// The access-code prompt on a pseudo-terminal, as an administrator sees it.
class AccessCodePromptTest : public ::testing::Test {
protected:
    // Each test gets a new settings folder, so no code or address stored by one test is seen by
    // another.
    void SetUp() override {
        char folder[] = "/tmp/kelmark-cli-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        home_ = folder;
    }
    void TearDown() override {
        const std::string command = "rm -rf '" + home_ + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    // forkpty makes the new terminal the child's standard input, output and error; terminal_ is
    // the controlling side, through which the test reads and types. The child sets its environment
    // after the fork, so the test process keeps its own. Call this before WaitFor, Type, Echoing
    // or Finish.
    void Start(const char* letter) {
        child_ = ::forkpty(&terminal_, nullptr, nullptr, nullptr);
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            ::setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
            ::setenv("HOME", home_.c_str(), 1);
            ::execl(KELMARK_SETUP, KELMARK_SETUP, "--set-access-code", letter,
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    // Reads what the program writes until text appears (or 10 s pass).
    bool WaitFor(const std::string& text) {
        // A hundred rounds of at most 100 ms each give the 10 s. Output that arrives uses up a
        // round early, so the limit is an upper bound on the waiting in poll.
        for (int round = 0; round < 100; ++round) {
            // seen_ collects the whole session and is not cleared, so text that appeared before
            // this call also counts. Wait for something that only the next step prints.
            if (seen_.find(text) != std::string::npos) {
                return true;
            }
            pollfd ready{terminal_, POLLIN, 0};
            if (::poll(&ready, 1, 100) > 0) {
                std::array<char, 512> chunk{};
                const ssize_t got = ::read(terminal_, chunk.data(), chunk.size());
                if (got > 0) {
                    seen_.append(chunk.data(), static_cast<std::size_t>(got));
                }
            }
        }
        // The last round may have read the text after its own check, so look once more.
        return seen_.find(text) != std::string::npos;
    }
    // The line must end in \n: the terminal hands input over by whole lines, and without it the
    // program would go on waiting.
    void Type(const std::string& line) {
        ASSERT_EQ(::write(terminal_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
    // Both sides of a pseudo-terminal share one set of settings, so the flag read here is the one
    // the program has changed.
    bool Echoing() const {
        termios settings{};
        ::tcgetattr(terminal_, &settings);
        return (settings.c_lflag & ECHO) != 0;
    }
    // Waits for text that the program is not expected to write, so WaitFor keeps reading until its
    // rounds run out and seen_ holds the remaining output. Returns the raw wait status, to be
    // taken apart with WIFEXITED and WEXITSTATUS. It closes terminal_, so Echoing must be asked
    // before.
    int Finish() {
        WaitFor("\x04never"); // drains the rest
        int status = 0;
        ::waitpid(child_, &status, 0);
        ::close(terminal_);
        return status;
    }
    // Gives an empty string when the file does not exist, so a check that something is absent
    // holds both for no file and for a file without it.
    std::string SettingsText() const {
        std::ifstream in(home_ + "/config/Kelmark/Project Setup.conf");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string home_, seen_;
    int terminal_ = -1;
    pid_t child_ = -1;
};

TEST_F(AccessCodePromptTest, TwoDifferentEntriesChangeNothing) {
    Start("B");
    // The echo is looked at as soon as the prompt shows, so the program has to switch it off
    // before it writes the prompt.
    ASSERT_TRUE(WaitFor("New access code B: "));
    EXPECT_FALSE(Echoing());
    Type("harbour\n");
    ASSERT_TRUE(WaitFor("The same code again: "));
    Type("harbor\n");
    const int status = Finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_NE(seen_.find("differ"), std::string::npos) << seen_;
    EXPECT_EQ(seen_.find("harbour"), std::string::npos); // never echoed
    EXPECT_EQ(SettingsText().find("AccessCodes"), std::string::npos);
}

TEST_F(AccessCodePromptTest, TheSameCodeTwiceIsStoredAsAHash) {
    Start("C");
    ASSERT_TRUE(WaitFor("New access code C: "));
    Type("harbour\n");
    ASSERT_TRUE(WaitFor("The same code again: "));
    Type("harbour\n");
    // This message must come after the echo is restored, since the next line checks the echo as
    // soon as it is seen.
    ASSERT_TRUE(WaitFor("stored in"));
    EXPECT_TRUE(Echoing()); // back on once the code is read
    const int status = Finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen_;
    EXPECT_NE(seen_.find("Project Setup.conf"), std::string::npos) << seen_; // names the file
    const std::string settings = SettingsText();
    EXPECT_NE(settings.find("C=pbkdf2-sha256$"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("harbour"), std::string::npos);
}

// The letter is given as "c", but the prompt, the message and the key in the settings file all use
// the capital.
TEST_F(AccessCodePromptTest, ALowerCaseLetterNamesTheSameCode) {
    Start("c");
    ASSERT_TRUE(WaitFor("New access code C: "));
    Type("harbour\n");
    ASSERT_TRUE(WaitFor("The same code again: "));
    Type("harbour\n");
    ASSERT_TRUE(WaitFor("Access code C stored in"));
    const int status = Finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen_;
    EXPECT_NE(SettingsText().find("C=pbkdf2-sha256$"), std::string::npos) << SettingsText();
}

// A maker's script pipes the code in, twice: each prompt takes one line.
TEST_F(AccessCodePromptTest, ACodePipedInIsStored) {
    // Start is not used here: standard input is a pipe and not a terminal, and the messages are
    // read from standard error.
    const Outcome outcome =
        RunProgram({"--set-access-code", "A"}, kNoDisplay,
                   {{"XDG_CONFIG_HOME", home_ + "/config"}, {"HOME", home_}}, "harbour\nharbour\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("Access code A stored in"), std::string::npos) << outcome.err;
    EXPECT_NE(SettingsText().find("A=pbkdf2-sha256$"), std::string::npos) << SettingsText();
    // Two lines that differ are still refused.
    const Outcome differing =
        RunProgram({"--set-access-code", "B"}, kNoDisplay,
                   {{"XDG_CONFIG_HOME", home_ + "/config"}, {"HOME", home_}}, "harbour\nharbor\n");
    EXPECT_EQ(differing.exitCode, 1);
    EXPECT_NE(differing.err.find("differ"), std::string::npos) << differing.err;
}

TEST_F(AccessCodePromptTest, CtrlCPutsTheEchoBack) {
    Start("A");
    ASSERT_TRUE(WaitFor("New access code A: "));
    ASSERT_FALSE(Echoing());
    ::kill(child_, SIGINT);
    // Waited for directly and not through Finish, which would close the terminal before its echo
    // could be checked.
    int status = 0;
    ::waitpid(child_, &status, 0);
    // The program must end by the signal itself; catching it and exiting with a code would fail
    // here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    EXPECT_TRUE(Echoing());
    ::close(terminal_);
}

// The order address, stored in a settings folder of the test's own.
class OrderAddressOptionTest : public AccessCodePromptTest {
protected:
    // Runs the program without a terminal or display, with its settings kept under home_, where
    // SettingsText reads them.
    Outcome Set(const std::vector<std::string>& arguments) {
        return RunProgram(arguments, kNoDisplay,
                          {{"HOME", home_}, {"XDG_CONFIG_HOME", home_ + "/config"}});
    }
    std::string SettingsPath() const { return home_ + "/config/Kelmark/Project Setup.conf"; }
};

TEST_F(OrderAddressOptionTest, StoresTheAddressAndSaysWhere) {
    // Both rounds use the same folder, so the second address meets a file that already holds the
    // first.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--set-order-address", "sales@kelmark.example"},
          {"--set-order-address=orders@kelmark.example"}}) {
        const Outcome outcome = Set(arguments);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        const std::string address =
            arguments.back().substr(arguments.back().find_last_of(" =") + 1);
        EXPECT_EQ(outcome.err, "Order address " + address + " stored in " + SettingsPath() + ".\n");
        EXPECT_NE(SettingsText().find("[Orders]\nAddress=" + address + "\n"), std::string::npos)
            << SettingsText();
    }
    EXPECT_EQ(SettingsText().find("sales@"), std::string::npos); // replaced, not added
    // The word struct is needed because a function of the same name hides the type.
    struct stat info {};
    ASSERT_EQ(::stat(SettingsPath().c_str(), &info), 0);
    // The mask keeps the permission bits only: reading and writing for the owner, nothing for
    // group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u); // it holds the access codes' hashes too
}

TEST_F(OrderAddressOptionTest, KeepsTheAccessCodesBesideIt) {
    // An output stream creates a file but not its folders, so they are made first.
    ASSERT_EQ(::system(("mkdir -p '" + home_ + "/config/Kelmark'").c_str()), 0);
    const std::string codes = "[AccessCodes]\nA=pbkdf2-sha256$20000$"
                              "000102030405060708090a0b0c0d0e0f$"
                              "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff\n";
    // The temporary stream is destroyed at the end of the statement, which writes out and closes
    // the file before the program starts.
    std::ofstream(SettingsPath()) << codes;
    const Outcome outcome = Set({"--set-order-address", "orders@kelmark.example"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // The section is searched for as one block, so its heading and its entry must survive
    // unchanged and next to each other.
    EXPECT_NE(SettingsText().find(codes), std::string::npos) << SettingsText();
    EXPECT_NE(SettingsText().find("Address=orders@kelmark.example"), std::string::npos);
}

TEST_F(OrderAddressOptionTest, ADamagedSettingsFileIsLeftAsItIs) {
    ASSERT_EQ(::system(("mkdir -p '" + home_ + "/config/Kelmark'").c_str()), 0);
    const char bytes[] = "[AccessCodes]\nA=pbkdf2\x01\xff\xfe\n"; // not UTF-8
    // The length leaves out the literal's closing null, which is not part of the file.
    const std::string damaged(bytes, sizeof bytes - 1);
    std::ofstream(SettingsPath(), std::ios::binary) << damaged;
    const Outcome outcome = Set({"--set-order-address", "orders@kelmark.example"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "kelmark-setup: " + SettingsPath() +
                               " is damaged or cannot be read; nothing changed\n");
    // The file must match byte for byte: the program may not repair it or write the address into
    // it.
    EXPECT_EQ(SettingsText(), damaged);
}

} // namespace
