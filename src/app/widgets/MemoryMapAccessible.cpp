#include "MemoryMapAccessible.h"

#include "Accessibility.h"
#include "MemoryMapView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

namespace {

class MapCellInterface : public QAccessibleInterface {
public:
    MapCellInterface(MemoryMapView* map, QAccessibleInterface* parent, int index)
        : map_(map), parent_(parent), index_(index) {}

    bool isValid() const override { return map_ != nullptr && index_ < parent_->childCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent_->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return parent_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) {
            return {};
        }
        return map_->ToolTipAt(map_->CellRect(index_).center());
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect cell = map_->CellRect(index_);
        return {map_->mapToGlobal(cell.topLeft()), cell.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        state.selectable = true;
        state.readOnly = true;
        const bool current = isValid() && map_->CurrentCell() == index_;
        state.selected = current;
        state.focused = current && map_->hasFocus();
        return state;
    }

private:
    QPointer<MemoryMapView> map_;
    QAccessibleInterface* parent_;
    int index_;
};

class MapInterface : public QAccessibleWidget {
public:
    explicit MapInterface(MemoryMapView* map) : QAccessibleWidget(map, QAccessible::List) {}
    ~MapInterface() override {
        for (QAccessible::Id id : cells_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    MemoryMapView* Map() const { return static_cast<MemoryMapView*>(widget()); }

    int childCount() const override {
        return static_cast<int>(std::min<std::size_t>(Map()->Map().roles.size(), kCells));
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        auto* self = const_cast<MapInterface*>(this);
        while (static_cast<int>(cells_.size()) <= index) {
            auto* cell = new MapCellInterface(Map(), self, static_cast<int>(cells_.size()));
            self->cells_.push_back(QAccessible::registerAccessibleInterface(cell));
        }
        return QAccessible::accessibleInterface(cells_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            if (QAccessible::accessibleInterface(cells_[i]) == child) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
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
    std::vector<QAccessible::Id> cells_;
};

QAccessibleInterface* MapFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("MemoryMapView")) {
        return new MapInterface(static_cast<MemoryMapView*>(object));
    }
    return nullptr;
}

} // namespace

namespace accessibility {

void InstallMemoryMapInterface() {
    static const bool installed = [] {
        QAccessible::installFactory(&MapFactory);
        return true;
    }();
    (void)installed;
}

void TellCurrentCell(MemoryMapView* map) {
    if (map->CurrentCell() < 0 || !map->hasFocus()) {
        return;
    }
    QAccessibleEvent focus(map, QAccessible::Focus);
    focus.setChild(map->CurrentCell());
    accessibility::Send(focus);
}

} // namespace accessibility
