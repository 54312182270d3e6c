// What one typed key costs in the wizard's fields, beside a bare QLineEdit
// on the first page of a plain six-tab window in the same process. Keys go
// through QTest as a person's do (key press and release events, the key
// filters, the change handlers), with accessibility switched on as a screen
// reader or a desktop's accessibility bus switches it on. Each pass types a
// line and empties the field again with the program's own clear.

#include "Clock.h"
#include "RadioGroup.h"
#include "UserDialogs.h"
#include "WizardWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const QString kLetters = QStringLiteral("Acme Devices Ltd 42");
const QString kHexDigits = QStringLiteral("0123456789ABCDEF0123");

class Clock0 : public Clock {
public:
    kelmark::StampTime Now() const override { return {}; }
};

template <typename T> T* Control(QWidget& window, const char* name) {
    T* control = window.findChild<T*>(QLatin1String(name));
    if (control == nullptr) {
        std::abort();
    }
    return control;
}

struct Wizard {
    QtUserDialogs dialogs;
    Clock0 clock;
    WizardWindow window{dialogs, clock};
    Wizard() {
        window.show();
        QApplication::processEvents();
    }
    // Page 5 with both text sections open, as the given text type.
    void OpenTexts(int type) {
        // The largest size: room for both texts.
        Control<RadioGroup>(window, "FileSize1024RadioGroup")->SetItemIndex(3);
        Control<QTabWidget>(window, "TabBook")->setCurrentIndex(4);
        Control<RadioGroup>(window, "RadioGroupTxtChoices")->SetItemIndex(3);
        auto* combo = Control<QComboBox>(window, "ComboBoxTextType");
        combo->setCurrentIndex(type);
        emit combo->activated(type);
        QApplication::processEvents();
    }
};

struct BareWindow {
    QMainWindow window;
    QLineEdit* edit = new QLineEdit;
    QPlainTextEdit* memo = new QPlainTextEdit;
    BareWindow() {
        auto* tabs = new QTabWidget(&window);
        auto* first = new QWidget;
        auto* column = new QVBoxLayout(first);
        column->addWidget(edit);
        column->addWidget(memo);
        tabs->addTab(first, QStringLiteral("Page 1"));
        for (int i = 2; i <= 6; ++i) {
            tabs->addTab(new QWidget, QStringLiteral("Page %1").arg(i));
        }
        window.setCentralWidget(tabs);
        window.show();
        QApplication::processEvents();
    }
};

QString TextOf(const QLineEdit* edit) {
    return edit->text();
}
QString TextOf(const QPlainTextEdit* memo) {
    return memo->toPlainText();
}

template <typename Field>
void TypeInto(benchmark::State& state, Field* field, const QString& text) {
    for (auto _ : state) {
        // Each key as a person types it: the key, then whatever it makes
        // the program do before the next one (layout, painting, the
        // accessibility events).
        for (QChar c : text) {
            QTest::keyClick(field, c.toLatin1());
            QApplication::processEvents();
        }
        if (TextOf(field).size() != text.size()) {
            state.SkipWithError(
                ("the field did not take the keys: " + TextOf(field).toStdString()).c_str());
            return;
        }
        state.PauseTiming();
        field->clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * text.size());
}

void BareLineEdit(benchmark::State& state) {
    BareWindow bare;
    TypeInto(state, bare.edit, kLetters);
}

void BarePlainTextEdit(benchmark::State& state) {
    BareWindow bare;
    TypeInto(state, bare.memo, kHexDigits);
}

void CompanyName(benchmark::State& state) {
    Wizard wizard;
    TypeInto(state, Control<QLineEdit>(wizard.window, "EditCompanyName"), kLetters);
}

void Text1AsCharacters(benchmark::State& state) {
    Wizard wizard;
    wizard.OpenTexts(0);
    TypeInto(state, Control<QLineEdit>(wizard.window, "EditCText1"), kLetters);
}

void Text1AsHexadecimal(benchmark::State& state) {
    Wizard wizard;
    wizard.OpenTexts(1);
    TypeInto(state, Control<QPlainTextEdit>(wizard.window, "MemoHText1"), kHexDigits);
}

BENCHMARK(BareLineEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(CompanyName)->Unit(benchmark::kMicrosecond);
BENCHMARK(Text1AsCharacters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BarePlainTextEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(Text1AsHexadecimal)->Unit(benchmark::kMicrosecond);

} // namespace

// Types text into field passes times, key by key as TypeInto does; for
// counting instructions: valgrind --tool=callgrind
// --toggle-collect='*TypePasses*' keystroke_bench --passes SCENARIO.
[[gnu::noinline]] void TypePasses(QWidget* field, const QString& text, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        for (QChar c : text) {
            QTest::keyClick(field, c.toLatin1());
            QApplication::processEvents();
        }
        if (auto* edit = qobject_cast<QLineEdit*>(field)) {
            edit->clear();
        } else {
            static_cast<QPlainTextEdit*>(field)->clear();
        }
        QApplication::processEvents();
    }
}

int Passes(const char* scenario) {
    std::unique_ptr<Wizard> wizard;
    std::unique_ptr<BareWindow> bare;
    QWidget* field = nullptr;
    QString text = kLetters;
    const std::string which = scenario;
    if (which == "BareLineEdit" || which == "BarePlainTextEdit") {
        bare = std::make_unique<BareWindow>();
        field = which == "BareLineEdit" ? static_cast<QWidget*>(bare->edit) : bare->memo;
    } else {
        wizard = std::make_unique<Wizard>();
        if (which == "CompanyName") {
            field = Control<QLineEdit>(wizard->window, "EditCompanyName");
        } else if (which == "Text1AsCharacters") {
            wizard->OpenTexts(0);
            field = Control<QLineEdit>(wizard->window, "EditCText1");
        } else {
            wizard->OpenTexts(1);
            field = Control<QPlainTextEdit>(wizard->window, "MemoHText1");
        }
    }
    if (which.find("PlainText") != std::string::npos || which == "Text1AsHexadecimal") {
        text = kHexDigits;
    }
    field->setFocus();
    TypePasses(field, text, 1); // warm
    TypePasses(field, text, 20);
    return 0;
}

// --serve bare|wizard [page]: shows that window with the field focused and
// runs until closed, so that keys can come from outside (xdotool) through
// the window system and its accessibility bus, and the process's CPU time be
// read from outside.
int Serve(const char* which, int textType) {
    std::unique_ptr<Wizard> wizard;
    std::unique_ptr<BareWindow> bare;
    QWidget* field = nullptr;
    if (std::strcmp(which, "wizard") == 0) {
        wizard = std::make_unique<Wizard>();
        if (textType < 0) {
            field = Control<QLineEdit>(wizard->window, "EditCompanyName");
        } else {
            wizard->OpenTexts(textType);
            field = textType == 0
                        ? static_cast<QWidget*>(Control<QLineEdit>(wizard->window, "EditCText1"))
                        : Control<QPlainTextEdit>(wizard->window, "MemoHText1");
        }
    } else {
        bare = std::make_unique<BareWindow>();
        field = textType == 1 ? static_cast<QWidget*>(bare->memo) : bare->edit;
    }
    field->window()->activateWindow();
    field->setFocus();
    return QApplication::exec();
}

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_LOGGING_RULES", "qt.qpa.*=false", 0);
    QApplication application(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--passes") == 0) {
        QAccessible::setActive(true);
        return Passes(argv[2]);
    }
    if (argc >= 3 && std::strcmp(argv[1], "--serve") == 0) {
        return Serve(argv[2], argc >= 4 ? std::atoi(argv[3]) : -1);
    }
    QAccessible::setActive(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
