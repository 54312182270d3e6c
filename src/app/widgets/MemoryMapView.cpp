/*
 * Draws the device image as a grid of byte cells with page labels, a legend and a line of bytes
 * used, and lets the arrow keys walk a framed cell through it. SetMap and Clear replace the data
 * that painting, tool tips and sizes are worked out from. CellRect and IndexAt are inverse
 * mappings shared by painting, hovering and the accessible cells, so they must change together.
 * Keys and incoming focus both go through MoveTo, which keeps current_ in range, shows the tip and
 * tells the screen reader.
 */
#include "MemoryMapView.h"

#include "Colours.h"
#include "MemoryMapAccessible.h"
#include "ProjectFile.h"

#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

using kelmark::ByteRole;

namespace {
constexpr int kRowBytes = 32;
constexpr int kImageRows = 4;
constexpr int kLegendColumns = 3;
using kelmark::kLegendOrder;

// Rounds up: 7 roles take (7 + 2) / 3 = 3 rows, and no roles take none.
int LegendRowsFor(int roles) {
    return (roles + kLegendColumns - 1) / kLegendColumns;
}

QString RoleText(ByteRole role) {
    // The length is passed along, so the name need not end in a null character.
    return QString::fromLatin1(kelmark::RoleName(role).data(),
                               static_cast<qsizetype>(kelmark::RoleName(role).size()));
}
} // namespace

MemoryMapView::MemoryMapView(QWidget* parent) : QWidget(parent) {
    // The factory has to be in place before Qt first asks for this widget's accessible interface.
    accessibility::InstallMemoryMapInterface();
    setAccessibleName(QStringLiteral("Memory map"));
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MemoryMapView::SetMap(const kelmark::ImageMap& map, const QString& startNumber) {
    map_ = map;
    startNumber_ = startNumber;
    // Must come before the next line, because CellCount is 0 while empty_ is set.
    empty_ = false;
    // A shorter image pulls the current cell back to its last one. A current cell of -1 stays -1,
    // so a new map alone selects nothing.
    current_ = std::min(current_, CellCount() - 1);
    legend_.clear();
    // Walking kLegendOrder, not the roles, lists each role once and in a fixed order however the
    // bytes are arranged.
    for (ByteRole role : kLegendOrder) {
        if (std::find(map_.roles.begin(), map_.roles.end(), role) != map_.roles.end()) {
            legend_.push_back(role);
        }
    }
    // The overflow rows and the legend may have grown or shrunk, so the layout has to ask for
    // sizeHint again.
    updateGeometry();
    setAccessibleDescription(QString::fromStdString(kelmark::DescribeImage(map_)));
    update();
}

void MemoryMapView::Clear() {
    map_ = {};
    startNumber_.clear();
    empty_ = true;
    // Forgets the place, so the next focus after a new map starts at its first cell.
    current_ = -1;
    legend_.clear();
    updateGeometry();
    setAccessibleDescription(QStringLiteral("No memory map: the entries cannot be built."));
    update();
}

int MemoryMapView::CellSize() const {
    // Nine tenths of the font height, but at least 8 pixels: a height of 16 gives 14.
    return std::max(8, fontMetrics().height() * 9 / 10);
}

int MemoryMapView::LegendColumnWidth() const {
    int widest = 0;
    // Measures every role, not just those in legend_, so the columns keep their width from one
    // image to the next.
    for (ByteRole role : kLegendOrder) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(RoleText(role)));
    }
    // The swatch and the gap after it take one and a half cells; the remaining cell separates the
    // widest name from the next column.
    return CellSize() * 5 / 2 + widest;
}

int MemoryMapView::Gutter() const {
    return fontMetrics().horizontalAdvance(QStringLiteral("P0 PC ")) + CellSize() / 2;
}

