#include "PageScroller.h"

#include <QApplication>

PageScroller::PageScroller(QWidget* page, QWidget* parent) : QScrollArea(parent) {
    setObjectName(page->objectName() + QStringLiteral("Scroller"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(page);
    // No tab stop of its own: the focus moves through the page's fields,
    // and the page scrolls to show the one that has it.
    setFocusPolicy(Qt::NoFocus);
    // What is behind the page shows through, as it did without the scroller.
    page->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && widget() != nullptr && widget()->isAncestorOf(now)) {
            ensureWidgetVisible(now);
        }
    });
}

QSize PageScroller::sizeHint() const {
    const int frame = 2 * frameWidth();
    const QWidget* page = widget();
    if (page == nullptr) {
        return QScrollArea::sizeHint();
    }
    return page->sizeHint().expandedTo(page->minimumSizeHint()) + QSize(frame, frame);
}

QSize PageScroller::minimumSizeHint() const {
    const int line = fontMetrics().height();
    return {8 * line, 4 * line};
}
