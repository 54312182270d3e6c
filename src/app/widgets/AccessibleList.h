#pragma once
// The pieces a list told to a screen reader is made of, shared by the
// drop-down lists and the memory map: a row (a leaf child of the list's
// interface) and the list's rows, made when first asked for.

#include <QAccessible>
#include <QAccessibleInterface>

#include <functional>
#include <vector>

class AccessibleListItem : public QAccessibleInterface {
public:
    AccessibleListItem(QAccessibleInterface* list, int index) : list_(list), index_(index) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return list_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }

protected:
    QAccessibleInterface* List() const { return list_; }
    int Index() const { return index_; }

private:
    QAccessibleInterface* list_;
    int index_;
};

// A list's rows, registered with Qt as they are first asked for and
// unregistered with the list.
class AccessibleRows {
public:
    using Make = std::function<QAccessibleInterface*(int index)>;
    explicit AccessibleRows(Make make) : make_(std::move(make)) {}
    ~AccessibleRows() {
        for (QAccessible::Id id : ids_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    AccessibleRows(const AccessibleRows&) = delete;
    AccessibleRows& operator=(const AccessibleRows&) = delete;

    QAccessibleInterface* Row(int index) {
        while (static_cast<int>(ids_.size()) <= index) {
            ids_.push_back(
                QAccessible::registerAccessibleInterface(make_(static_cast<int>(ids_.size()))));
        }
        return QAccessible::accessibleInterface(ids_[static_cast<std::size_t>(index)]);
    }
    int IndexOf(const QAccessibleInterface* row) const {
        for (std::size_t i = 0; i < ids_.size(); ++i) {
            if (QAccessible::accessibleInterface(ids_[i]) == row) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    Make make_;
    std::vector<QAccessible::Id> ids_;
};
