#pragma once
// A multi-line edit that wraps its text and never takes a line break; its
// filter and limit hold for every route, as in WizardLineEdit.

#include "InputRules.h"

#include <QPlainTextEdit>

class WizardMemo : public QPlainTextEdit, public InputRules {
    Q_OBJECT
public:
    explicit WizardMemo(QWidget* parent = nullptr);

    // Empties the memo without raising its change event.
    void ClearQuietly();
    // Adds a line as the program does: raises the change event and leaves
    // nothing to undo.
    void AppendLine(const QString& text);
    void InsertTyped(const QString& text);
    void UndoChecked();
    void RedoChecked();

    // The memo shows this many characters of its font on this many lines.
    void SetDisplaySize(int characters, int lines);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    void StepHistory(bool back);
    int displayCharacters_ = 40;
    int displayLines_ = 2;
};
