// The real program under a virtual X server with the accessibility bus: a
// device chosen with the keyboard is read back as a screen reader reads it.
// Skipped where the X server, the bus or the Python bindings are missing.

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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

TEST(AtSpiProcessTest, ChosenDeviceIsReadThroughTheAccessibilityBus) {
    if (const QString missing = Missing(); !missing.isEmpty()) {
        GTEST_SKIP() << missing.toStdString();
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess session;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_RUNTIME_DIR", home.path());
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    environment.remove("QT_QPA_PLATFORM");
    session.setProcessEnvironment(environment);
    session.setProcessChannelMode(QProcess::MergedChannels);
    session.start(QStringLiteral("xvfb-run"),
                  {"-a", "-s", "-screen 0 1280x1000x24", "dbus-launch", "--exit-with-session",
                   KELMARK_ATSPI_DIR "/session.sh", KELMARK_SETUP,
                   KELMARK_TEST_DATA "/directory_16k.0", KELMARK_ATSPI_DIR "/choose_device.py"});
    ASSERT_TRUE(session.waitForStarted(10000));
    if (!session.waitForFinished(90000)) {
        session.kill();
        session.waitForFinished(5000);
        FAIL() << "the session did not end: " << session.readAll().toStdString();
    }
    const QString output = QString::fromLocal8Bit(session.readAll());
    if (output.contains("xvfb-run: error") || output.contains("Failed to connect to")) {
        GTEST_SKIP() << "no X server or session bus here: " << output.toStdString();
    }
    EXPECT_TRUE(output.contains("OPENED=16K-bits Kelmark (KM-16A/KM-16B)\n")) << output.toStdString();
    EXPECT_TRUE(output.contains("CHOSEN=64K-bits Kelmark (KM-64A/KM-64B)\n")) << output.toStdString();
}

} // namespace
