#include "WizardWidgets.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// A key that types a printable character, not a shortcut.
bool TypesText(const QKeyEvent* event) {
    const QString text = event->text();
    return !text.isEmpty() && text.front().unicode() >= 0x20 && text.front().unicode() != 0x7F &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}
} // namespace

QString InputRules::Insertable(const QString& offered, int lengthAfterRemovingSelection) const {
    QString accepted;
    for (QChar c : offered) {
        if (!filter_ || filter_(c)) {
            accepted.append(c);
        }
    }
    const int room = limit_ - lengthAfterRemovingSelection;
    return room <= 0 ? QString() : accepted.left(room);
}

WizardLineEdit::WizardLineEdit(QWidget* parent) : QLineEdit(parent) {
    setAcceptDrops(false);
}

void WizardLineEdit::InsertTyped(const QString& text) {
    if (isReadOnly()) {
        return;
    }
    const int after = static_cast<int>(this->text().size() - selectedText().size());
    const QString insertable = Insertable(text, after);
    if (!insertable.isEmpty()) {
        insert(insertable);
    }
}

void WizardLineEdit::PasteFiltered() {
    InsertTyped(QGuiApplication::clipboard()->text());
}

void WizardLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        PasteFiltered();
        event->accept();
        return;
    }
    if (TypesText(event)) {
        InsertTyped(event->text());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void WizardLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &WizardLineEdit::PasteFiltered);
        }
    }
    menu->popup(event->globalPos());
}

void WizardLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        InsertTyped(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

WizardMemo::WizardMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void WizardMemo::ClearQuietly() {
    const QSignalBlocker blocker(this);
    clear();
}

void WizardMemo::InsertTyped(const QString& text) {
    if (isReadOnly()) {
        return;
    }
    QTextCursor cursor = textCursor();
    const int after = static_cast<int>(toPlainText().size() - cursor.selectedText().size());
    const QString insertable = Insertable(text, after);
    if (!insertable.isEmpty()) {
        cursor.insertText(insertable);
        setTextCursor(cursor);
    }
}

void WizardMemo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept(); // no line breaks
        return;
    }
    if (TypesText(event)) {
        InsertTyped(event->text());
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void WizardMemo::insertFromMimeData(const QMimeData* source) {
    if (source != nullptr && source->hasText()) {
        InsertTyped(source->text());
    }
}

bool WizardMemo::canInsertFromMimeData(const QMimeData* source) const {
    return source != nullptr && source->hasText();
}

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(8, 4, 8, 4);
    for (const QString& text : items) {
        auto* item = new QRadioButton(text, this);
        group_->addButton(item, static_cast<int>(items_.size()));
        layout->addWidget(item);
        items_.push_back(item);
        connect(item, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                emit Clicked();
            }
        });
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const bool wasInside = old != nullptr && (old == this || isAncestorOf(old));
        const bool isInside = now != nullptr && (now == this || isAncestorOf(now));
        if (isInside && !wasInside) {
            emit Entered();
        }
    });
}

int RadioGroup::ItemIndex() const {
    return group_->checkedId();
}

void RadioGroup::SetItemIndex(int index) {
    if (index >= 0 && index < Count()) {
        Item(index)->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = group_->checkedButton()) {
        SetRadioChecked(static_cast<QRadioButton*>(checked), false);
    }
}

void SetRadioChecked(QRadioButton* button, bool checked) {
    if (checked || !button->isChecked()) {
        button->setChecked(checked);
        return;
    }
    QButtonGroup* group = button->group();
    if (group != nullptr) {
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(true);
    } else {
        const bool autoExclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(autoExclusive);
    }
}

Notebook::Notebook(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new NotebookTabBar(this));
}

void Notebook::RequestPage(int index) {
    if (index == currentIndex() || index < 0 || index >= count()) {
        return;
    }
    if (!handler_ || handler_(index)) {
        setCurrentIndex(index);
    }
}

void Notebook::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int last = count() - 1;
    if (control && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown)) {
        RequestPage(currentIndex() == last ? 0 : currentIndex() + 1);
    } else if (control && (event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp)) {
        RequestPage(currentIndex() == 0 ? last : currentIndex() - 1);
    } else {
        QTabWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void NotebookTabBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int index = tabAt(event->position().toPoint());
        if (index >= 0) {
            notebook_->RequestPage(index);
        }
        event->accept();
        return;
    }
    QTabBar::mousePressEvent(event);
}

void NotebookTabBar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        notebook_->RequestPage(currentIndex() - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        notebook_->RequestPage(currentIndex() + 1);
        break;
    default:
        QTabBar::keyPressEvent(event);
        return;
    }
    event->accept();
}

void NotebookTabBar::wheelEvent(QWheelEvent* event) {
    event->ignore();
}
