// Program entry: the wizard, or, with --set-access-code A|B|C, a new access
// code read from standard input without echo and stored as a hash.

#include "AccessCodes.h"
#include "Clock.h"
#include "Unitveska.h"
#include "UserDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

// Echo is switched off only when standard input is a terminal; piped input is read as it comes,
// with no terminal settings touched.
QString ReadSecretLine() {
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) != 0 && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        // Only ECHO is cleared, so the terminal's line editing still works while the code is
        // typed.
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also discards input typed before this point, so keys pressed early don't
        // become part of the code.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The user's Enter was not echoed, so the line is ended here for the next message.
        std::fputs("\n", stderr);
    }
    return line;
}

// Returns the process exit status: 2 for a bad letter, 1 for an empty code or a failed store, 0
// once stored.
int SetAccessCode(const QString& letter) {
    const std::optional<AccessCode> code = AccessCodes::FromLetter(letter);
    if (!code) {
        std::fputs("kelmark-setup: --set-access-code takes A, B or C\n", stderr);
        return 2;
    }
    std::fprintf(stderr, "New access code %s: ", qPrintable(letter));
    const QString newCode = ReadSecretLine();
    if (newCode.isEmpty()) {
        std::fputs("kelmark-setup: the access code was empty; nothing changed\n", stderr);
        return 1;
    }
    if (!AccessCodes::Store(*code, newCode)) {
        std::fputs("kelmark-setup: the settings could not be written\n", stderr);
        return 1;
    }
    std::fputs("Access code stored.\n", stderr);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setOrganizationName(QStringLiteral("Kelmark"));
    QCoreApplication::setApplicationName(QStringLiteral("Project Setup"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.00"));

    // This mode runs on QCoreApplication and returns before any window is built, so it needs no
    // display.
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--set-access-code")) {
        QCoreApplication core(argc, argv);
        return SetAccessCode(QString::fromLocal8Bit(argv[2]));
    }

    QApplication application(argc, argv);
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("kelmark-setup"));
    QtUserDialogs dialogs;
    SystemClock clock;
    TFormVESKA FormVESKA(dialogs, clock);
    // The window takes dialogs by reference in its constructor, so the parent can be set only
    // afterwards.
    dialogs.SetParent(&FormVESKA);
    FormVESKA.show();
    return application.exec();
}
