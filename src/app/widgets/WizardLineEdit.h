#pragma once
// A one-line edit whose key filter and character limit hold for every route
// by which text can reach it: typing, pasting, dropping, composing, undoing.

#include "InputRules.h"

#include <QLineEdit>

class WizardLineEdit : public QLineEdit, public InputRules {
    Q_OBJECT
public:
    explicit WizardLineEdit(QWidget* parent = nullptr);

    // Inserts text as if typed: filtered and limited, replacing the selection.
    void InsertTyped(const QString& text);
    void PasteFiltered();
    // Undo and redo, each refused when it would bring back text that the
    // filter or the limit refuses now.
    void UndoChecked();
    void RedoChecked();
    // Empties the edit as the program does: raises the change event and,
    // like setText, leaves nothing to undo.
    void Empty() { setText(QString()); }

    // The edit is wide enough to show this many characters of its font.
    void SetDisplayWidth(int characters) { displayCharacters_ = characters; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void StepHistory(bool back);
    int displayCharacters_ = 0;
};
