// The window at the fonts, scales and themes people use: every text fits
// its control, no two controls overlap, and every text reads against what
// is painted behind it.

#include "Colours.h"
#include "Palettes.h"
#include "ProgramInfo.h"
#include "WizardFixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGroupBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

// Names a widget for the failure messages: its object name, else its text in quotes, else its
// class. A nameless group box thus shows up as its class name.
QString NameOf(const QWidget* widget) {
    QString name = widget->objectName();
    if (name.isEmpty()) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            name = QStringLiteral("\"%1\"").arg(button->text());
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            name = QStringLiteral("\"%1\"").arg(label->text());
        } else {
            name = QString::fromLatin1(widget->metaObject()->className());
        }
    }
    return name;
}

// The controls a person sees: what lies inside a combo box, a scroll area
// or the tab strip belongs to that control, not to the page. (A page itself
// lies in a scroll area that scrolls it on small screens.)
bool IsControl(const QWidget* widget, const QWidget* root) {
    // Controls on pages that are not current are not visible, so callers must show a page before
    // they check it. Dialogs owned by the window are windows themselves and are checked with the
    // dialog as `root`.
    if (!widget->isVisible() || widget->isWindow()) {
        return false;
    }
    // The walk starts at the parent, so a combo box is still a control while the line edit inside
    // it is not. It ends at `root` or at the page, before it can meet the scroll area around the
    // page, which would otherwise rule out each control on it.
    for (const QWidget* parent = widget->parentWidget();
         parent != nullptr && parent != root && !qobject_cast<const WizardPage*>(parent);
         parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(parent) ||
            qobject_cast<const QComboBox*>(parent) || qobject_cast<const QTabBar*>(parent)) {
            return false;
        }
    }
    // Plain containers are left out. The spin buttons and the navigation panel are recognised by
    // object name instead of by class.
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QTabBar*>(widget) || widget->objectName().startsWith("SpinButton") ||
           widget->objectName() == QLatin1String("PanelNavigation");
}

// Whether the text of each control fits the control; returns what does not.
QStringList TextsThatDoNotFit(const QList<QWidget*>& controls) {
    QStringList problems;
    // Adds a line with both sizes when either dimension is too small. A needed width of 0 leaves
    // the width unchecked.
    auto tooSmall = [&](const QWidget* widget, QSize needed) {
        if (widget->width() < needed.width() || widget->height() < needed.height()) {
            problems << QStringLiteral("%1 is %2x%3, its text needs %4x%5")
                            .arg(NameOf(widget))
                            .arg(widget->width())
                            .arg(widget->height())
                            .arg(needed.width())
                            .arg(needed.height());
        }
    };
    for (QWidget* widget : controls) {
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A wrapping label may be narrower than its text, so its width is taken as given and
            // only the height that the text needs at that width counts.
            if (label->wordWrap()) {
                const int needed = label->heightForWidth(label->width());
                tooSmall(label, {0, needed});
            } else {
                tooSmall(label, label->minimumSizeHint());
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // A button without text has nothing to cut off.
            if (!button->text().isEmpty()) {
                tooSmall(button, button->sizeHint());
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            tooSmall(group, group->minimumSizeHint());
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // The style is asked for the part of the combo box that shows text, without the arrow.
            // All rows are measured and not just the current one, because any of them can be
            // chosen: a row of 210 pixels in a field of 200 is a problem even while a shorter row
            // shows.
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.frame = true;
            const int room = combo->style()
                                 ->subControlRect(QStyle::CC_ComboBox, &option,
                                                  QStyle::SC_ComboBoxEditField, combo)
                                 .width();
            for (int i = 0; i < combo->count(); ++i) {
                const int needed = combo->fontMetrics().horizontalAdvance(combo->itemText(i));
                if (needed > room) {
                    problems << QStringLiteral("%1: row \"%2\" needs %3 of %4 pixels")
                                    .arg(NameOf(combo), combo->itemText(i))
                                    .arg(needed)
                                    .arg(room);
                }
            }
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect tab = tabs->tabRect(i);
                const int needed = tabs->fontMetrics().horizontalAdvance(tabs->tabText(i));
                // right() is the last pixel inside the rectangle, so in a bar 300 pixels wide a
                // tab may end at 299 and one ending at 300 is cut off.
                if (tab.width() < needed || tab.right() >= tabs->width()) {
                    problems << QStringLiteral("tab \"%1\" does not fit").arg(tabs->tabText(i));
                }
            }
        } else if (auto* panel = qobject_cast<QPlainTextEdit*>(widget);
                   panel && panel->isReadOnly()) {
            // A scroll bar whose maximum is above 0 means that some text lies out of view. Only
            // read-only panels are held to this, as the text in an editable memo is the user's and
            // may be of any length.
            if (panel->verticalScrollBar()->maximum() > 0 ||
                panel->horizontalScrollBar()->maximum() > 0) {
                problems << NameOf(panel) + QStringLiteral(" must scroll to show its text");
            }
        }
    }
    return problems;
}

