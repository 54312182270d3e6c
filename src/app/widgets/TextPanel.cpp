#include "TextPanel.h"

#include "Colours.h"

#include <QApplication>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

TextPanel::TextPanel(Background background, QWidget* parent)
    : QPlainTextEdit(parent), background_(background) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Sized to its lines, the panel never needs to scroll.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &QWidget::updateGeometry);
    if (background_ == Background::Window) {
        // The page shows through, as on a label.
        viewport()->setAutoFillBackground(false);
    }
    ApplyColours();
}

QSize TextPanel::sizeHint() const {
    const QFontMetrics metrics(font());
    int widest = 0;
    int height = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        widest = std::max(widest, metrics.horizontalAdvance(block.text()));
        height += static_cast<int>(std::ceil(blockBoundingRect(block).height()));
    }
    const int margin = static_cast<int>(std::ceil(document()->documentMargin()));
    const int frame = 2 * frameWidth();
    // Beyond the text: the cursor's width and rounding.
    return {widest + 2 * margin + frame + 8, height + 2 * margin + frame + 4};
}

QSize TextPanel::minimumSizeHint() const {
    return sizeHint();
}

// The panel is read, not typed into: Tab passes it by. It takes no focus
// from the time it is first shown, so that the tab order its page sets up
// around it while building still holds (Qt 6.4 sees an order among a new
// page's focusable controls alone as a ring, and leaves it unchanged).
bool TextPanel::event(QEvent* event) {
    if (event->type() == QEvent::Polish) {
        setFocusPolicy(Qt::NoFocus);
    }
    return QPlainTextEdit::event(event);
}

void TextPanel::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (!applying_ &&
        (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)) {
        ApplyColours();
    }
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
}

// The panel's own roles follow the palette it inherits: the window's
// colours, or the input colours with a touch of the highlight, kept only
// where the text still reads at 4.5:1.
void TextPanel::ApplyColours() {
    applying_ = true;
    const QPalette inherited =
        parentWidget() != nullptr ? parentWidget()->palette() : QApplication::palette();
    QPalette own = inherited;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (background_ == Background::Window) {
            own.setColor(group, QPalette::Base, inherited.color(group, QPalette::Window));
            own.setColor(group, QPalette::Text, inherited.color(group, QPalette::WindowText));
        } else {
            const QColor base = inherited.color(group, QPalette::Base);
            const QColor text = inherited.color(group, QPalette::Text);
            const QColor tinted = Blend(base, inherited.color(group, QPalette::Highlight), 0.15);
            own.setColor(group, QPalette::Base, ContrastRatio(tinted, text) >= 4.5 ? tinted : base);
        }
    }
    setPalette(own);
    applying_ = false;
}
