#include "WizardComboBox.h"

#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QPointer>

#include <vector>

namespace {

// One row of the list, a child of the list's interface.
class ComboRowInterface : public QAccessibleInterface {
public:
    ComboRowInterface(QComboBox* combo, QAccessibleInterface* parent, int row)
        : combo_(combo), parent_(parent), row_(row) {}

    bool isValid() const override { return combo_ != nullptr && row_ < combo_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent_->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return parent_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? combo_->itemText(row_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return parent_->rect(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        const bool chosen = isValid() && combo_->currentIndex() == row_;
        state.selected = chosen;
        state.focused = chosen && combo_->hasFocus();
        state.invisible = !chosen && !combo_->view()->isVisible();
        return state;
    }

private:
    QPointer<QComboBox> combo_;
    QAccessibleInterface* parent_;
    int row_;
};

// The list itself: its name from its label, its value and text the row
// chosen, its children the rows.
class ComboInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ComboInterface(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {
        addControllingSignal(QStringLiteral("currentIndexChanged(int)"));
    }
    ~ComboInterface() override {
        for (QAccessible::Id id : rows_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return Combo()->currentText();
        }
        if (t == QAccessible::Name) {
            // The caption without its accelerator and its colon.
            QString name = QAccessibleWidget::text(t);
            if (name.endsWith(QLatin1Char(':'))) {
                name.chop(1);
            }
            return name.trimmed();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.hasPopup = true;
        const bool open = Combo()->view()->isVisible();
        state.expanded = open;
        state.collapsed = !open;
        return state;
    }

    int childCount() const override { return Combo()->count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= Combo()->count()) {
            return nullptr;
        }
        auto* self = const_cast<ComboInterface*>(this);
        while (static_cast<int>(rows_.size()) <= index) {
            auto* row = new ComboRowInterface(Combo(), self, static_cast<int>(rows_.size()));
            self->rows_.push_back(QAccessible::registerAccessibleInterface(row));
        }
        return QAccessible::accessibleInterface(rows_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (QAccessible::accessibleInterface(rows_[i]) == child) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override { return {showMenuAction()}; }
    void doAction(const QString& action) override {
        if (action == showMenuAction()) {
            Combo()->showPopup();
        }
    }

    // The text is the chosen row, read-only.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        return Combo()->currentText().mid(start, end - start);
    }
    int characterCount() const override {
        return static_cast<int>(Combo()->currentText().size());
    }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    std::vector<QAccessible::Id> rows_;
};

QAccessibleInterface* ComboFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("WizardComboBox")) {
        return new ComboInterface(static_cast<QComboBox*>(object));
    }
    return nullptr;
}

} // namespace

WizardComboBox::WizardComboBox(QWidget* parent) : QComboBox(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(&ComboFactory);
        return true;
    }();
    (void)installed;
    connect(this, &QComboBox::currentIndexChanged, this, &WizardComboBox::TellChosenRow);
}

// While the list has the focus, the reader's focus goes to the row now
// chosen, and so the reader speaks it.
void WizardComboBox::TellChosenRow() {
    if (hasFocus() && currentIndex() >= 0) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(currentIndex());
        accessibility::Send(focus);
    }
}
