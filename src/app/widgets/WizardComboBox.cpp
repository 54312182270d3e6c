/*
 * Gives the drop-down list its own accessible interface and moves a screen reader's focus along
 * its rows. ComboFactory answers Qt's request with a ComboInterface, whose children are
 * ComboRowInterface objects. A changed choice and a moving popup cursor both lead to TellRow, but
 * their handlers take opposite cases of popup visibility, so they do not both report the same
 * move. FocusedRow serves the row states as well as showPopup, which keeps the state a reader
 * queries in step with the row it was told.
 */
#include "WizardComboBox.h"

#include "Accessibility.h"
#include "AccessibleList.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTimer>

#include <vector>

namespace {

// One row of the list, a child of the list's interface.
class ComboRowInterface : public AccessibleListItem {
public:
    ComboRowInterface(QComboBox* combo, QAccessibleInterface* list, int row)
        : AccessibleListItem(list, row), combo_(combo) {}

    // A reader may hold a row after the list has shrunk or gone: the guarded pointer turns null
    // with the box, and the index is checked against the present count.
    bool isValid() const override { return combo_ != nullptr && Index() < combo_->count(); }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? combo_->itemText(Index()) : QString();
    }
    QRect rect() const override { return List()->rect(); }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        const bool chosen = isValid() && combo_->currentIndex() == Index();
        state.selected = chosen;
        // The downcast relies on ComboFactory, which builds these interfaces for WizardComboBox
        // objects only.
        state.focused =
            isValid() && static_cast<WizardComboBox*>(combo_.data())->FocusedRow() == Index();
        // With the popup closed only the chosen row can be seen, so the others count as invisible;
        // with it open none is marked so.
        state.invisible = !chosen && !combo_->view()->isVisible();
        return state;
    }

private:
    QPointer<QComboBox> combo_;
};

// The list itself: its name from its label, its value and text the row
// chosen, its children the rows.
class ComboInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ComboInterface(QComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox),
          rows_([this](int row) { return new ComboRowInterface(Combo(), this, row); }) {
        addControllingSignal(QStringLiteral("currentIndexChanged(int)"));
    }
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            // The cast must be explicit: with two base classes the text interface lies at a
            // different address from the object's start, and a void pointer carries no type to
            // correct it later.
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
            // Trimming comes after the colon is cut, so "Size :" ends as "Size" without the space.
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
        // Row numbers are checked above against the current count, so rows_ is asked only for rows
        // that exist.
        return rows_.Row(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return rows_.IndexOf(child);
    }
    // Rows are not found by position, since each reports the rectangle of the whole list.
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override { return {showMenuAction()}; }
    void doAction(const QString& action) override {
        if (action == showMenuAction()) {
            // The call is virtual and reaches WizardComboBox::showPopup, so opening by a reader's
            // action also moves the reader's focus to a row.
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
        // The end is exclusive: for "North", 1 to 3 gives "or".
        return Combo()->currentText().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Combo()->currentText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    // Mutable because the const child() and indexOfChild() work through it.
    mutable AccessibleRows rows_;
};

QAccessibleInterface* ComboFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("WizardComboBox")) {
        return new ComboInterface(static_cast<QComboBox*>(object));
    }
    // A null answer tells Qt to try the other factories and its own interfaces, so other widgets
    // are unaffected.
    return nullptr;
}

} // namespace

WizardComboBox::WizardComboBox(QWidget* parent) : QComboBox(parent) {
    // The static initialiser runs once per process, so the factory is installed a single time
    // however many boxes are made.
    static const bool installed = [] {
        QAccessible::installFactory(&ComboFactory);
        return true;
    }();
    (void)installed;
    connect(this, &QComboBox::currentIndexChanged, this, &WizardComboBox::TellChosenRow);
    // Moving the cursor in the open popup does not change currentIndex, so the signal above stays
    // silent and the view's selection model has to be watched too.
    connect(view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (view()->isVisible()) {
                    TellRow(current.row());
                }
            });
}

// While the list has the focus, the reader's focus goes to the row now
// chosen, and so the reader speaks it.
void WizardComboBox::TellChosenRow() {
    // Without the focus a change made by the program must not pull the reader here; while the
    // popup is open, the selection model's handler does the telling.
    if (hasFocus() && currentIndex() >= 0 && !view()->isVisible()) {
        TellRow(currentIndex());
    }
}

void WizardComboBox::TellRow(int row) {
    // An invalid model index has row -1, so a popup without a current row ends here.
    if (row < 0 || row >= count()) {
        return;
    }
    accessibility::TellFocusedChild(this, row);
}

int WizardComboBox::FocusedRow() const {
    // The popup is asked first because the box's own focus does not matter while it is open.
    if (view()->isVisible()) {
        return view()->currentIndex().row();
    }
    return hasFocus() ? currentIndex() : -1;
}

// The open list is this list's rows: the reader's focus is on the row
// under the cursor as it moves, and back on the chosen one when it closes.
void WizardComboBox::showPopup() {
    QComboBox::showPopup();
    // Comes after the base call: only when the view is visible does FocusedRow give the row under
    // the cursor.
    TellRow(FocusedRow());
}

void WizardComboBox::hidePopup() {
    // Read before the base call hides the view; a hidePopup on a closed list then tells nothing.
    const bool wasOpen = view()->isVisible();
    QComboBox::hidePopup();
    if (wasOpen) {
        QPointer<WizardComboBox> self(this);
        // Waits for the event loop so that the closing can finish first. Focus and visibility are
        // checked again then, so a list reopened or left in the meantime is not reported.
        QTimer::singleShot(0, this, [self] {
            if (self && self->hasFocus() && !self->view()->isVisible()) {
                self->TellRow(self->currentIndex());
            }
        });
    }
}
