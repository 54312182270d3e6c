#pragma once
// The picture of the device image on the Save page: one row per 32-byte page,
// one cell per byte, coloured by what the byte holds, with the page codes, a
// legend and the bytes used. Fed with the core's map of the image; draws
// itself with the palette's colours. Hovering a cell tells what it holds; so
// does moving a framed cell with the arrow keys once the map has the focus.

#include "ImageMap.h"
#include "MapColours.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

class QPalette;

class MemoryMapView : public QWidget {
    Q_OBJECT
public:
    explicit MemoryMapView(QWidget* parent = nullptr);

    // The map to show. startNumber is shown on the serial field's cells.
    void SetMap(const kelmark::ImageMap& map, const QString& startNumber);
    // No picture: the entries cannot be built at all.
    void Clear();
    const kelmark::ImageMap& Map() const { return map_; }

    // The tool tip of the cell under pos, empty elsewhere.
    QString ToolTipAt(QPoint pos) const;
    // Where byte index (0 to 127, then the overflow) is drawn.
    QRect CellRect(int index) const;
    // The cell the arrow keys move, -1 before the map first has the focus.
    int CurrentCell() const { return current_; }
    // Whether the current cell is where the focus entered the map (a reader
    // hears the map's summary with it, not again as the keys move on).
    bool FocusEnteredAtCurrentCell() const { return enteredAtCurrent_; }

    // As large as the map now: the rows that run past the image and the
    // legend's roles only when the image has them.
    QSize sizeHint() const override;
    // As large as the map can be, with every overflow row and role.
    QSize LargestSizeHint() const;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Overflow rows drawn below the image; more is told in words.
    static constexpr int kOverflowRows = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int CellSize() const;
    int Gutter() const;
    int LegendColumnWidth() const;
    int LegendTop() const;
    int LegendRows() const;
    int Rows() const; // the image's rows and the overflow rows drawn
    QSize SizeFor(int rows, int legendRows) const;
    int IndexAt(QPoint pos) const;
    int CellCount() const;
    // Makes index the current cell and tells what it holds: a reader is told of it at once, or, as
    // the map takes the focus, once it has heard of the map itself (Qt tells the widget's focus
    // after its focus-in event).
    enum class Tell { Now, AfterFocus };
    void MoveTo(int index, Tell tell = Tell::Now);

    kelmark::ImageMap map_;
    QString startNumber_;
    bool empty_ = true;
    int current_ = -1;
    bool enteredAtCurrent_ = false;
    std::vector<kelmark::ByteRole> legend_; // the roles the image holds, in legend order
};
