#pragma once

#include <QGroupBox>

#include <vector>

class QButtonGroup;
class QRadioButton;

// A captioned group of radio items with an item index (-1 for none).
// Clicked runs whenever an item becomes selected, by the user or the
// program; clearing the selection raises nothing. Entered runs when the
// keyboard focus moves into the group from outside it; a screen reader is
// told the group's name (and whether a choice is required) then, not again
// as the arrow keys move from item to item.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    int Count() const { return static_cast<int>(items_.size()); }
    // Whether the item that has the focus got it from outside the group.
    bool FocusCameFromOutside() const { return focusCameFromOutside_; }

signals:
    void Clicked();
    void Entered();

private:
    QButtonGroup* group_;
    std::vector<QRadioButton*> items_;
    bool focusCameFromOutside_ = true;
};

// Checks or unchecks a radio button of an exclusive group from the program;
// only checking raises its click.
void SetRadioChecked(QRadioButton* button, bool checked);
