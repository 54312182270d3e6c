/*
 * Implements a wrapped multi-line edit in which typed, pasted and composed text passes the shared
 * input rules, while the program's own AppendLine writes directly. Keys go to TakeTypedKey, and
 * clipboard or dropped data arrives in insertFromMimeData and goes on to InsertTyped. ClearQuietly
 * and AppendLine both drop the undo history, so StepHistory cannot step back across them.
 */
#include "WizardMemo.h"

#include "EditRoutes.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>

using namespace edit_routes;

WizardMemo::WizardMemo(QWidget* parent) : QPlainTextEdit(parent) {
    // Tab leaves the memo instead of typing a tab character.
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A bar that is always there keeps the wrapping width constant as text grows, and sizeHint
    // counts on its width.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void WizardMemo::ClearQuietly() {
    // Holds back the memo's signals, textChanged among them, until the function returns.
    const QSignalBlocker blocker(this);
    clear();
    document()->clearUndoRedoStacks();
}

void WizardMemo::AppendLine(const QString& text) {
    appendPlainText(text);
    document()->clearUndoRedoStacks();
}

void WizardMemo::UndoChecked() {
    StepHistory(true);
}

void WizardMemo::RedoChecked() {
    StepHistory(false);
}

void WizardMemo::StepHistory(bool back) {
    if (!isReadOnly() && TryHistoryStep(*this, back, [this] { return toPlainText(); })) {
        emit textChanged();
    }
}

void WizardMemo::SetDisplaySize(int characters, int lines) {
    displayCharacters_ = characters;
    displayLines_ = lines;
    // Layouts cache size hints, so they must be told that this one changed.
    updateGeometry();
}

QSize WizardMemo::sizeHint() const {
    const QFontMetrics metrics(font());
    const int margin = static_cast<int>(document()->documentMargin());
    const int frame = 2 * frameWidth();
    const int scrollBar = verticalScrollBar()->sizeHint().width();
    // For 40 characters and 5 lines: the width of 40 zeros and the height of 5 line spacings, plus
    // margins and frame, with the scroll bar added to the width.
    return {metrics.horizontalAdvance(QString(displayCharacters_, u'0')) + 2 * margin + frame +
                scrollBar + 4,
            metrics.lineSpacing() * displayLines_ + 2 * margin + frame};
}

QSize WizardMemo::minimumSizeHint() const {
    return sizeHint();
}

void WizardMemo::contextMenuEvent(QContextMenuEvent* event) {
    PopUpMenu(this, createStandardContextMenu(event->pos()), event->globalPos());
}

void WizardMemo::inputMethodEvent(QInputMethodEvent* event) {
    TakeInputMethod(*this, event,
                    [this](QInputMethodEvent* e) { QPlainTextEdit::inputMethodEvent(e); });
}

void WizardMemo::InsertTyped(const QString& text) {
    if (isReadOnly()) {
        return;
    }
    // Without a selection, start and end are both the cursor position.
    QTextCursor cursor = textCursor();
    const QString insertable =
        Typed(toPlainText(), cursor.selectionStart(), cursor.selectionEnd(), text);
    if (!insertable.isEmpty()) {
        cursor.insertText(insertable);
        // textCursor() gave a copy, so the moved cursor has to be set back to become the visible
        // one.
        setTextCursor(cursor);
        TypedIn();
    }
}

void WizardMemo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting the key also stops it from reaching a parent dialog, where Enter could press
        // the default button.
        event->accept(); // no line breaks
    } else if (!TakeTypedKey(*this, event)) {
        QPlainTextEdit::keyPressEvent(event);
    }
}

// QPlainTextEdit brings both pastes and drops here; the base version is not called, because it
// would insert the text unfiltered.
void WizardMemo::insertFromMimeData(const QMimeData* source) {
    if (source != nullptr && source->hasText()) {
        InsertTyped(source->text());
    }
}

bool WizardMemo::canInsertFromMimeData(const QMimeData* source) const {
    return source != nullptr && source->hasText();
}