int MemoryMapView::Rows() const {
    const int cells = empty_ ? 0 : static_cast<int>(map_.roles.size());
    // Rounds the bytes past 128 up to whole rows, then caps them: 130 cells give 1 extra row,
    // while 200 cells need 3 but get 2. An empty map still has its four image rows.
    const int overflowRows =
        (std::max(0, cells - kImageRows * kRowBytes) + kRowBytes - 1) / kRowBytes;
    return kImageRows + std::min(overflowRows, kOverflowRows);
}

int MemoryMapView::LegendTop() const {
    return CellSize() * Rows() + fontMetrics().height() / 2;
}

int MemoryMapView::LegendRows() const {
    return LegendRowsFor(static_cast<int>(legend_.size()));
}

// The heights here must add up as paintEvent places things. With a line of 16, cells of 14, 4 rows
// and 2 legend rows it is 56 + 8 + 32 + 8 + 16 = 120, and the last line is drawn from 104 to 120.
QSize MemoryMapView::SizeFor(int rows, int legendRows) const {
    const int line = fontMetrics().height();
    const int width =
        Gutter() + std::max(kRowBytes * CellSize() + 1, kLegendColumns * LegendColumnWidth());
    // The rows, the legend, then the line of bytes used.
    const int height = CellSize() * rows + line / 2 + legendRows * line + line / 2 + line;
    return {width, height};
}

QSize MemoryMapView::sizeHint() const {
    return SizeFor(Rows(), LegendRows());
}

QSize MemoryMapView::LargestSizeHint() const {
    // Lets a caller reserve room once, so that the page need not move as images change.
    return SizeFor(kImageRows + kOverflowRows, LegendRowsFor(kelmark::kByteRoleCount));
}

QRect MemoryMapView::CellRect(int index) const {
    const int cell = CellSize();
    // The cells start right of the gutter: index 37 is column 5 of row 1. The index is not
    // checked, so callers keep it in range.
    return {Gutter() + (index % kRowBytes) * cell, (index / kRowBytes) * cell, cell, cell};
}

int MemoryMapView::IndexAt(QPoint pos) const {
    const int cell = CellSize();
    // Tested before dividing, since integer division rounds towards zero and would put a point
    // just left of the gutter in column 0.
    if (pos.x() < Gutter() || pos.y() < 0) {
        return -1;
    }
    const int column = (pos.x() - Gutter()) / cell;
    const int row = pos.y() / cell;
    if (column >= kRowBytes || row >= Rows()) {
        return -1;
    }
    const int index = row * kRowBytes + column;
    // The grid always shows 128 cells, but those past the end of the map hold nothing to report.
    return index < static_cast<int>(map_.roles.size()) ? index : -1;
}

QString MemoryMapView::ToolTipAt(QPoint pos) const {
    const int index = IndexAt(pos);
    if (empty_ || index < 0) {
        return {};
    }
    const ByteRole role = map_.roles[static_cast<std::size_t>(index)];
    QString text = QStringLiteral("Offset %1").arg(index);
    // A byte that exists is shown in two hex digits, as in "Offset 5: 0A". A role without a byte
    // value gets the remark on fitting only if it lies past the image.
    if (index < static_cast<int>(map_.bytes.size())) {
        const auto byte = static_cast<unsigned char>(map_.bytes[static_cast<std::size_t>(index)]);
        text += QStringLiteral(": %1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    } else if (index >= static_cast<int>(kelmark::kImageBytes)) {
        text += QStringLiteral(" (does not fit)");
    }
    text += QStringLiteral(", ") + RoleText(role);
    if (role == ByteRole::Serial && !startNumber_.isEmpty()) {
        text += QStringLiteral(", starting at ") + startNumber_;
    }
    return text;
}

bool MemoryMapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = ToolTipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // Given the cell's rectangle, Qt hides the tip when the mouse leaves that cell. The
            // text is not empty here, so IndexAt gives a valid index.
            QToolTip::showText(help->globalPos(), text, this, CellRect(IndexAt(help->pos())));
        }
        return true;
    }
    return QWidget::event(event);
}

