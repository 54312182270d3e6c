// Program entry. The command line is read before any window system is
// touched, so --help, --version and the administrator's settings work
// without a display:
//   kelmark-setup [FILE]              the wizard, with FILE opened at start
//   kelmark-setup --set-access-code A|B|C
//   kelmark-setup --set-order-address ADDRESS
//   kelmark-setup --help | --version

#include "AccessCodes.h"
#include "Clock.h"
#include "OrderAddress.h"
#include "ProgramInfo.h"
#include "UserDialogs.h"
#include "WizardWindow.h"

#include <QApplication>
#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <termios.h>
#include <unistd.h>

namespace {

const char kUsage[] =
    "Usage: kelmark-setup [FILE]\n"
    "       kelmark-setup --set-access-code A|B|C\n"
    "       kelmark-setup --set-order-address ADDRESS\n"
    "\n"
    "Describe an order for Kelmark memory devices and save it as a project file.\n"
    "With FILE, the wizard opens that project file at start.\n"
    "\n"
    "Options:\n"
    "  --set-access-code LETTER     store a new access code A, B or C (asked twice,\n"
    "                               without echo) in the user's settings\n"
    "  --set-order-address ADDRESS  store the e-mail address that orders are sent\n"
    "                               to in the user's settings\n"
    "  -h, --help                   show this help and exit\n"
    "  -v, --version                show the version and exit\n";

// Wrong use: one line that says what is wrong, one that says where help is.
int WrongUse(const QString& message) {
    std::fprintf(stderr, "kelmark-setup: %s\nTry 'kelmark-setup --help'.\n", qPrintable(message));
    return 2;
}

// The terminal as it was before the code was asked, put back on every way
// out: a normal return, an error, Ctrl+C or a termination signal.
termios savedTerminal{};
volatile std::sig_atomic_t terminalChanged = 0;

void RestoreTerminal() {
    if (terminalChanged != 0) {
        tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
        terminalChanged = 0;
    }
}

extern "C" void RestoreTerminalAndStop(int signal) {
    RestoreTerminal();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// One line from standard input; without echo when it is a terminal. The
// prompt comes once the echo is off, so nothing typed after it is shown.
QString ReadSecretLine(const char* prompt) {
    const bool terminal = isatty(STDIN_FILENO) != 0 && tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
    if (terminal) {
        termios silent = savedTerminal;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        terminalChanged = 1;
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    // Byte by byte: a buffered reader would take the next line too, and a
    // second code piped in after the first would be lost.
    QByteArray bytes;
    for (;;) {
        char c = 0;
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got != 1 || c == '\n') {
            break;
        }
        bytes.append(c);
    }
    if (bytes.endsWith('\r')) {
        bytes.chop(1);
    }
    const QString line = QString::fromUtf8(bytes);
    if (terminal) {
        RestoreTerminal();
        std::fputs("\n", stderr);
    }
    return line;
}

int SetAccessCode(const QString& typedLetter) {
    const std::optional<AccessCode> code = AccessCodes::FromLetter(typedLetter);
    if (!code) {
        return WrongUse(QStringLiteral("--set-access-code takes A, B or C"));
    }
    const QString letter = typedLetter.toUpper();
    std::signal(SIGINT, RestoreTerminalAndStop);
    std::signal(SIGTERM, RestoreTerminalAndStop);
    std::signal(SIGHUP, RestoreTerminalAndStop);
    std::atexit(RestoreTerminal);
    const QByteArray settings = AccessCodes::SettingsFile().toLocal8Bit();
    const QString first =
        ReadSecretLine(qPrintable(QStringLiteral("New access code %1: ").arg(letter)));
    if (first.isEmpty()) {
        std::fputs("kelmark-setup: the access code was empty; nothing changed\n", stderr);
        return 1;
    }
    const QString second = ReadSecretLine("The same code again: ");
    if (first != second) {
        std::fputs("kelmark-setup: the two codes differ; nothing changed\n", stderr);
        return 1;
    }
    if (first.trimmed() != first) {
        std::fputs("kelmark-setup: note: the code begins or ends with a space, which users "
                   "must type too\n",
                   stderr);
    }
    if (!AccessCodes::Store(*code, first)) {
        std::fprintf(stderr, "kelmark-setup: %s could not be written; nothing changed\n",
                     settings.constData());
        return 1;
    }
    std::fprintf(stderr, "Access code %s stored in %s.\n", qPrintable(letter),
                 settings.constData());
    return 0;
}

int SetOrderAddress(const QString& address) {
    const QByteArray settings = AccessCodes::SettingsFile().toLocal8Bit();
    switch (StoreOrderAddress(address)) {
    case StoreResult::Stored:
        std::fprintf(stderr, "Order address %s stored in %s.\n", qPrintable(address),
                     settings.constData());
        return 0;
    case StoreResult::NotOneAddress:
        return WrongUse(QStringLiteral(
            "--set-order-address takes one e-mail address, such as orders@example.com"));
    case StoreResult::SettingsDamaged:
        std::fprintf(stderr, "kelmark-setup: %s is damaged or cannot be read; nothing changed\n",
                     settings.constData());
        return 1;
    case StoreResult::WriteFailed:
        break;
    }
    std::fprintf(stderr, "kelmark-setup: %s could not be written; nothing changed\n",
                 settings.constData());
    return 1;
}

// What the command line asks for.
struct Request {
    bool help = false;
    bool version = false;
    std::optional<QString> accessCodeLetter;
    std::optional<QString> orderAddress;
    QStringList files;
};

// Reads the arguments after the program's name. Returns the wrong use's
// message, or nothing when the command line is sound. --help and --version
// end the reading where they stand, as a wrong option before them does.
std::optional<QString> ParseArguments(const QStringList& arguments, Request& request) {
    bool optionsEnd = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (optionsEnd || argument == u'-' || !argument.startsWith(u'-')) {
            request.files << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnd = true;
        } else if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            request.help = true;
            return std::nullopt;
        } else if (argument == QLatin1String("-v") || argument == QLatin1String("--version")) {
            request.version = true;
            return std::nullopt;
        } else if (argument.startsWith(QLatin1String("--set-access-code")) ||
                   argument.startsWith(QLatin1String("--set-order-address"))) {
            const bool accessCode = argument.startsWith(QLatin1String("--set-access-code"));
            const QString name = accessCode ? QStringLiteral("--set-access-code")
                                            : QStringLiteral("--set-order-address");
            QString value;
            if (argument == name) {
                if (i + 1 >= arguments.size()) {
                    return QStringLiteral("option '%1' needs %2")
                        .arg(name, accessCode ? QStringLiteral("a letter (A, B or C)")
                                              : QStringLiteral("an e-mail address"));
                }
                value = arguments[++i];
            } else if (argument.startsWith(name + u'=')) {
                value = argument.mid(name.size() + 1);
            } else {
                return QStringLiteral("unknown option '%1'").arg(argument);
            }
            if (request.accessCodeLetter || request.orderAddress) {
                return QStringLiteral("give one setting at a time");
            }
            (accessCode ? request.accessCodeLetter : request.orderAddress) = value;
        } else {
            return QStringLiteral("unknown option '%1'").arg(argument);
        }
    }
    if (request.files.size() > 1) {
        return QStringLiteral("give at most one project file");
    }
    if (!request.files.isEmpty() && (request.accessCodeLetter || request.orderAddress)) {
        return QStringLiteral("a setting is stored without opening a project file");
    }
    return std::nullopt;
}

