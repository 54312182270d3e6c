#pragma once
// The window as a view of the order form: each widget is bound to its
// control, shows what the form holds of it, and hands a person's acts to the
// form; what an act changed is shown again, its messages go to the dialog
// seam, its focus to the widget of the control it names.

#include "WizardForm.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QWidget;
class UserDialogs;

class FormBinding : public QObject {
    Q_OBJECT
public:
    FormBinding(kelmark::form::WizardForm& form, UserDialogs& dialogs, QObject* parent = nullptr);

    kelmark::form::WizardForm& Form() { return form_; }
    const kelmark::form::WizardForm& Form() const { return form_; }

    // Shows the control's state on the widget from now on and passes the
    // widget's acts to the form (edits, lists, radio groups and buttons,
    // check boxes, labels, dialogs).
    void Bind(kelmark::form::Control control, QWidget* widget);
    QWidget* WidgetOf(kelmark::form::Control control) const;
    // The widget a focus on the control goes to: a radio group's checked
    // item, or its first.
    QWidget* FocusTarget(kelmark::form::Control control) const;

    // Runs an act of the form and shows its outcome; returns whether the
    // act was accepted.
    bool Run(const std::function<kelmark::form::Outcome()>& act);
    // Shows an outcome: the changed controls, the messages, the focus.
    void Show(const kelmark::form::Outcome& outcome);
    // Shows every bound control as the form holds it.
    void ShowAll();

signals:
    // An act ran (the order may have changed).
    void Acted();
    // What a screen reader should be told beyond the changed controls.
    void Announce(const QString& text);

private:
    void ShowControl(kelmark::form::Control control);
    // Text typed or pasted over [selectionStart, selectionEnd) of a field's
    // text (UTF-16 positions): the form takes it (TypeText) and says what
    // the widget inserts itself, keeping its own undo history. Empty when
    // nothing goes in, or when a rule changed the text otherwise: then the
    // field shows the form's text at once.
    QString Type(kelmark::form::Control field, const QString& text, int selectionStart,
                 int selectionEnd, const QString& offered);
    // Shows what the typing in progress did, once its widget has inserted
    // the text.
    void ShowTyped();

    kelmark::form::WizardForm& form_;
    UserDialogs& dialogs_;
    std::array<QWidget*, kelmark::form::kControlCount> widgets_{};
    // The form's state is being shown: the widgets' own signals are the
    // program's, not a person's.
    bool showing_ = false;
    // What the typing in progress did, shown once its widget has inserted
    // the text (at the latest when the event loop runs again).
    std::optional<kelmark::form::Outcome> typed_;
    kelmark::form::Control typedField_ = kelmark::form::Control::None;
};

// Text across the boundary: the form's UTF-8, Qt's UTF-16.
inline QString FromForm(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string ToForm(const QString& text) {
    return text.toStdString();
}
