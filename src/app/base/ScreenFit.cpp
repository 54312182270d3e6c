/*
 * Sizes a window from its size hint, the screen's available area and the margins of its frame,
 * then centres it. The object is the window's child and its event filter. Fit works with an
 * estimated frame until the window is shown; the first Show event then queues one check, which
 * fits again if the real frame reaches outside the area.
 */
#include "ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <algorithm>

ScreenFit::ScreenFit(QWidget& window) : QObject(&window), window_(window) {
    window_.installEventFilter(this);
}

void ScreenFit::Fit() {
    QScreen* screen =
        window_.screen() != nullptr ? window_.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    QMargins frame;
    if (window_.isVisible() && window_.frameGeometry() != window_.geometry()) {
        const QRect outer = window_.frameGeometry();
        const QRect inner = window_.geometry();
        frame = {inner.left() - outer.left(), inner.top() - outer.top(),
                 outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    } else {
        const int border = window_.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
        const int title = std::max(window_.style()->pixelMetric(QStyle::PM_TitleBarHeight),
                                   2 * window_.fontMetrics().height());
        frame = {border, title + border, border, border};
    }
    const QSize content = window_.sizeHint();
    const QSize room = available.size().shrunkBy(frame);
    window_.setMaximumSize(content.expandedTo(window_.minimumSizeHint()));
    // The minimum is applied last, so it wins over the screen. With 1024x768 available and a frame
    // of 6, 30, 6 and 6, room is 1012x732, and content of 900x1000 gets 900x732.
    window_.resize(content.boundedTo(room).expandedTo(window_.minimumSizeHint()));

    const QSize outer = window_.size().grownBy(frame);
    // A window larger than the area would get a negative offset; zero keeps its top left corner,
    // and so the title bar, on the screen.
    const int x = available.left() + std::max(0, (available.width() - outer.width()) / 2);
    const int y = available.top() + std::max(0, (available.height() - outer.height()) / 2);
    window_.move(x, y); // the frame's top left corner
}

// Once shown, the window system knows the real frame: fit again with it.
bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Show && !shown_) {
        shown_ = true;
        QTimer::singleShot(0, this, [this] {
            if (!window_.frameGeometry().isEmpty() &&
                !window_.screen()->availableGeometry().contains(window_.frameGeometry())) {
                Fit();
            }
        });
    }
    return QObject::eventFilter(watched, event);
}