// Controls that overlap a sibling or stick out of their parent.
QStringList OverlapsAndOverhangs(const QList<QWidget*>& controls) {
    QStringList problems;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QWidget* a = controls[i];
        // geometry() is in the parent's coordinates, so it is compared with the parent's own
        // rectangle, which starts at 0, 0.
        if (!a->parentWidget()->rect().contains(a->geometry())) {
            problems << NameOf(a) + QStringLiteral(" sticks out of ") + NameOf(a->parentWidget());
        }
        // Starting at i + 1 visits each pair once and never compares a control with itself.
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QWidget* b = controls[j];
            // Only siblings share a coordinate system, so only they can be compared. A label
            // inside a group box has another parent than the box and is not reported as
            // overlapping it. Controls that merely touch, such as pixels 0 to 9 and 10 to 19, do
            // not intersect.
            if (a->parentWidget() == b->parentWidget() && a->geometry().intersects(b->geometry())) {
                problems << NameOf(a) + QStringLiteral(" overlaps ") + NameOf(b);
            }
        }
    }
    return problems;
}

// Searches the whole tree under `root`, not just its direct children, and leaves the choice to
// IsControl.
QList<QWidget*> ControlsOf(QWidget* root) {
    QList<QWidget*> controls;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (IsControl(widget, root)) {
            controls << widget;
        }
    }
    return controls;
}

// The application font at one size for one test, back to what it was after.
class WithApplicationFont {
public:
    // Copies the current font before changing it and alters only the size, so family and style
    // stay as they were. The destructor puts the copy back even when a test ends early on a failed
    // ASSERT.
    explicit WithApplicationFont(qreal points) : saved_(QApplication::font()) {
        QFont font = saved_;
        font.setPointSizeF(points);
        QApplication::setFont(font);
    }
    ~WithApplicationFont() { QApplication::setFont(saved_); }

private:
    QFont saved_;
};

class WindowFitTest : public WizardTest, public ::testing::WithParamInterface<int> {
protected:
    // The font is set before the base set-up, so whatever that builds is laid out at the tested
    // size from the start. TearDown undoes the two in reverse, so the old font returns only after
    // the base has cleaned up.
    void SetUp() override {
        font_ = std::make_unique<WithApplicationFont>(GetParam());
        WizardTest::SetUp();
    }
    void TearDown() override {
        WizardTest::TearDown();
        font_.reset();
    }
    void ExpectTidy(QWidget* root, const QString& what) {
        // Lets pending layout and show events run first; without this the sizes measured could be
        // those from before the page or dialog appeared.
        QApplication::processEvents();
        const QList<QWidget*> controls = ControlsOf(root);
        // A search that found no controls would find no problems either and pass, so a minimum is
        // asked for.
        EXPECT_GT(controls.size(), 2) << what.toStdString();
        const QStringList problems = TextsThatDoNotFit(controls) + OverlapsAndOverhangs(controls);
        EXPECT_TRUE(problems.isEmpty()) << what.toStdString() << " at " << GetParam() << " pt:\n  "
                                        << problems.join(QStringLiteral("\n  ")).toStdString();
    }
    std::unique_ptr<WithApplicationFont> font_;
};

TEST_P(WindowFitTest, EveryPageShowsEveryTextWhole) {
    // The "$" of a hexadecimal start number and a long device row show too.
    Choose(Widget<QComboBox>(w, FormControl::CountingStyle), 0);
    w->InstallDeviceList(kelmark::DeviceList::C);
    // One page after another becomes current, since ExpectTidy sees only what is visible, and the
    // tab's text tells in a failure which page it was.
    for (int page = 0; page < Widget<Notebook>(w, FormControl::Pages)->count(); ++page) {
        Widget<Notebook>(w, FormControl::Pages)->setCurrentIndex(page);
        ExpectTidy(w, Widget<Notebook>(w, FormControl::Pages)->tabText(page));
    }
    // The window holds its content: nothing beyond its edges.
    const QRect client = w->centralWidget()->rect();
    for (QWidget* widget : {static_cast<QWidget*>(Widget<Notebook>(w, FormControl::Pages)),
                            Control<QWidget>(w, "PanelNavigation")}) {
        EXPECT_TRUE(client.contains(widget->geometry())) << NameOf(widget).toStdString();
    }
}

