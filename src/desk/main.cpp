// kelmark-desk: the maker's order desk. Serves the customer's page, takes
// the orders it sends, checks every file, and gives the maker a queue, an
// API and production runs.

#include "Credentials.h"
#include "DeskServer.h"
#include "DeskSettings.h"
#include "OrderStore.h"
#include "ProgramVersion.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

namespace {

using kelmark::desk::DeskSettings;

constexpr std::string_view kName = "kelmark-desk";

constexpr std::string_view kHelp =
    R"(Usage: kelmark-desk [OPTION]...
       kelmark-desk [--data DIR] --add-maker NAME   (the password on standard input)
       kelmark-desk [--data DIR] --add-token NAME   (prints a new API token once)
Serves the customer's web page and takes the orders it sends (POST
/api/orders), checks every file as kelmark-inspect does, and keeps the orders
for the maker: pages under /desk/ behind a sign-in, and an API for the
maker's tools with a Bearer token. See kelmark-desk(1).

Options (each also a key of the settings file, DIR/settings.json, where
--max-orders-per-minute is max_orders_per_minute; an option wins):
  --data DIR                   the desk's folder (desk-data by default): its
                               settings file and its SQLite database
  --settings FILE              another settings file
  --listen ADDRESS             the address to listen on (127.0.0.1)
  --port N                     the port (8080; 0 takes a free one)
  --site DIR                   the built web page to serve
  --database LOCATION          postgresql://… to share orders between desks;
                               DIR/orders.sqlite by default
  --max-body-bytes N           the largest request body (65536)
  --request-timeout SECONDS    to read a request or write an answer (10)
  --max-orders-per-minute N    per client address, 0 for no limit (30)
  --threads N                  requests answered at once (8)
  --max-units-per-run N        the largest production run (100000)
  --session-hours N            how long a maker stays signed in (12)
  --behind-proxy               trust the proxy's X-Forwarded-For and
                               X-Forwarded-Proto
  -h, --help                   show this help and exit
  -v, --version                show the version and exit

Exit status: 0 after a stop by SIGTERM or SIGINT, or a done --add-maker or
--add-token; 1 when the desk cannot start or an account cannot be added;
2 on wrong use.
)";

// Returns the exit status for wrong use, so that main can report and leave in one statement.
// Messages go to standard error, which keeps standard output for results.
int WrongUse(const std::string& message) {
    std::cerr << kName << ": " << message << "\n"
              << "Try '" << kName << " --help' for more information.\n";
    return 2;
}

int Failure(const std::string& message) {
    std::cerr << kName << ": " << message << "\n";
    return 1;
}

// A line of standard input; without echo on a terminal.
std::optional<std::string> ReadSecretLine(const char* prompt) {
    // With a pipe or a file as input there is no echo to turn off, so neither the prompt nor the
    // terminal settings are touched.
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::cerr << prompt << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also throws away what was typed before the prompt, so stray keys don't become
        // part of the secret.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    const bool got = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        // Put back before any return below, or the shell would be left without echo after the
        // program ends.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << "\n";
    }
    // Nothing is returned only when no line could be read. An empty line gives an empty string,
    // and a last line without a newline still counts.
    if (!got) {
        return std::nullopt;
    }
    // Input with CRLF line ends would otherwise leave a carriage return in the secret, and the
    // hash would not match the password typed later.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

bool ValidAccountName(const std::string& name) {
    if (name.empty() || name.size() > 64) {
        return false;
    }
    for (const char c : name) {
        // isalnum is undefined for negative values, so the cast is needed for bytes above 127
        // where char is signed.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_' &&
            c != '@') {
            return false;
        }
    }
    return true;
}

