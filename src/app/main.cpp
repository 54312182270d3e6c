// Program entry. The command line is read before any window system is
// touched, so --help, --version and the administrator's --set-access-code
// work without a display:
//   kelmark-setup [FILE]              the wizard, with FILE opened at start
//   kelmark-setup --set-access-code A|B|C
//   kelmark-setup --help | --version

#include "AccessCodes.h"
#include "Clock.h"
#include "ProgramInfo.h"
#include "WizardWindow.h"
#include "dialogs/UserDialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <termios.h>
#include <unistd.h>

namespace {

const char kUsage[] =
    "Usage: kelmark-setup [FILE]\n"
    "       kelmark-setup --set-access-code A|B|C\n"
    "\n"
    "Describe an order for Kelmark memory devices and save it as a project file.\n"
    "With FILE, the wizard opens that project file at start.\n"
    "\n"
    "Options:\n"
    "  --set-access-code LETTER  store a new access code A, B or C (asked twice,\n"
    "                            without echo) in the user's settings\n"
    "  -h, --help                show this help and exit\n"
    "  -v, --version             show the version and exit\n";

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
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (terminal) {
        RestoreTerminal();
        std::fputs("\n", stderr);
    }
    return line;
}

int SetAccessCode(const QString& letter) {
    const std::optional<AccessCode> code = AccessCodes::FromLetter(letter);
    if (!code) {
        std::fputs("kelmark-setup: --set-access-code takes A, B or C\n", stderr);
        return 2;
    }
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
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption setAccessCode(QStringLiteral("set-access-code"), QString(),
                                           QStringLiteral("letter"));
    parser.addOptions({help, version, setAccessCode});
    parser.addPositionalArgument(QStringLiteral("file"), QString());
    const bool parsed = parser.parse(arguments);
    if (parsed && parser.isSet(help)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (parsed && parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(kProgramTitle), kelmark::kProgramVersion);
        return 0;
    }
    const QStringList files = parser.positionalArguments();
    if (!parsed || files.size() > 1 || (parser.isSet(setAccessCode) && !files.isEmpty())) {
        const QString error =
            !parsed ? parser.errorText() : QStringLiteral("give at most one project file");
        std::fprintf(stderr, "kelmark-setup: %s\n%s", qPrintable(error), kUsage);
        return 2;
    }
    if (parser.isSet(setAccessCode)) {
        QCoreApplication core(argc, argv);
        SetIdentity();
        return SetAccessCode(parser.value(setAccessCode));
    }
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