TEST_P(WindowFitTest, PasswordDialogAndAboutBoxShowEveryTextWhole) {
    Control<QAction>(w, "MenuItemSettings")->trigger();
    ExpectTidy(Widget<PasswordDialog>(w, FormControl::AccessCodeDialog),
               QStringLiteral("password dialog"));
    // Hidden again so that it is out of the way before the next box is shown.
    Widget<PasswordDialog>(w, FormControl::AccessCodeDialog)->hide();

    const auto about = CreateMessageBox(w, QMessageBox::Information, AboutText(), QMessageBox::Ok,
                                        QMessageBox::Ok);
    // show() returns at once, where exec() would wait for a button and hold up the test.
    about->show();
    ExpectTidy(about.get(), QStringLiteral("About box"));
    // Three lines, each with its own spaces.
    const auto* text = about->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    // This is the name Qt itself gives the text label of a message box. The checks below need the
    // label, so the test stops here if it is not found.
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text().split(u'\n').size(), 3);
    // The leading spaces are part of the layout of the text, so text trimmed on the way to the
    // label fails here.
    EXPECT_TRUE(text->text().startsWith(QStringLiteral("      Kelmark")));
}

// Runs both tests at seven sizes in points, with names that end in "8pt" to "16pt".
INSTANTIATE_TEST_SUITE_P(FontSizes, WindowFitTest, ::testing::Values(8, 9, 10, 11, 12, 14, 16),
                         [](const auto& info) { return std::to_string(info.param) + "pt"; });

// What a control's text is painted on: its own background where it fills
// one, else that of the nearest parent that paints.
QColor BackgroundBehind(const QWidget* widget) {
    // Climbs from the widget towards its window and stops at the first one that paints. A window
    // always ends the climb, so the empty colour is returned only for a null widget.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const bool input = qobject_cast<const QLineEdit*>(w) != nullptr ||
                           qobject_cast<const QPlainTextEdit*>(w) != nullptr;
        const auto* panel = qobject_cast<const QAbstractScrollArea*>(w);
        // A memo whose viewport does not fill itself lets its parent show through, so the climb
        // goes on from there. A line edit has no viewport and counts as painting its own Base
        // colour.
        if (input && (panel == nullptr || panel->viewport()->autoFillBackground())) {
            return w->palette().color(QPalette::Base);
        }
        if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QComboBox*>(w)) {
            return w->palette().color(QPalette::Button);
        }
        if (w->autoFillBackground() || w->isWindow()) {
            return w->palette().color(w->backgroundRole());
        }
    }
    return {};
}

// The roles here must stay in step with BackgroundBehind: Text goes with Base, ButtonText with
// Button, and the widget's foreground role with a background role. Changing one side alone would
// measure a pair of colours that never meet on screen.
QColor TextColourOf(const QWidget* widget) {
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)) {
        return widget->palette().color(QPalette::Text);
    }
    if (qobject_cast<const QPushButton*>(widget) || qobject_cast<const QComboBox*>(widget)) {
        return widget->palette().color(QPalette::ButtonText);
    }
    return widget->palette().color(widget->foregroundRole());
}

// Runs the window in a dark palette. The style is changed to Fusion because it draws from the
// application palette, which a native style may not follow.
class DarkThemeTest : public WizardTest {
protected:
    void SetUp() override {
        // Kept by name and not by pointer, because setStyle deletes the style it replaces.
        // TearDown creates it anew from that name.
        savedStyle_ = QApplication::style()->name();
        savedPalette_ = QApplication::palette();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(DarkPalette());
        WizardTest::SetUp();
    }
    void TearDown() override {
        WizardTest::TearDown();
        QApplication::setStyle(QStyleFactory::create(savedStyle_));
        QApplication::setPalette(savedPalette_);
    }
    QString savedStyle_;
    QPalette savedPalette_;
};

