// Any bytes opened through the real window's Open command, offscreen: the
// restore of every page (page codes, serial fields, texts, the limits of a
// full file) runs as it does for a user. After each input, opening a known
// good file must restore it exactly, whatever the input left behind.

#include "Clock.h"
#include "FuzzChecks.h"
#include "ProjectFile.h"
#include "UserDialogs.h"
#include "WizardWindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace kelmark;

namespace {

// Every open dialog answers with the next path; every message is dropped.
class AnsweringDialogs : public UserDialogs {
public:
    void ShowMessage(const QString&) override {}
    void ShowInformation(const QString&) override {}
    void ShowError(const QString&) override {}
    bool AskYesNo(const QString&) override { return false; }
    SaveChangesAnswer AskSaveChanges(const QString&) override { return SaveChangesAnswer::Discard; }
    std::optional<QString> AskOpenFileName(const FileDialogRequest&) override { return next; }
    std::optional<QString> AskSaveFileName(const FileDialogRequest&) override {
        return std::nullopt;
    }
    bool AskPrint(QPrinter&) override { return false; }
    QString next;
};

class FixedClock : public Clock {
public:
    StampTime Now() const override { return {2026, 12, 15, 9, 0, 0}; }
};

struct Harness {
    QTemporaryDir folder;
    AnsweringDialogs dialogs;
    FixedClock clock;
    WizardWindow* window = nullptr;
    QString inputPath, goodPath;
    WizardEntries good;
};
Harness* harness = nullptr;

void Open(const QString& path) {
    harness->dialogs.next = path;
    // Errors end in the (silent) error box.
    harness->window->findChild<QAction*>(QStringLiteral("MenuItemFileOpen"))->trigger();
}

void Write(const QString& path, const char* data, std::size_t size) {
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Require(file.write(data, static_cast<qint64>(size)) == static_cast<qint64>(size));
}

} // namespace

// Fontconfig keeps what it loads for a new character (the first of a script
// in a text) where the leak checker cannot see it: memory errors are
// findings here, the font caches of the platform are not.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_LOGGING_RULES", "qt.qpa.*=false", 1);
    static int argc = 1;
    static char name[] = "FuzzOpenWindow";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    harness = new Harness;
    Require(harness->folder.isValid());
    // The window lives as long as the process; its folder goes when the run ends.
    std::atexit([] { harness->folder.remove(); });
    harness->window = new WizardWindow(harness->dialogs, harness->clock);
    harness->inputPath = harness->folder.filePath(QStringLiteral("input.0"));
    harness->goodPath = harness->folder.filePath(QStringLiteral("good.0"));
    WizardEntries order = fuzz_checks::GoodOrder();
    const ByteString file = BuildProjectFile(order, harness->clock.Now());
    Write(harness->goodPath, file.data(), file.size());
    Open(harness->goodPath);
    harness->good = harness->window->Entries();
    Require(harness->good.companyName == "Acme Devices" && harness->good.charText2 == "World");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Write(harness->inputPath, reinterpret_cast<const char*>(data), size);
    Open(harness->inputPath);
    Open(harness->goodPath);
    Require(harness->window->Entries() == harness->good);
    return 0;
}
