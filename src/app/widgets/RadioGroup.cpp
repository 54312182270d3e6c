/*
 * Builds a column of radio buttons whose ids in the button group are their positions, so the
 * checked id doubles as the item index. Selections come out as Clicked, and an application-wide
 * watch on focus changes yields Entered. Clearing the selection goes through SetRadioChecked,
 * which has to lift exclusivity for a moment.
 */
#include "RadioGroup.h"

#include <QApplication>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(8, 4, 8, 4);
    for (const QString& text : items) {
        auto* item = new QRadioButton(text, this);
        // The id is the size before push_back, so the first item gets 0 and ids match positions in
        // items_.
        group_->addButton(item, static_cast<int>(items_.size()));
        layout->addWidget(item);
        items_.push_back(item);
        // A switch toggles two buttons, one off and one on; passing on only the latter gives one
        // Clicked.
        connect(item, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                emit Clicked();
            }
        });
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const bool wasInside = old != nullptr && (old == this || isAncestorOf(old));
        const bool isInside = now != nullptr && (now == this || isAncestorOf(now));
        if (isInside) {
            // Set before Entered is emitted, so its handlers already read the new value; a move
            // between items sets it to false.
            focusCameFromOutside_ = !wasInside;
        }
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
    // An index outside the items, such as -1, clears the selection.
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
        // An exclusive group refuses to uncheck its checked button, so the rule is suspended
        // around the call.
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
