#pragma once

#include <QScrollArea>

// Holds one page of the notebook, so that the page scrolls inside the window
// when the window is smaller than the page (a large font, a high scale, a
// small screen). Without a frame, and with a scroll bar only while the page
// does not fit, it looks like the bare page; the control with the keyboard
// focus is always scrolled into view.
class PageScroller : public QScrollArea {
    Q_OBJECT
public:
    explicit PageScroller(QWidget* page, QWidget* parent = nullptr);

    // The whole page: a window with room for it shows it without scrolling.
    QSize sizeHint() const override;
    // A few lines of the page; the rest scrolls.
    QSize minimumSizeHint() const override;
};
