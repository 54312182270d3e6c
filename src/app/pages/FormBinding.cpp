#include "FormBinding.h"

#include "RadioGroup.h"
#include "UserDialogs.h"
#include "WizardLineEdit.h"
#include "WizardMemo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>
#include <utility>

using kelmark::form::Control;
using kelmark::form::ControlKind;
using kelmark::form::ControlState;
using kelmark::form::InfoOf;
using kelmark::form::MessageKind;
using kelmark::form::Outcome;

FormBinding::FormBinding(kelmark::form::WizardForm& form, UserDialogs& dialogs, QObject* parent)
    : QObject(parent), form_(form), dialogs_(dialogs) {}

QWidget* FormBinding::WidgetOf(Control control) const {
    return control == Control::None ? nullptr : widgets_.at(static_cast<std::size_t>(control));
}

QWidget* FormBinding::FocusTarget(Control control) const {
    QWidget* widget = WidgetOf(control);
    if (auto* group = qobject_cast<RadioGroup*>(widget)) {
        const int checked = group->ItemIndex();
        return group->Item(checked >= 0 ? checked : 0);
    }
    return widget;
}

void FormBinding::Bind(Control control, QWidget* widget) {
    // A widget carries its control's name: tests, tools and readers find it by that.
    Q_ASSERT(widget->objectName() == QLatin1String(kelmark::form::NameOf(control)));
    widgets_.at(static_cast<std::size_t>(control)) = widget;
    // An edit the form refuses is taken back: the widget shows the form.
    auto edited = [this, control](const QString& text) {
        if (showing_) {
            return;
        }
        if (typed_ && typedField_ == control) {
            // The widget inserting typed text: the form holds the text
            // already, and what the typing did is shown once it is in.
            if (text == FromForm(form_.State(control).text)) {
                ShowTyped();
            }
            return;
        }
        if (!Run([&] { return form_.EditText(control, ToForm(text)); })) {
            ShowControl(control);
        }
    };
    // The form takes what is typed, and says whether an edit (undo, redo)
    // may leave a whole text.
    const kelmark::form::WizardForm& form = form_;
    FieldRules rules{
        [this, control](const QString& text, int start, int end, const QString& offered) {
            return Type(control, text, start, end, offered);
        },
        [this] { ShowTyped(); },
        [&form, control](const QString& text) { return form.Keeps(control, ToForm(text)); }};
    if (auto* edit = qobject_cast<WizardLineEdit*>(widget)) {
        edit->SetRules(rules);
        connect(edit, &QLineEdit::textChanged, this, edited);
    } else if (auto* memo = qobject_cast<WizardMemo*>(widget)) {
        memo->SetRules(rules);
        connect(memo, &QPlainTextEdit::textChanged, this,
                [memo, edited] { edited(memo->toPlainText()); });
    } else if (auto* secret = qobject_cast<QLineEdit*>(widget)) {
        connect(secret, &QLineEdit::textChanged, this, edited);
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        connect(list, &QComboBox::activated, this, [this, control](int index) {
            Run([&] { return form_.ChooseItem(control, index); });
        });
    } else if (auto* group = qobject_cast<RadioGroup*>(widget)) {
        connect(group, &RadioGroup::Clicked, this, [this, control, group] {
            if (!showing_) {
                Run([&] { return form_.ChooseItem(control, group->ItemIndex()); });
            }
        });
        connect(group, &RadioGroup::Entered, this, [this, control] {
            if (!showing_) {
                Run([&] { return form_.FocusEntered(control); });
            }
        });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::toggled, this, [this, control](bool checked) {
            if (!showing_ && (checked || InfoOf(control).kind == ControlKind::CheckBox)) {
                Run([&] { return form_.Check(control, checked); });
            }
        });
    }
    ShowControl(control);
}

bool FormBinding::Run(const std::function<Outcome()>& act) {
    ShowTyped(); // what earlier typing did is shown before what this act does
    const Outcome outcome = act();
    Show(outcome);
    emit Acted();
    return outcome.accepted;
}

namespace {
// The characters (code points) before a UTF-16 position of a text.
int CharactersBefore(const QString& text, int position) {
    int characters = 0;
    for (int i = 0; i < position && i < text.size(); ++i) {
        if (!text.at(i).isLowSurrogate()) {
            ++characters;
        }
    }
    return characters;
}
} // namespace

