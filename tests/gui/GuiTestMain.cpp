// Runs the window tests inside one QApplication, with settings and files kept
// in a temporary home so no test touches the real user's.

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QTemporaryDir home;
    if (!home.isValid()) {
        return 1;
    }
    setenv("XDG_CONFIG_HOME", QDir(home.path()).filePath("config").toLocal8Bit().constData(), 1);
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    QDir::setCurrent(home.path());

    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kelmark"));
    QCoreApplication::setApplicationName(QStringLiteral("Project Setup Tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