int MemoryMapView::CellCount() const {
    if (empty_) {
        return 0;
    }
    // The same cap as in Rows, counted in cells: (4 + 2) * 32 = 192. Bytes beyond it can be
    // neither reached nor hovered.
    return std::min(static_cast<int>(map_.roles.size()), (kImageRows + kOverflowRows) * kRowBytes);
}

void MemoryMapView::MoveTo(int index, Tell tell) {
    // Without cells the clamp below would get an upper bound of -1, under its lower bound, which
    // std::clamp does not allow.
    if (CellCount() == 0) {
        return;
    }
    // Set before the reader is told, because the cell's description depends on it. A key move
    // clears it, so the summary is not repeated.
    enteredAtCurrent_ = tell == Tell::AfterFocus;
    // Left at cell 0 stays there. Up from cell 5 asks for -27 and so goes to cell 0, not back to
    // 5.
    current_ = std::clamp(index, 0, CellCount() - 1);
    const QRect cell = CellRect(current_);
    const QString text = ToolTipAt(cell.center());
    QToolTip::showText(mapToGlobal(cell.bottomRight()), text, this, cell);
    if (tell == Tell::Now) {
        accessibility::TellCurrentCell(this);
    } else {
        // Runs once control returns to the event loop, after Qt has announced the widget's own
        // focus. With this as the context object, the call is dropped if the map is destroyed
        // first.
        QMetaObject::invokeMethod(
            this, [this] { accessibility::TellCurrentCell(this); }, Qt::QueuedConnection);
    }
    update();
}

void MemoryMapView::keyPressEvent(QKeyEvent* event) {
    const int last = CellCount() - 1;
    switch (event->key()) {
    case Qt::Key_Left:
        // current_ may be -1 here, when the map was cleared and set again while it had the focus;
        // the clamp in MoveTo then brings the move to a cell that exists.
        MoveTo(current_ - 1);
        break;
    case Qt::Key_Right:
        MoveTo(current_ + 1);
        break;
    case Qt::Key_Up:
        MoveTo(current_ - kRowBytes);
        break;
    case Qt::Key_Down:
        // From the last row, or above a short one, Down goes to the last cell: with 120 cells,
        // from 100 to 119.
        MoveTo(std::min(current_ + kRowBytes, last));
        break;
    case Qt::Key_Home:
        MoveTo(0);
        break;
    case Qt::Key_End:
        MoveTo(last);
        break;
    default:
        QWidget::keyPressEvent(event);
        break;
    }
}

void MemoryMapView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The first visit starts at cell 0; later ones resume at the cell last left.
    MoveTo(std::max(current_, 0), Tell::AfterFocus);
}

void MemoryMapView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    QToolTip::hideText();
    // The frame is drawn only with the focus, so it has to be painted away.
    update();
}

void MemoryMapView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        // Colours and measures are read afresh on each paint, so a repaint is enough to take up
        // the new ones.
        update();
    }
    QWidget::changeEvent(event);
}

