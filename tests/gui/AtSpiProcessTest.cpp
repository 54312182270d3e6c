// The real program under a virtual X server with the accessibility bus: a
// device chosen with the keyboard is read back as a screen reader reads it.
// Skipped where the X server, the bus or the Python bindings are missing.

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Missing() {
    for (const char* tool : {"xvfb-run", "Xvfb", "dbus-launch", "xdotool"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
        }
    }
    if (!QFileInfo::exists(QStringLiteral("/usr/libexec/at-spi-bus-launcher"))) {
        return QStringLiteral("the accessibility bus (at-spi2-core) is not installed");
    }
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {"-c", "import pyatspi"});
    if (!python.waitForFinished(20000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        return QStringLiteral("/usr/bin/python3 cannot import pyatspi (python3-pyatspi)");
    }
    return {};
}

// Runs the program (with file, or "-" for a fresh window) and script in a
// session of their own; the script's output, or why the test is skipped.
struct Session {
    QString output;
    QString skipped;
};

// A plain session, or a desktop: a window manager (the window system then
// moves the focus between the program's windows) and the screen reader
// Orca, listening to every key and asking the program about every event.
enum class Desktop { Plain, WithScreenReader };

Session RunSession(const char* file, const char* script, const QStringList& scriptArguments = {},
                   Desktop desktop = Desktop::Plain) {
    Session result;
    if (const QString missing = Missing(); !missing.isEmpty()) {
        result.skipped = missing;
        return result;
    }
    QTemporaryDir home;
    EXPECT_TRUE(home.isValid());
    QProcess session;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_RUNTIME_DIR", home.path());
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    environment.remove("QT_QPA_PLATFORM");
    if (desktop == Desktop::WithScreenReader) {
        for (const char* tool : {"openbox", "orca"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
                result.skipped = QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
                return result;
            }
        }
        environment.insert("KELMARK_WINDOW_MANAGER",
                           QStandardPaths::findExecutable(QStringLiteral("openbox")));
        environment.insert("KELMARK_SCREEN_READER",
                           QStandardPaths::findExecutable(QStringLiteral("orca")));
    }
    session.setProcessEnvironment(environment);
    session.setProcessChannelMode(QProcess::MergedChannels);
    session.start(QStringLiteral("xvfb-run"),
                  QStringList{"-a", "-s", "-screen 0 1280x1000x24", "dbus-launch",
                              "--exit-with-session", KELMARK_ATSPI_DIR "/session.sh", KELMARK_SETUP,
                              file, script} +
                      scriptArguments);
    EXPECT_TRUE(session.waitForStarted(10000));
    if (!session.waitForFinished(90000)) {
        session.kill();
        session.waitForFinished(5000);
        ADD_FAILURE() << "the session did not end: " << session.readAll().toStdString();
        return result;
    }
    result.output = QString::fromLocal8Bit(session.readAll());
    if (result.output.contains("xvfb-run: error") ||
        result.output.contains("Failed to connect to")) {
        result.skipped = QStringLiteral("no X server or session bus here: ") + result.output;
    }
    return result;
}

TEST(AtSpiProcessTest, ChosenDeviceIsReadThroughTheAccessibilityBus) {
    const Session session =
        RunSession(KELMARK_TEST_DATA "/directory_16k.0", KELMARK_ATSPI_DIR "/choose_device.py");
    if (!session.skipped.isEmpty()) {
        GTEST_SKIP() << session.skipped.toStdString();
    }
    const QString& output = session.output;
    EXPECT_TRUE(output.contains("OPENED=16K-bits Kelmark (KM-16A/KM-16B)\n"))
        << output.toStdString();
    EXPECT_TRUE(output.contains("CHOSEN=64K-bits Kelmark (KM-64A/KM-64B)\n"))
        << output.toStdString();
}

// A reader hears the focus of a field before any caret event of it (or it
// names nothing on the first Tab into an empty field).
TEST(AtSpiProcessTest, TheFocusOfAnEmptyFieldIsToldFirst) {
    const Session session = RunSession("-", KELMARK_ATSPI_DIR "/focus_events.py");
    if (!session.skipped.isEmpty()) {
        GTEST_SKIP() << session.skipped.toStdString();
    }
    EXPECT_TRUE(session.output.contains(
        QRegularExpression("FIRST=(focus:|object:state-changed:focused) Contact\n")))
        << session.output.toStdString();
}

