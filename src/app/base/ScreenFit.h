#pragma once
// Keeps a window within the available area of its screen: as large as its
// content needs where the screen has room, smaller where it has not (the
// content then scrolls), and centred. The window can be made smaller by hand,
// down to what its layout allows, but not larger than its content.

#include <QObject>

class QWidget;

class ScreenFit : public QObject {
    Q_OBJECT
public:
    explicit ScreenFit(QWidget& window);

    // Sizes and centres the window now, with the frame the window system
    // has given it or, before it is shown, a frame as large as a title bar.
    void Fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    bool shown_ = false;
};
