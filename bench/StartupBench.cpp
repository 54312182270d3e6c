// How long the wizard takes to start: from launching the program to its
// first painted window, on the offscreen platform, beside a bare main window
// with a six-tab notebook started the same way. The ratio of the two is
// what the wizard's own pages, layouts and dialogs add to a start.
//
// Each start is a new process (this program, run with --show-once), so the
// figures include what a user waits for: loading the libraries, the
// platform plugin and the fonts. The in-process pair below times building
// and painting the window alone, in a warm process.

#include "Clock.h"
#include "UserDialogs.h"
#include "WizardWindow.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Shows a window and lets it paint once.
void ShowAndPaint(QWidget& window) {
    window.show();
    QApplication::processEvents();
    window.repaint();
}

std::unique_ptr<QWidget> BareTabbedWindow() {
    auto window = std::make_unique<QMainWindow>();
    auto* tabs = new QTabWidget(window.get());
    for (int i = 1; i <= 6; ++i) {
        tabs->addTab(new QLabel(QStringLiteral("Page %1").arg(i)),
                     QStringLiteral("Page %1").arg(i));
    }
    window->setCentralWidget(tabs);
    return window;
}

// Starts this program to show one window once, and waits for it to end.
void StartProcess(benchmark::State& state, const char* window) {
    char self[] = "/proc/self/exe";
    char showOnce[] = "--show-once";
    std::string which = window;
    char* arguments[] = {self, showOnce, which.data(), nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, arguments, environ) != 0) {
            state.SkipWithError("could not start the program");
            return;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            return;
        }
    }
}

void StartBareTabbedWindow(benchmark::State& state) {
    StartProcess(state, "bare");
}

void StartWizard(benchmark::State& state) {
    StartProcess(state, "wizard");
}

void BuildBareTabbedWindow(benchmark::State& state) {
    for (auto _ : state) {
        const auto window = BareTabbedWindow();
        ShowAndPaint(*window);
    }
}

void BuildWizard(benchmark::State& state) {
    QtUserDialogs dialogs;
    SystemClock clock;
    for (auto _ : state) {
        WizardWindow window(dialogs, clock);
        ShowAndPaint(window);
    }
}

BENCHMARK(StartBareTabbedWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(StartWizard)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BuildBareTabbedWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildWizard)->Unit(benchmark::kMillisecond);

int ShowOnce(int argc, char** argv, const char* which) {
    QApplication application(argc, argv);
    QtUserDialogs dialogs;
    SystemClock clock;
    std::unique_ptr<QWidget> window;
    if (std::strcmp(which, "wizard") == 0) {
        window = std::make_unique<WizardWindow>(dialogs, clock);
    } else {
        window = BareTabbedWindow();
    }
    ShowAndPaint(*window);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_LOGGING_RULES", "qt.qpa.*=false", 0);
    if (argc == 3 && std::strcmp(argv[1], "--show-once") == 0) {
        return ShowOnce(argc, argv, argv[2]);
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