// Back on the first page, the captions kept from a reader (their fields
// say the same) are not told to show again: a reader that keeps what it is
// told read "* Mail Stop:" and the note on the asterisks as loose text.
TEST(AtSpiProcessTest, CaptionsAreNotToldToShowOnReturningToAPage) {
    const Session session =
        RunSession(KELMARK_TEST_DATA "/directory_16k.0", KELMARK_ATSPI_DIR "/page_return.py");
    if (!session.skipped.isEmpty()) {
        GTEST_SKIP() << session.skipped.toStdString();
    }
    ASSERT_TRUE(session.output.contains("DONE\n")) << session.output.toStdString();
    EXPECT_FALSE(session.output.contains("SHOWN=")) << session.output.toStdString();
}

// In an open drop-down list the focus is on the row under the cursor.
TEST(AtSpiProcessTest, TheFocusFollowsTheCursorInAnOpenList) {
    const Session session =
        RunSession(KELMARK_TEST_DATA "/directory_16k.0", KELMARK_ATSPI_DIR "/focus_events.py");
    if (!session.skipped.isEmpty()) {
        GTEST_SKIP() << session.skipped.toStdString();
    }
    // The list opens on the chosen row; Down moves to the next.
    EXPECT_TRUE(session.output.contains("OPENROW=64K-bits Kelmark (KM-64A/KM-64B)\n"))
        << session.output.toStdString();
    EXPECT_TRUE(session.output.contains("CURSOR=64K-bits Kelmark (KM-64A/KM-64B)\n"))
        << session.output.toStdString();
}

// After File, Open Project through the real file dialog the window is the
// active one on the bus, with the keyboard on the first field, every time,
// while the processor is busy and a screen reader listens: one that finds
// no active window falls silent although the keys still reach the fields.
TEST(AtSpiProcessTest, TheWindowIsActiveAgainAfterEachFileDialog) {
    const Session session =
        RunSession("-", KELMARK_ATSPI_DIR "/file_dialog.py", {KELMARK_TEST_DATA "/directory_16k.0"},
                   Desktop::WithScreenReader);
    if (!session.skipped.isEmpty()) {
        GTEST_SKIP() << session.skipped.toStdString();
    }
    EXPECT_TRUE(session.output.contains("ACTIVE=5/5\n")) << session.output.toStdString();
}

// A reader asks a filled field for the word or sentence at the caret at the
// end of its text: every piece is answered (the last word and sentence, no
// character) and the program goes on answering; the text is one attribute
// run, so a reader that joins the runs reads it whole.
TEST(AtSpiProcessTest, EveryPieceAtTheEndOfAFieldIsAnswered) {
    const Session session =
        RunSession(KELMARK_TEST_DATA "/directory_16k.0", KELMARK_ATSPI_DIR "/text_at_end.py");
    if (!session.skipped.isEmpty()) {
        GTEST_SKIP() << session.skipped.toStdString();
    }
    const QString& output = session.output;
    EXPECT_FALSE(output.contains("NO-ANSWER")) << output.toStdString();
    for (const char* answer :
         {"TEXT=Acme Devices|12\n", "AT CHAR=|12|12\n", "AT WORD_START=Devices|5|12\n",
          "AT WORD_END=Devices|5|12\n", "AT SENTENCE_START=Acme Devices|0|12\n",
          "AT SENTENCE_END=Acme Devices|0|12\n", "AT LINE_START=Acme Devices|0|12\n",
          "BEFORE CHAR=s|11|12\n", "BEFORE WORD_START=Acme |0|5\n",
          "BEFORE SENTENCE_START=|-1|-1\n", "AFTER WORD_START=|-1|-1\n", "RUN=0|12\n"}) {
        EXPECT_TRUE(output.contains(QLatin1String(answer))) << answer << output.toStdString();
    }
}

} // namespace