TEST_F(DarkThemeTest, EveryEnabledTextReadsAgainstItsBackground) {
    FillAddressPage();
    for (int page = 0; page < Widget<Notebook>(w, FormControl::Pages)->count(); ++page) {
        Widget<Notebook>(w, FormControl::Pages)->setCurrentIndex(page);
        QApplication::processEvents();
        for (QWidget* widget : ControlsOf(w)) {
            // Disabled controls are greyed on purpose and are not held to the ratio.
            if (!widget->isEnabled()) {
                continue;
            }
            const double contrast = ContrastRatio(TextColourOf(widget), BackgroundBehind(widget));
            // 4.5 to 1 is the usual minimum for text of normal size. Pages are counted from 1 in
            // the message.
            EXPECT_GE(contrast, 4.5) << NameOf(widget).toStdString() << " on page " << page + 1;
        }
    }
    // The save instructions keep a tint of their own.
    EXPECT_NE(Control<TextPanel>(w, "MemoSave")->palette().color(QPalette::Base),
              w->palette().color(QPalette::Base));
}

class IconTest : public WizardTest {};

TEST_F(IconTest, WindowAndDialogsCarryTheProgramsIconInEverySize) {
    const QIcon icon = w->windowIcon();
    QList<QSize> sizes = icon.availableSizes();
    // The order of availableSizes() is not relied on, so the list is sorted before it is compared.
    // The icons are square, which makes the width enough to sort by.
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes, QList<QSize>({{16, 16}, {24, 24}, {32, 32}, {48, 48}}));
    // Drawn for 16 pixels, not scaled down from a larger picture.
    const QImage small = icon.pixmap(QSize(16, 16)).toImage();
    EXPECT_EQ(small.size(), QSize(16, 16));
    // One pixel with an exact colour: a picture scaled down from a larger one would most likely
    // blend it with its neighbours.
    EXPECT_EQ(small.pixelColor(5, 7), QColor(0x1f, 0x4a, 0x73)); // the stem of the K
    // Equal cache keys mean that the dialogs share the window's icon and do not just have a
    // similar one.
    EXPECT_EQ(Widget<PasswordDialog>(w, FormControl::AccessCodeDialog)->windowIcon().cacheKey(),
              icon.cacheKey());
    const auto box = CreateMessageBox(w, QMessageBox::Information, QStringLiteral("x"),
                                      QMessageBox::Ok, QMessageBox::Ok);
    EXPECT_EQ(box->windowIcon().cacheKey(), icon.cacheKey());
}

class ThemeChangeTest : public WizardTest {};

// A desktop that turns dark while the program runs recolours the panels.
TEST_F(ThemeChangeTest, PanelsFollowAThemeChangedWhileRunning) {
    // Here the window already exists when style and palette change, unlike in DarkThemeTest. The
    // checks are all EXPECTs, so a failure still reaches the lines at the end that put both back
    // for the tests that follow.
    const QString savedStyle = QApplication::style()->name();
    const QPalette savedPalette = QApplication::palette();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(DarkPalette());
    // Gives the window the chance to handle the change before its colours are read.
    QApplication::processEvents();
    for (const TextPanel* panel :
         {Control<TextPanel>(w, "MemoDeviceSelect"), Control<TextPanel>(w, "MemoSave")}) {
        const QPalette colours = panel->palette();
        EXPECT_GE(ContrastRatio(colours.color(QPalette::Text), colours.color(QPalette::Base)), 4.5)
            << NameOf(panel).toStdString();
        // Contrast alone would also pass for a panel that had stayed light with dark text, so the
        // background must be dark as well.
        EXPECT_LT(colours.color(QPalette::Base).lightnessF(), 0.5) << NameOf(panel).toStdString();
    }
    QApplication::setStyle(QStyleFactory::create(savedStyle));
    QApplication::setPalette(savedPalette);
}

TEST(ContrastRatioTest, MatchesTheGuidelinesFigures) {
    // The two ends of the scale: black on white gives (1 + 0.05) / (0 + 0.05) = 21, and a colour
    // on itself gives 1.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    // #767676 on white is the classic 4.54:1 grey.
    EXPECT_NEAR(ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
}

// Enter alone must never destroy a file: the question's default is No.
TEST(QtUserDialogsTest, EnterAnswersTheOverwriteQuestionWithNo) {
    QtUserDialogs dialogs;
    QTimer pressEnter;
    // AskYesNo does not return until its box is answered, so the key press comes from a timer that
    // runs while the box is open. It stops once it has found the box, so Return is pressed just
    // once.
    QObject::connect(&pressEnter, &QTimer::timeout, [&pressEnter] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            pressEnter.stop();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    pressEnter.start(10);
    // No button is picked before Return, so the result is that of the default button, and false
    // means No.
    EXPECT_FALSE(dialogs.AskYesNo(
        QStringLiteral("The file x.0 already exists.  Do you want to overwrite?")));
}

} // namespace