// Whether a window can be shown: a platform that needs a display server
// (the default one, X11, Wayland) needs its address in the environment.
bool DisplayAvailable() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platform.isEmpty()) {
        return x11 || wayland;
    }
    if (platform.startsWith("xcb")) {
        return x11;
    }
    if (platform.startsWith("wayland")) {
        return wayland;
    }
    return true; // offscreen, vnc, eglfs, ... bring their own
}

void SetIdentity() {
    QCoreApplication::setOrganizationName(QStringLiteral("Kelmark"));
    QCoreApplication::setApplicationName(QStringLiteral("Project Setup"));
    QCoreApplication::setApplicationVersion(ProgramVersion());
}

} // namespace

int main(int argc, char* argv[]) {
    SetIdentity();
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    Request request;
    if (const std::optional<QString> wrong = ParseArguments(arguments, request)) {
        return WrongUse(*wrong);
    }
    if (request.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (request.version) {
        std::printf("%s %s\n", qPrintable(kProgramTitle), kelmark::kProgramVersion);
        return 0;
    }
    if (request.accessCodeLetter || request.orderAddress) {
        QCoreApplication core(argc, argv);
        SetIdentity();
        return request.accessCodeLetter ? SetAccessCode(*request.accessCodeLetter)
                                        : SetOrderAddress(*request.orderAddress);
    }
    const QStringList& files = request.files;
    if (!DisplayAvailable()) {
        std::fputs("kelmark-setup: no display: set DISPLAY (X11) or WAYLAND_DISPLAY, or start it "
                   "from a desktop session\n",
                   stderr);
        return 1;
    }

    QApplication application(argc, argv);
    SetIdentity();
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("kelmark-setup"));
    QtUserDialogs dialogs;
    SystemClock clock;
    WizardWindow window(dialogs, clock);
    dialogs.SetParent(&window);
    window.show();
    if (!files.isEmpty()) {
        window.OpenProjectFile(files.front());
    }
    return application.exec();
}
