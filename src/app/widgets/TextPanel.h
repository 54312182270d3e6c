#pragma once

#include <QPlainTextEdit>

// Read-only lines of text shown whole: the panel is as large as its lines
// in its font, so it needs no scroll bar. Its colours come from the
// palette: the window's, or a tint of the input background.
class TextPanel : public QPlainTextEdit {
    Q_OBJECT
public:
    enum class Background { Window, Tinted };
    TextPanel(Background background, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyColours();
    Background background_;
    bool applying_ = false;
};
