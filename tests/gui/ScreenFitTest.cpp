// The window never outgrows its screen: with a large font or scale on a
// small screen the pages scroll inside it, Back and Next stay in view, and
// every control can be reached. At the usual font it shows its pages whole.
// Run on the tests' own screen and, by CTest, on one 1280 x 1000 pixels at
// scale 1.5 (KELMARK_TEST_SCREEN says which, so the check sees it got it).

#include "PageScroller.h"
#include "WizardFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <cmath>
#include <cstdlib>

namespace {

QRect GlobalRect(const QWidget* widget) {
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

class ScreenFitTest : public WizardTest {
protected:
    void SetUp() override {
        saved_ = QApplication::font();
        WizardTest::SetUp();
    }
    void TearDown() override {
        WizardTest::TearDown();
        QApplication::setFont(saved_);
    }
    void UseFont(qreal points) {
        QFont font = saved_;
        font.setPointSizeF(points);
        QApplication::setFont(font);
        Recreate();
        QApplication::processEvents();
    }
    // The screen the test was meant to run on, if it was given one.
    void ExpectTheGivenScreen() {
        const char* given = std::getenv("KELMARK_TEST_SCREEN");
        if (given == nullptr) {
            return;
        }
        int width = 0, height = 0;
        double scale = 0;
        ASSERT_EQ(std::sscanf(given, "%dx%d@%lf", &width, &height, &scale), 3) << given;
        const QScreen* screen = w->screen();
        EXPECT_DOUBLE_EQ(screen->devicePixelRatio(), scale);
        EXPECT_NEAR(screen->geometry().width() * scale, width, 1);
        EXPECT_NEAR(screen->geometry().height() * scale, height, 1);
    }
    QFont saved_;
};

TEST_F(ScreenFitTest, AtSixteenPointsTheWindowAndBackAndNextLieInsideTheScreen) {
    UseFont(16);
    ExpectTheGivenScreen();
    const QRect screen = w->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(w->frameGeometry()))
        << "window " << w->frameGeometry().width() << "x" << w->frameGeometry().height() << "+"
        << w->frameGeometry().x() << "+" << w->frameGeometry().y() << ", screen " << screen.width()
        << "x" << screen.height();
    for (const char* name : {"SpeedButtonBack", "SpeedButtonNext"}) {
        auto* button = Control<QPushButton>(w, name);
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_TRUE(screen.contains(GlobalRect(button))) << name;
        EXPECT_TRUE(GlobalRect(w).contains(GlobalRect(button))) << name;
        // Nothing covers or cuts the button.
        EXPECT_EQ(button->visibleRegion(), QRegion(button->rect())) << name;
    }
    // The window may be made smaller by hand; its pages then scroll.
    EXPECT_LT(w->minimumSizeHint().height(), w->sizeHint().height());
    EXPECT_LT(w->minimumSizeHint().width(), w->sizeHint().width());
}

// Whatever does not fit is one scroll away: each control with the focus is
// shown inside its page's view.
TEST_F(ScreenFitTest, AtSixteenPointsEveryControlScrollsIntoViewWhenFocused) {
    UseFont(16);
    FillAddressPage();
    auto* book = Widget<Notebook>(w, FormControl::Pages);
    for (int page = 0; page < book->count(); ++page) {
        book->setCurrentIndex(page);
        auto* scroller = qobject_cast<PageScroller*>(book->currentWidget());
        ASSERT_NE(scroller, nullptr);
        QApplication::processEvents();
        const QRect view = GlobalRect(scroller->viewport());
        ASSERT_TRUE(GlobalRect(w).contains(view)) << "page " << page + 1;
        int focused = 0;
        for (QWidget* control : scroller->widget()->findChildren<QWidget*>()) {
            if (!control->isVisible() || !control->isEnabled() ||
                !(control->focusPolicy() & Qt::TabFocus) || control->focusProxy() != nullptr) {
                continue;
            }
            control->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ++focused;
            const QRect shown = GlobalRect(control);
            if (shown.width() <= view.width() && shown.height() <= view.height()) {
                EXPECT_TRUE(view.contains(shown)) << control->objectName().toStdString();
            } else {
                EXPECT_TRUE(view.intersects(shown)) << control->objectName().toStdString();
            }
        }
        EXPECT_GT(focused, 0) << "page " << page + 1;
    }
}

// At the usual font the window is as large as its content, with no scroll
// bar on any page, wherever the screen has room for it.
TEST_F(ScreenFitTest, AtTheUsualFontEveryPageShowsWholeWithoutScrollBars) {
    UseFont(9);
    ExpectTheGivenScreen();
    const QRect screen = w->screen()->availableGeometry();
    const QMargins frame(w->geometry().left() - w->frameGeometry().left(),
                         w->geometry().top() - w->frameGeometry().top(),
                         w->frameGeometry().right() - w->geometry().right(),
                         w->frameGeometry().bottom() - w->geometry().bottom());
    ASSERT_TRUE(screen.size().shrunkBy(frame).expandedTo(w->sizeHint()) ==
                screen.size().shrunkBy(frame))
        << "the screen is too small for the window at 9 pt";
    EXPECT_EQ(w->size(), w->sizeHint());
    EXPECT_TRUE(screen.contains(w->frameGeometry()));
    auto* book = Widget<Notebook>(w, FormControl::Pages);
    for (int page = 0; page < book->count(); ++page) {
        book->setCurrentIndex(page);
        QApplication::processEvents();
        auto* scroller = qobject_cast<PageScroller*>(book->currentWidget());
        ASSERT_NE(scroller, nullptr);
        EXPECT_FALSE(scroller->verticalScrollBar()->isVisible()) << "page " << page + 1;
        EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible()) << "page " << page + 1;
        EXPECT_EQ(scroller->frameShape(), QFrame::NoFrame);
    }
}

// The file dialogs fit the screen too, their buttons in view: at 16 points
// on a screen whose fonts are set to 160 dpi (QT_FONT_DPI=160), the size
// at which Qt's own dialogs outgrew such a screen.
TEST_F(ScreenFitTest, AtSixteenPointsAnd160DpiTheFileDialogsLieInsideTheScreen) {
    UseFont(16 * 160.0 / 96);
    ExpectTheGivenScreen();
    const QRect screen = w->screen()->availableGeometry();
    QtUserDialogs real(w);
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "Save As" : "Open");
        bool seen = false;
        QTimer::singleShot(0, w, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            EXPECT_TRUE(screen.contains(dialog->frameGeometry()))
                << dialog->width() << "x" << dialog->height() << " on " << screen.width() << "x"
                << screen.height();
            const auto buttons = dialog->findChildren<QAbstractButton*>();
            EXPECT_FALSE(buttons.isEmpty());
            for (const QAbstractButton* button : buttons) {
                if (button->isVisible()) {
                    EXPECT_TRUE(screen.contains(GlobalRect(button)))
                        << button->text().toStdString();
                }
            }
            dialog->reject();
        });
        const FileDialogRequest request{QStringLiteral("IDNR.0"), dir.path(),
                                        QStringLiteral("All Files (*)"), QString()};
        EXPECT_FALSE(save ? real.AskSaveFileName(request) : real.AskOpenFileName(request));
        EXPECT_TRUE(seen);
    }
}

} // namespace