void MemoryMapView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QPalette& pal = palette();
    const int cell = CellSize();
    const int line = fontMetrics().height();
    const QColor grid = pal.color(QPalette::Mid);
    const QColor text = pal.color(QPalette::WindowText);

    // Page labels: the page number and its code.
    painter.setPen(text);
    for (int row = 0; row < kImageRows; ++row) {
        QString label = QStringLiteral("P%1").arg(row);
        // The labels stay without a map, but there are no page codes to read then.
        if (!empty_) {
            label += QLatin1Char(' ') +
                     QString::fromLatin1(map_.pageCodes[static_cast<std::size_t>(row)]).trimmed();
        }
        painter.drawText(QRect(0, row * cell, Gutter() - cell / 4, cell),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
    const int cells = empty_ ? 0 : static_cast<int>(map_.roles.size());
    // Overflow past the second extra row is not drawn; the text at the bottom still counts it.
    const int shown = std::min(cells, (kImageRows + kOverflowRows) * kRowBytes);
    if (cells > static_cast<int>(kelmark::kImageBytes)) {
        painter.drawText(QRect(0, kImageRows * cell, Gutter() - cell / 4, cell),
                         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("over"));
    }

    // The cells: the image, then the part that does not fit, hatched.
    for (int i = 0; i < kImageRows * kRowBytes; ++i) {
        const QRect r = CellRect(i);
        // An image shorter than 128 cells is filled up with the unused colour.
        const ByteRole role =
            i < cells ? map_.roles[static_cast<std::size_t>(i)] : ByteRole::Unused;
        painter.fillRect(r, empty_ ? pal.color(QPalette::Window) : RoleColour(role, pal));
    }
    const QColor warning = Blend(pal.color(QPalette::Base), QColor(0xD8, 0x3C, 0x3C), 0.9);
    for (int i = static_cast<int>(kelmark::kImageBytes); i < shown; ++i) {
        const QRect r = CellRect(i);
        painter.fillRect(r, RoleColour(map_.roles[static_cast<std::size_t>(i)], pal));
        // The hatch pattern leaves gaps, through which the role's colour still shows.
        painter.fillRect(r, QBrush(warning, Qt::BDiagPattern));
    }
    painter.setPen(grid);
    // Drawn after all the fills, which would otherwise cover the lines of neighbouring cells.
    for (int i = 0; i < std::max(shown, kImageRows * kRowBytes); ++i) {
        // drawRect paints one pixel beyond the rectangle's width and height, so both are cut by
        // one to stay inside the cell.
        painter.drawRect(CellRect(i).adjusted(0, 0, -1, -1).translated(0, 0));
    }
    if (shown > static_cast<int>(kelmark::kImageBytes)) {
        QPen pen(warning, 2);
        painter.setPen(pen);
        const QRect first = CellRect(static_cast<int>(kelmark::kImageBytes));
        // Marks where the image ends, across the full row even if only one cell overflows.
        painter.drawLine(first.left(), first.top(), first.left() + kRowBytes * cell, first.top());
    }

    // The current cell, framed while the map has the focus.
    if (hasFocus() && current_ >= 0) {
        painter.setPen(QPen(pal.color(QPalette::Highlight), 2));
        // Moved in by one pixel, so that the two-pixel pen does not run into the next cells.
        painter.drawRect(CellRect(current_).adjusted(1, 1, -1, -1));
    }

    // The legend, three columns.
    const int left = Gutter();
    const int columnWidth = LegendColumnWidth();
    for (int k = 0; k < static_cast<int>(legend_.size()); ++k) {
        // Fills row by row: entry 4 goes to the second column of the second row.
        const int x = left + (k % kLegendColumns) * columnWidth;
        const int y = LegendTop() + (k / kLegendColumns) * line;
        const QRect swatch(x, y + (line - cell) / 2, cell, cell);
        const ByteRole role = legend_[static_cast<std::size_t>(k)];
        painter.fillRect(swatch, RoleColour(role, pal));
        painter.setPen(grid);
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        painter.setPen(text);
        painter.drawText(QRect(x + cell + cell / 2, y, columnWidth - cell * 3 / 2, line),
                         Qt::AlignLeft | Qt::AlignVCenter, RoleText(role));
    }

    // The bytes used.
    if (!empty_) {
        QString used = QStringLiteral("%1 of %2 bytes used")
                           .arg(map_.UsedBytes())
                           .arg(static_cast<int>(kelmark::kImageBytes));
        // This counts every byte too many, including those for which no cell is drawn.
        if (!map_.fits) {
            used += QStringLiteral("; %1 more bytes do not fit").arg(map_.OverflowBytes());
        }
        painter.setPen(text);
        painter.drawText(
            QRect(left, LegendTop() + LegendRows() * line + line / 2, width() - left, line),
            Qt::AlignLeft | Qt::AlignVCenter, used);
    }
}
