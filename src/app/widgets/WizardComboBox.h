#pragma once
// A drop-down list that tells a screen reader its chosen row: as its value
// and text when it gets the focus, and by moving the reader's focus to the
// row chosen whenever the choice changes, by the keyboard or by the program.
// (Qt's own combo box offers the row only through a selection interface that
// its AT-SPI bridge does not provide, so readers hear nothing.)

#include <QComboBox>

class WizardComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit WizardComboBox(QWidget* parent = nullptr);

    void showPopup() override;
    void hidePopup() override;

    // The row a reader has the focus on: in the open list the row under the
    // cursor, otherwise the chosen one; -1 when the list has no focus.
    int FocusedRow() const;

private:
    void TellChosenRow();
    // The reader's focus goes to a row of the list.
    void TellRow(int row);
};