// Nothing when the file cannot be opened; an empty file gives an empty string, so the caller can
// tell the two apart.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv) {
    DeskSettings settings;
    std::map<std::string, std::string> options; // given on the command line
    std::string settingsFile, addMaker, addToken;
    bool behindProxy = false;
    // Options that are not passed on as settings keys. The loop below writes the value straight
    // through the pointer.
    const std::map<std::string_view, std::string*> valued = {
        {"--data", &settings.data},
        {"--settings", &settingsFile},
        {"--add-maker", &addMaker},
        {"--add-token", &addToken},
    };
    const std::map<std::string_view, std::string> settingKeys = {
        {"--listen", "listen"},
        {"--port", "port"},
        {"--site", "site"},
        {"--database", "database"},
        {"--max-body-bytes", "max_body_bytes"},
        {"--request-timeout", "request_timeout_seconds"},
        {"--max-orders-per-minute", "max_orders_per_minute"},
        {"--threads", "threads"},
        {"--max-units-per-run", "max_units_per_run"},
        {"--session-hours", "session_hours"},
    };
    // Kept apart from the names themselves, so that --add-maker with an empty name is refused
    // further down instead of starting the server.
    bool makerWanted = false, tokenWanted = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << kHelp;
            return 0;
        }
        if (arg == "-v" || arg == "--version") {
            std::cout << kName << " " << kelmark::kProgramVersion << "\n";
            return 0;
        }
        if (arg == "--behind-proxy") {
            behindProxy = true;
            continue;
        }
        const auto plain = valued.find(arg);
        const auto setting = settingKeys.find(arg);
        if (plain == valued.end() && setting == settingKeys.end()) {
            return WrongUse("unknown option " + std::string(arg));
        }
        if (i + 1 >= argc) {
            return WrongUse(std::string(arg) + " needs a value");
        }
        // The next argument is the value whatever it looks like: in "--site --port", the site
        // becomes "--port".
        const std::string value = argv[++i];
        if (plain != valued.end()) {
            *plain->second = value;
            makerWanted |= arg == "--add-maker";
            tokenWanted |= arg == "--add-token";
        } else {
            // An option given twice keeps its last value.
            options[setting->second] = value;
        }
    }
    if (makerWanted && tokenWanted) {
        return WrongUse("--add-maker and --add-token are given one at a time");
    }

    // The settings file, then the options over it.
    const bool fileGiven = !settingsFile.empty();
    // Done after the loop, so --data counts wherever it stands on the command line.
    if (!fileGiven) {
        settingsFile = settings.data + "/settings.json";
    }
    try {
        if (const auto text = ReadFile(settingsFile)) {
            kelmark::desk::ApplySettingsFile(settings, *text);
        } else if (fileGiven) {
            return Failure("cannot read " + settingsFile);
        }
        // The options become a JSON object and go through the same function as the file, so both
        // meet the same checks. Applying them second is what makes an option win.
        nlohmann::json given = nlohmann::json::object();
        for (const auto& [key, value] : options) {
            const bool text = key == "listen" || key == "site" || key == "database";
            if (text) {
                given[key] = value;
            } else if (!value.empty() && value.size() < 12 &&
                       value.find_first_not_of("0123456789") == std::string::npos) {
                given[key] = std::stoll(value);
            } else {
                given[key] = value; // refused below, naming the option
            }
        }
        kelmark::desk::ApplySettingsFile(settings, given.dump());
    } catch (const std::invalid_argument& wrong) {
        return WrongUse(wrong.what());
    }
    // The option can only turn this on; without it, the file's value stands.
    settings.behindProxy |= behindProxy;

    std::error_code error;
    // The overload with an error code does not throw, and a folder that already exists is not an
    // error.
    std::filesystem::create_directories(settings.data, error);
    if (error) {
        return Failure("cannot make " + settings.data + ": " + error.message());
    }
    ::chmod(settings.data.c_str(), 0700);

    // Declared outside the try block because the server uses the store until the end of main.
    std::unique_ptr<kelmark::desk::OrderStore> store;
    try {
        store = kelmark::desk::OpenStore(settings.Database());
    } catch (const std::exception& failed) {
        return Failure(failed.what());
    }

    try {
        // Both account commands return from this block, so the server starts only when neither was
        // asked for.
        if (makerWanted) {
            // Checked before the password is asked for, so a bad name costs no typing.
            if (!ValidAccountName(addMaker)) {
                return WrongUse("a maker's name is 1 to 64 letters, digits and . - _ @");
            }
            const auto password = ReadSecretLine("Password: ");
            if (!password || password->size() < 8) {
                return Failure("a password of at least 8 characters is read from standard input");
            }
            // Only a person at a terminal is asked twice; piped input needs just the one line.
            if (isatty(STDIN_FILENO)) {
                const auto again = ReadSecretLine("The same password again: ");
                if (!again || *again != *password) {
                    return Failure("the two passwords differ; nothing was changed");
                }
            }
            store->SetMakerPassword(addMaker, kelmark::desk::HashSecret(*password));
            std::cerr << kName << ": " << addMaker << " may sign in now\n";
            return 0;
        }
        if (tokenWanted) {
            if (!ValidAccountName(addToken)) {
                return WrongUse("a token's name is 1 to 64 letters, digits and . - _ @");
            }
            const std::string secret = kelmark::desk::NewTokenSecret();
            // The store gets only the hash. It also gives the id, which TokenText needs, so the
            // token can be printed only after it is stored.
            const auto id = store->AddToken(addToken, kelmark::desk::HashSecret(secret));
            // The token alone goes to standard output, so a script can capture it without the
            // notice that follows on standard error.
            std::cout << kelmark::desk::TokenText(id, secret) << "\n";
            std::cerr << kName << ": the token above is shown only now; keep it safe\n";
            return 0;
        }
    } catch (const std::exception& failed) {
        return Failure(failed.what());
    }

    // SIGINT and SIGTERM stop the server, taken by one thread of their own.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    // A new thread inherits this mask, so it has to be set before the stopper starts: sigwait
    // needs the signals blocked in the thread that calls it.
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    // Declared after the store, so it is destroyed first.
    kelmark::desk::DeskServer server(*store, settings);
    // Binding comes before the stopper thread starts: returning with a joinable std::thread would
    // terminate the program.
    const auto port = server.Bind();
    if (!port) {
        return Failure("cannot listen on " + settings.listen + " port " +
                       std::to_string(settings.port));
    }
    std::thread stopper([&server, stopping] {
        int signal = 0;
        sigwait(&stopping, &signal);
        server.Stop();
    });
    const std::string host = settings.listen.find(':') != std::string::npos
                                 ? "[" + settings.listen + "]"
                                 : settings.listen;
    // Uses the port from Bind, not the setting, which may be 0 for any free one.
    const std::string base = "http://" + host + ":" + std::to_string(*port);
    if (!settings.site.empty()) {
        std::cout << "The customer's page: " << base << "/\n";
    }
    // Flushed because Run comes next, and output to a pipe or file would otherwise sit in the
    // buffer while the desk serves.
    std::cout << "The maker's desk:    " << base << "/desk/\n"
              << "The order API:       " << base << "/api/orders\n"
              << std::flush;
    server.Run();
    // If Run returns without a signal, the stopper is still waiting and join would hang; this
    // wakes it. SIGTERM is blocked in that thread, so it does not end the process.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // The stopper holds a reference to the server, so it has to finish before the server is
    // destroyed.
    stopper.join();
    return 0;
}
