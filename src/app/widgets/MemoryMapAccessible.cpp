/*
 * Presents the painted memory map as a list whose children are its cells, though no cell is a
 * widget. MapInterface makes the cell interfaces through cells_, and each one reads its name,
 * place and state from the view when asked. Installing the factory makes Qt use MapInterface for
 * the view; TellCurrentCell then reports the cell that has the focus.
 */
#include "MemoryMapAccessible.h"

#include "Accessibility.h"
#include "AccessibleList.h"
#include "MemoryMapView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

namespace {

class MapCellInterface : public AccessibleListItem {
public:
    MapCellInterface(MemoryMapView* map, QAccessibleInterface* list, int index)
        : AccessibleListItem(list, index), map_(map) {}

    // A client may hold a cell after the map is destroyed, which clears map_, or after a shorter
    // image has left its index past the end.
    bool isValid() const override { return map_ != nullptr && Index() < List()->childCount(); }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) {
            return {};
        }
        if (t == QAccessible::Name) {
            // The name is the tool tip at the cell's centre, so the spoken text and the hovered
            // text cannot drift apart.
            return map_->ToolTipAt(map_->CellRect(Index()).center());
        }
        // The cell the focus entered the map at carries the map's summary,
        // which a reader would not say otherwise: it hears the map and the
        // cell at once, and says the cell.
        if (t == QAccessible::Description && map_->FocusEnteredAtCurrentCell() &&
            map_->CurrentCell() == Index() && map_->hasFocus()) {
            return map_->accessibleDescription();
        }
        return {};
    }
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect cell = map_->CellRect(Index());
        return {map_->mapToGlobal(cell.topLeft()), cell.size()};
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        state.selectable = true;
        state.readOnly = true;
        const bool current = isValid() && map_->CurrentCell() == Index();
        state.selected = current;
        state.focused = current && map_->hasFocus();
        return state;
    }

private:
    QPointer<MemoryMapView> map_;
};

class MapInterface : public QAccessibleWidget {
public:
    // The lambda captures this, so the cells it makes refer to this interface as their list.
    explicit MapInterface(MemoryMapView* map)
        : QAccessibleWidget(map, QAccessible::List),
          cells_([this](int index) { return new MapCellInterface(Map(), this, index); }) {}

    MemoryMapView* Map() const { return static_cast<MemoryMapView*>(widget()); }

    int childCount() const override {
        // Stops at the cells the view draws, (4 + 2) * 32 = 192: an image of 200 roles has 192
        // children.
        return static_cast<int>(std::min<std::size_t>(Map()->Map().roles.size(), kCells));
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        // The range was checked above, so Row is given only indexes of cells that exist now.
        return cells_.Row(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return cells_.IndexOf(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // x and y are screen coordinates, as is each cell's rect(). Points in the gutter or the
        // legend match no cell.
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* cell = child(i);
            if (cell->rect().contains(x, y)) {
                return cell;
            }
        }
        return nullptr;
    }

private:
    // The image and the overflow rows drawn below it.
    static constexpr std::size_t kCells =
        static_cast<std::size_t>(4 + MemoryMapView::kOverflowRows) * 32;
    // Mutable because child() is const but has to fetch interfaces from it.
    mutable AccessibleRows cells_;
};

QAccessibleInterface* MapFactory(const QString& className, QObject* object) {
    // Null for other classes lets Qt go on to its other factories.
    if (className == QLatin1String("MemoryMapView")) {
        return new MapInterface(static_cast<MemoryMapView*>(object));
    }
    return nullptr;
}

} // namespace

namespace accessibility {

void InstallMemoryMapInterface() {
    // The initialiser of a static local runs once, so every map may call this from its constructor
    // without registering the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&MapFactory);
        return true;
    }();
    (void)installed;
}

void TellCurrentCell(MemoryMapView* map) {
    // A call queued by the view can arrive after the focus has left or the map was cleared; both
    // are tested here, at the time of telling.
    if (map->CurrentCell() < 0 || !map->hasFocus()) {
        return;
    }
    accessibility::TellFocusedChild(map, map->CurrentCell());
}

} // namespace accessibility
