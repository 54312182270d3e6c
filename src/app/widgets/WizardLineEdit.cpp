/*
 * Sends text from the keyboard, clipboard, middle button and input methods through the shared
 * input rules before it reaches the line edit. Pastes of both kinds meet in InsertTyped, where
 * Typed decides what may go in; keys and composed text go through TakeTypedKey and
 * TakeInputMethod. Undo and redo share StepHistory. The size hints follow the display width once
 * one is set.
 */
#include "WizardLineEdit.h"

#include "Accessibility.h"
#include "EditRoutes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleOptionFrame>

using namespace edit_routes;

WizardLineEdit::WizardLineEdit(QWidget* parent) : QLineEdit(parent) {
    setAcceptDrops(false);
    accessibility::UseOwnTextInterface(this);
}

void WizardLineEdit::InsertTyped(const QString& text) {
    if (isReadOnly()) {
        return;
    }
    // QLineEdit reports -1 as selectionStart without a selection, so the cursor position stands in
    // at both ends as an empty range.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    const QString insertable = Typed(this->text(), start, end, text);
    if (!insertable.isEmpty()) {
        // QLineEdit's insert replaces the selection itself, matching the range given to Typed.
        insert(insertable);
        TypedIn();
    }
}

void WizardLineEdit::PasteFiltered() {
    InsertTyped(QGuiApplication::clipboard()->text());
}

void WizardLineEdit::UndoChecked() {
    StepHistory(true);
}

void WizardLineEdit::RedoChecked() {
    StepHistory(false);
}

void WizardLineEdit::StepHistory(bool back) {
    if (!isReadOnly() && TryHistoryStep(*this, back, [this] { return text(); })) {
        emit textChanged(text());
        emit textEdited(text());
    }
}

QSize WizardLineEdit::sizeHint() const {
    const QSize natural = QLineEdit::sizeHint();
    if (displayCharacters_ <= 0) {
        return natural;
    }
    // A width of 10 measures eleven zeros, one spare, and the style then adds its frame; the
    // height stays the natural one.
    const QFontMetrics metrics(font());
    const QMargins margins = textMargins();
    // QLineEdit keeps two pixels of room on each side of its text.
    const QSize contents(metrics.horizontalAdvance(QString(displayCharacters_ + 1, u'0')) +
                             margins.left() + margins.right() + 4,
                         metrics.height() + margins.top() + margins.bottom());
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QSize framed = style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, this);
    return {framed.width(), natural.height()};
}

QSize WizardLineEdit::minimumSizeHint() const {
    const QSize hint = sizeHint();
    // The minimum width equals the preferred one, so a layout keeps room for the requested
    // characters.
    return displayCharacters_ > 0 ? QSize(hint.width(), QLineEdit::minimumSizeHint().height())
                                  : QLineEdit::minimumSizeHint();
}

void WizardLineEdit::keyPressEvent(QKeyEvent* event) {
    // Paste is taken before the other keys, so the base class does not insert the clipboard
    // unfiltered.
    if (event->matches(QKeySequence::Paste)) {
        PasteFiltered();
        event->accept();
    } else if (!TakeTypedKey(*this, event)) {
        QLineEdit::keyPressEvent(event);
    }
}

void WizardLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    TakeInputMethod(*this, event, [this](QInputMethodEvent* e) { QLineEdit::inputMethodEvent(e); });
}

void WizardLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    PopUpMenu(this, createStandardContextMenu(), event->globalPos());
}

void WizardLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    // Where the platform has a selection clipboard, as X11 does, the middle button pastes it.
    // Returning early keeps QLineEdit from inserting the same text by its own route.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        InsertTyped(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
