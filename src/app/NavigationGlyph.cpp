/*
 * Paints a button's arrow as an icon, once for the normal and once for the disabled mode. Size and
 * colour are taken from the button's font and palette at the time of the call, so a later change
 * of either needs a new icon.
 */
#include "NavigationGlyph.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

QIcon NavigationGlyph(const QWidget* button, bool forward) {
    const int side = button->fontMetrics().height();
    const qreal ratio = button->devicePixelRatioF();
    QIcon icon;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        // The pixmap is sized in device pixels but painted in logical ones: a side of 16 at ratio
        // 2 gives 32 by 32 pixels.
        QPixmap pixmap(QSize(side, side) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(button->palette().color(
            mode == QIcon::Normal ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        const qreal s = side;
        const QPolygonF arrow({{0.2 * s, 0.5 * s},
                               {0.55 * s, 0.18 * s},
                               {0.55 * s, 0.38 * s},
                               {0.85 * s, 0.38 * s},
                               {0.85 * s, 0.62 * s},
                               {0.55 * s, 0.62 * s},
                               {0.55 * s, 0.82 * s}});
        if (forward) {
            // Mirrors the arrow: x becomes s - x, so the tip moves from 0.2 s to 0.8 s.
            painter.translate(s, 0);
            painter.scale(-1, 1);
        }
        painter.drawPolygon(arrow);
        painter.end();
        icon.addPixmap(pixmap, mode);
    }
    return icon;
}