QString FormBinding::Type(Control field, const QString& text, int selectionStart, int selectionEnd,
                          const QString& offered) {
    ShowTyped();
    const int start = std::min(selectionStart, selectionEnd);
    const int end = std::max(selectionStart, selectionEnd);
    Outcome outcome = form_.TypeText(field, CharactersBefore(text, start),
                                     CharactersBefore(text, end), ToForm(offered));
    const QString inserted = FromForm(outcome.inserted);
    QString after = text;
    after.replace(start, end - start, inserted);
    if (outcome.accepted && !inserted.isEmpty() && after == FromForm(form_.State(field).text)) {
        // The widget inserts the text itself; the other controls the typing
        // changed and what it left out are shown once it is in (the widget
        // says so through the rules' typedIn).
        typed_ = std::move(outcome);
        typedField_ = field;
        return inserted;
    }
    // Nothing went in (what was left out is said), or a rule took some of it
    // back: the field shows the form's text.
    Show(outcome);
    emit Acted();
    return {};
}

void FormBinding::ShowTyped() {
    if (!typed_) {
        return;
    }
    const Outcome outcome = std::move(*typed_);
    typed_.reset();
    typedField_ = Control::None;
    Show(outcome);
    emit Acted();
}

void FormBinding::Show(const Outcome& outcome) {
    for (Control control : outcome.changed) {
        ShowControl(control);
    }
    // One notice for the act (what typing left out comes first).
    QStringList notices;
    for (const auto& announcement : outcome.announcements) {
        notices << FromForm(announcement);
    }
    for (const auto& message : outcome.messages) {
        const QString text = FromForm(message.text);
        switch (message.kind) {
        case MessageKind::Message:
            dialogs_.ShowMessage(text);
            break;
        case MessageKind::Information:
            dialogs_.ShowInformation(text);
            break;
        case MessageKind::Error:
            dialogs_.ShowError(text);
            break;
        }
    }
    // Said once the messages are read (a code verified, then what its list
    // changed).
    if (!notices.isEmpty()) {
        emit Announce(notices.join(QLatin1Char(' ')));
    }
    if (QWidget* focus = FocusTarget(outcome.focus)) {
        if (InfoOf(outcome.focus).kind == ControlKind::SecretEdit) {
            // Typing again replaces a code that was refused.
            focus->window()->raise();
            focus->window()->activateWindow();
            static_cast<QLineEdit*>(focus)->selectAll();
        }
        focus->setFocus(Qt::OtherFocusReason);
    }
}

void FormBinding::ShowAll() {
    for (Control control : kelmark::form::AllControls()) {
        ShowControl(control);
    }
}

void FormBinding::ShowControl(Control control) {
    QWidget* widget = WidgetOf(control);
    if (widget == nullptr || control == Control::Pages) {
        return; // the notebook turns its own pages once the form allows it
    }
    const ControlState& state = form_.State(control);
    const bool outer = showing_;
    showing_ = true;
    const QString text = FromForm(state.text);
    if (auto* edit = qobject_cast<WizardLineEdit*>(widget)) {
        if (edit->text() != text) {
            edit->setText(text);
        }
        edit->SetLimit(state.limit);
        edit->setReadOnly(state.readOnly);
    } else if (auto* memo = qobject_cast<WizardMemo*>(widget)) {
        if (memo->toPlainText() != text) {
            memo->ClearQuietly();
            if (!text.isEmpty()) {
                memo->AppendLine(text);
            }
            memo->moveCursor(QTextCursor::End);
        }
        memo->SetLimit(state.limit);
        memo->setReadOnly(state.readOnly);
    } else if (auto* secret = qobject_cast<QLineEdit*>(widget)) {
        if (secret->text() != text) {
            secret->setText(text);
        }
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        QStringList items;
        for (const std::string& item : state.items) {
            items << FromForm(item);
        }
        bool same = list->count() == items.size();
        for (int i = 0; same && i < list->count(); ++i) {
            same = list->itemText(i) == items[i];
        }
        if (!same) {
            const QSignalBlocker blocker(list); // new rows: no row is chosen by the program
            list->clear();
            list->addItems(items);
            list->setCurrentIndex(-1);
        }
        if (list->currentIndex() != state.selected) {
            list->setCurrentIndex(state.selected);
        }
    } else if (auto* group = qobject_cast<RadioGroup*>(widget)) {
        if (group->ItemIndex() != state.selected) {
            group->SetItemIndex(state.selected);
        }
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        if (radio->isChecked() != state.checked) {
            SetRadioChecked(radio, state.checked);
        }
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        box->setChecked(state.checked);
    }
    if (InfoOf(control).kind == ControlKind::Dialog) {
        if (widget->isVisible() != state.shown) {
            if (state.shown) {
                widget->show();
                widget->raise();
                widget->activateWindow();
            } else {
                widget->hide();
            }
        }
    } else {
        if (widget->isEnabled() != state.enabled) {
            widget->setEnabled(state.enabled);
        }
        if (widget->isHidden() == state.shown) {
            widget->setVisible(state.shown);
        }
    }
    showing_ = outer;
}
