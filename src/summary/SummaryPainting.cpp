/*
 * Draws the order summary on one page: title and check code, the sections, then the memory map
 * with its legend. PaintSummary keeps a running y and moves it down by the height of each block,
 * so the blocks must be drawn in page order. PaintMemoryMap draws from a given corner and returns
 * the height it used. Sizes are given in points and converted through the painter's device, so the
 * painter must already be active on one. Both functions save the painter's state on entry and
 * restore it at the end.
 */
#include "SummaryPainting.h"

#include "MapColours.h"
#include "OrderSummary.h"
#include "ProjectFile.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

using kelmark::ByteRole;

namespace summary {

namespace {

// The map has four rows of this many cells, 128 in all, one row for each page code.
constexpr int kRowBytes = 32;
constexpr int kLegendColumns = 3;
// The order of the legend, independent of the order in which the roles occur in the map. A role
// missing here would be coloured in the map but get no legend entry.
constexpr ByteRole kLegendOrder[] = {ByteRole::Directory, ByteRole::Length, ByteRole::Lead,
                                     ByteRole::Text1,     ByteRole::Serial, ByteRole::Text2,
                                     ByteRole::Link,      ByteRole::Crc,    ByteRole::Unused};

// Paper: black on white whatever the desktop's theme.
QPalette PaperPalette() {
    // Base, Text and Highlight are the colours RoleColour reads from a palette; Mid draws the
    // outlines of cells and swatches.
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    palette.setColor(QPalette::Mid, QColor(0x80, 0x80, 0x80));
    return palette;
}

// A point is 1/72 inch, so at 300 dots per inch 6 points become 25 device pixels.
double Points(const QPainter& painter, double points) {
    return points * painter.device()->logicalDpiY() / 72.0;
}

// A fixed-width font keeps the system's own family; the named family applies only to the
// proportional one.
QFont Font(double points, bool bold = false, bool fixed = false) {
    QFont font = fixed ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
    if (!fixed) {
        font.setFamily(QStringLiteral("DejaVu Sans"));
    }
    font.setPointSizeF(points);
    font.setBold(bold);
    // No ligatures: the PDF's text reads back letter for letter ("fi", not
    // one glyph), so a search for "file" finds it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace

// Lays out, from the top, the four rows of cells, the legend and the line of used bytes. The width
// covers the row labels as well as the cells.
double PaintMemoryMap(QPainter& painter, const QPointF& topLeft, double width,
                      const kelmark::ImageMap& map) {
    const QPalette palette = PaperPalette();
    painter.save();
    painter.setFont(Font(8));
    // Measured against the painter's device, not the screen, so that the line heights fit the
    // resolution being printed.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double line = metrics.height();
    // The sample label sets the width of the label column, and the 4 points extra separate the
    // labels from the cells.
    const double gutter = metrics.horizontalAdvance(QStringLiteral("P0 PC ")) + Points(painter, 4);
    // Cells are 13 points wide, about 54 pixels at 300 dots per inch, unless 32 of them would not
    // fit beside the gutter; then they shrink to fit.
    const double cell = std::min(Points(painter, 13), (width - gutter) / kRowBytes);
    const double left = topLeft.x();
    double y = topLeft.y();
    // Bounds the index into roles: a shorter map has its remaining cells drawn as unused, and
    // roles past the 128th are not drawn.
    const int cells = std::min(static_cast<int>(map.roles.size()), 4 * kRowBytes);
    for (int row = 0; row < 4; ++row) {
        const QString label = QStringLiteral("P%1 %2").arg(row).arg(
            QString::fromLatin1(map.pageCodes[static_cast<std::size_t>(row)]).trimmed());
        painter.setPen(Qt::black);
        painter.drawText(QRectF(left, y + row * cell, gutter - Points(painter, 4), cell),
                         Qt::AlignRight | Qt::AlignVCenter, label);
        for (int column = 0; column < kRowBytes; ++column) {
            const int index = row * kRowBytes + column;
            const ByteRole role =
                index < cells ? map.roles[static_cast<std::size_t>(index)] : ByteRole::Unused;
            const QRectF r(left + gutter + column * cell, y + row * cell, cell, cell);
            painter.fillRect(r, RoleColour(role, palette));
            // A pen of width 0 is cosmetic: it draws one device pixel whatever the resolution.
            painter.setPen(QPen(palette.color(QPalette::Mid), 0));
            painter.drawRect(r);
        }
    }
    y += 4 * cell + line / 2;

    std::vector<ByteRole> legend;
    // Only roles that occur in the map get an entry. Cells filled in as unused because roles is
    // short do not count as occurring.
    for (ByteRole role : kLegendOrder) {
        if (std::find(map.roles.begin(), map.roles.end(), role) != map.roles.end()) {
            legend.push_back(role);
        }
    }
    const double columnWidth = (width - gutter) / kLegendColumns;
    // The swatch stays below the line height so that swatches on successive legend lines do not
    // touch.
    const double swatch = std::min(cell, line * 0.8);
    for (std::size_t k = 0; k < legend.size(); ++k) {
        const double x = left + gutter + static_cast<double>(k % kLegendColumns) * columnWidth;
        const double rowTop = y + static_cast<double>(k / kLegendColumns) * line;
        const QRectF box(x, rowTop + (line - swatch) / 2, swatch, swatch);
        painter.fillRect(box, RoleColour(legend[k], palette));
        painter.setPen(QPen(palette.color(QPalette::Mid), 0));
        painter.drawRect(box);
        painter.setPen(Qt::black);
        const std::string_view name = kelmark::RoleName(legend[k]);
        // The name starts half a swatch to the right of the swatch's edge and has the rest of the
        // column.
        painter.drawText(QRectF(x + swatch * 1.5, rowTop, columnWidth - swatch * 1.5, line),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    }
    // Rounds up to whole lines: 7 entries give (7 + 2) / 3 = 3 lines. The half line after them
    // sets off the byte count.
    y += static_cast<double>((legend.size() + kLegendColumns - 1) / kLegendColumns) * line +
         line / 2;
    painter.drawText(QRectF(left + gutter, y, width - gutter, line),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("%1 of %2 bytes used")
                         .arg(map.UsedBytes())
                         .arg(static_cast<int>(kelmark::kImageBytes)));
    y += line;
    painter.restore();
    return y - topLeft.y();
}

// Expects page in the painter's own coordinates. The whole order goes on this one page; no new
// page is begun here.
void PaintSummary(QPainter& painter, const QRectF& page, const OrderSummary& summary) {
    painter.save();
    const double gap = Points(painter, 6);
    double y = page.top();

    // The title and, on the right, the check code in large type.
    const QFont codeFont = Font(28, true, true);
    const QFontMetricsF codeMetrics(codeFont, painter.device());
    // This width is kept free at the right for the check code, and the title and the line below it
    // get what remains, so a longer code narrows them.
    const double codeWidth = codeMetrics.horizontalAdvance(summary.checkCode) + gap;
    painter.setPen(Qt::black);
    painter.setFont(Font(9));
    const QFontMetricsF small(painter.font(), painter.device());
    painter.drawText(QRectF(page.right() - codeWidth, y, codeWidth, small.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Check code"));
    painter.setFont(codeFont);
    painter.drawText(
        QRectF(page.right() - codeWidth, y + small.height(), codeWidth, codeMetrics.height()),
        Qt::AlignRight | Qt::AlignVCenter, summary.checkCode);
    painter.setFont(Font(16, true));
    const QFontMetricsF title(painter.font(), painter.device());
    painter.drawText(QRectF(page.left(), y, page.width() - codeWidth, title.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kelmark order summary"));
    painter.setFont(Font(9));
    painter.drawText(
        QRectF(page.left(), y + title.height(), page.width() - codeWidth, small.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Quote the check code when you confirm the order."));
    // The two header columns differ in height, so the rule goes below the taller one.
    y += std::max(title.height() + small.height(), small.height() + codeMetrics.height()) + gap;
    painter.setPen(QPen(Qt::black, Points(painter, 0.75)));
    painter.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
    y += gap;

    // The sections: a caption column and a value column that wraps.
    const QFont heading = Font(10.5, true);
    const QFont body = Font(9);
    const QFontMetricsF bodyMetrics(body, painter.device());
    // 150 points are 625 pixels at 300 dots per inch. The column is fixed, so the values line up
    // across all sections.
    const double captionWidth = Points(painter, 150);
    const double valueLeft = page.left() + captionWidth;
    const double valueWidth = page.width() - captionWidth;
    for (const SummarySection& section : summary.sections) {
        painter.setFont(heading);
        painter.setPen(Qt::black);
        const double headingHeight = QFontMetricsF(heading, painter.device()).height();
        painter.drawText(QRectF(page.left(), y, page.width(), headingHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, section.title);
        y += headingHeight + gap / 3;
        painter.setFont(body);
        for (const auto& [caption, value] : section.rows) {
            // The box reaches down to the page's bottom because the height of the value is not
            // known until it has been measured.
            const QRectF valueBox(valueLeft, y, valueWidth, page.bottom() - y);
            int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
            QRectF needed = painter.boundingRect(valueBox, flags, value);
            // Word wrap cannot break a long run without spaces, and the measured width then
            // exceeds the column. Such a value is measured again with breaks allowed anywhere, and
            // the same flags must be used to draw it, or the height would not match.
            if (needed.width() > valueWidth) {
                flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;
                needed = painter.boundingRect(valueBox, flags, value);
            }
            painter.setPen(QColor(0x40, 0x40, 0x40));
            painter.drawText(
                QRectF(page.left() + gap, y, captionWidth - 2 * gap, bodyMetrics.height()),
                Qt::AlignLeft | Qt::AlignTop, caption + QLatin1Char(':'));
            painter.setPen(Qt::black);
            painter.drawText(valueBox, flags, value);
            // A row is at least one line high, so an empty value still leaves room for its
            // caption.
            y += std::max(needed.height(), bodyMetrics.height()) + gap / 4;
        }
        y += gap / 2;
    }

    // The memory map and its legend.
    painter.setFont(heading);
    const double headingHeight = QFontMetricsF(heading, painter.device()).height();
    painter.drawText(QRectF(page.left(), y, page.width(), headingHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Memory map"));
    y += headingHeight + gap / 3;
    if (summary.map) {
        // The returned height is not needed, as nothing is drawn below the map.
        PaintMemoryMap(painter, QPointF(page.left() + gap, y), page.width() - gap, *summary.map);
    } else {
        painter.setFont(body);
        painter.drawText(QRectF(page.left() + gap, y, page.width() - gap, page.bottom() - y),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, summary.mapText);
    }
    painter.restore();
}

} // namespace summary
