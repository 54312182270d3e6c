/*
 * Answers an assistive technology's questions about a QLineEdit straight from the widget, so no
 * copy of the text, caret or selection can go stale. Qt reaches the text and editing calls through
 * interface_cast. Reading goes by displayText(), so a masked field answers with its mask
 * characters, while the editing calls change text() and write the whole string back with setText.
 * The queries before, at and after an offset meet in Piece, which leaves the cutting to
 * text_boundaries::Find.
 */
#include "LineEditAccessible.h"

#include "TextBoundaries.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTextLayout>
#include <QValidator>

namespace {

using text_boundaries::Where;

class LineEditInterface : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit LineEditInterface(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {
        // Objects connected to these signals are reported as controlled by the edit, so the
        // strings must match the signatures of QLineEdit's signals.
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

    // The result travels as void*, and each base sits at its own address within the object. The
    // static_cast picks the right one; returning plain this would hand Qt a pointer to the wrong
    // part.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // Value is what the edit displays. Other kinds, and an empty value, go to the base class; a
    // description still empty after that falls back on the placeholder, so an explicit description
    // wins over it.
    QString text(QAccessible::Text t) const override {
        QString text = t == QAccessible::Value ? Edit()->displayText() : QString();
        if (text.isEmpty()) {
            text = QAccessibleWidget::text(t);
        }
        if (text.isEmpty() && t == QAccessible::Description) {
            text = Edit()->placeholderText();
        }
        return text;
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        // validate may rewrite the string it is given, so it works on a copy, and that copy is
        // what the edit receives. Intermediate input is refused like invalid input: only
        // Acceptable passes.
        QString checked = text;
        int position = 0;
        if (Edit()->validator() != nullptr &&
            Edit()->validator()->validate(checked, position) != QValidator::Acceptable) {
            return;
        }
        Edit()->setText(checked);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = state.readOnly || Edit()->isReadOnly();
        // Any echo mode but Normal counts as a password field, including the one that shows
        // nothing at all.
        state.passwordEdit = state.passwordEdit || Edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // Text
    QString text(int startOffset, int endOffset) const override {
        // Offsets are half-open UTF-16 positions: 2 to 5 gives the three characters 2, 3 and 4. A
        // reversed range gives an empty text, since mid would take a negative length of -1 as "to
        // the end".
        if (startOffset > endOffset) {
            return {};
        }
        return Edit()->displayText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Edit()->displayText().size()); }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }

    // The edit's text carries no attributes: one run over the whole text,
    // so that a reader that joins the runs reads the text whole.
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        return Piece(offset, boundary, Where::Before, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        return Piece(offset, boundary, Where::At, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        return Piece(offset, boundary, Where::After, startOffset, endOffset);
    }

    // The character's box as the edit lays out its text, at its top margin.
    QRect characterRect(int offset) const override {
        // An offset at or past the end has no character, and so gets an empty rectangle instead of
        // a box after the text.
        const QString character = text(offset, offset + 1);
        if (character.isEmpty()) {
            return {};
        }
        // The text is laid out afresh as one line in the edit's font, because only a layout can
        // tell where a character starts once kerning and shaping have moved it.
        QTextLayout layout(Edit()->displayText(), Edit()->font());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const QFontMetrics metrics(Edit()->font());
        const QRect box(qRound(line.cursorToX(offset)), Edit()->textMargins().top(),
                        metrics.horizontalAdvance(character), metrics.height());
        // The box is built in the edit's own coordinates; accessibility clients expect screen
        // coordinates.
        return {Edit()->mapToGlobal(box.topLeft()), box.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        // Each caret move makes the edit scroll until the caret shows. The end goes first and the
        // start last, so the start is in view even when the range is wider than the edit. The
        // caret is left at startIndex.
        Edit()->setCursorPosition(endIndex);
        Edit()->setCursorPosition(startIndex);
    }

    // A line edit holds at most one selection, so 0 is the only index the selection calls below
    // act on.
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0) {
            return;
        }
        *startOffset = Edit()->selectionStart();
        *endOffset = *startOffset + static_cast<int>(Edit()->selectedText().size());
    }
    // There is no second selection to add, so this replaces the current one.
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) {
            // QLineEdit takes a start and a length, not an end: 3 to 7 becomes start 3, length 4.
            Edit()->setSelection(startOffset, endOffset - startOffset);
        }
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            Edit()->deselect();
        }
    }

    // Editable text
    void deleteText(int startOffset, int endOffset) override {
        Edit()->setText(Edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override {
        Edit()->setText(Edit()->text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        Edit()->setText(Edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // Resolves the offset and copies the piece's bounds out. Both out pointers are written
    // unconditionally, so callers must pass valid ones.
    QString Piece(int offset, QAccessible::TextBoundaryType boundary, Where where, int* startOffset,
                  int* endOffset) const {
        if (offset == -2) { // the caret, as assistive technologies may write it
            offset = cursorPosition();
        }
        const text_boundaries::Piece piece =
            text_boundaries::Find(Edit()->displayText(), offset, boundary, where);
        *startOffset = piece.start;
        *endOffset = piece.end;
        return piece.text;
    }
};

} // namespace

namespace accessibility {

QAccessibleInterface* NewLineEditInterface(QLineEdit* edit) {
    return new LineEditInterface(edit);
}

// The class is local to this file, so other code can recognise its objects only through this test.
// A null pointer gives false.
bool IsLineEditInterface(QAccessibleInterface* made) {
    return dynamic_cast<LineEditInterface*>(made) != nullptr;
}

} // namespace accessibility
