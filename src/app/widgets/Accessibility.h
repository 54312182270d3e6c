#pragma once
// What a screen reader is told beyond what Qt's own accessible interfaces
// say: secrets that are never echoed, a count field read as a spin box, the
// pages as named panes, and the text a reader should hear for a field.

#include <QString>

#include <functional>

class QAccessibleEvent;
class QLineEdit;
class QWidget;

namespace accessibility {

// A field whose text is a secret (a password-mode edit): no text, value or
// caret event of it reaches the screen reader, so typing is never echoed.
void KeepSecret(QLineEdit* edit);

// A read-only field that shows a whole number stepped by buttons or arrow
// keys: the reader sees a spin box with its value and range.
void ActAsSpinBox(QLineEdit* field, int minimum, int maximum);
// Tells the reader that the number of such a field changed.
void SpinValueChanged(QLineEdit* field);

// Sends an event to the screen reader; an observer (a test) sees every
// event this program itself raises, also where the platform has no
// screen-reader bridge and Qt drops events.
void Send(QAccessibleEvent& event);
void SetObserver(std::function<void(QAccessibleEvent&)> observer);

// Names the field and says whether it must be filled in.
void Describe(QWidget* field, const QString& name, bool required);
// Says whether an input must be filled in ("required" or "optional").
void TellRequired(QWidget* field, bool required);

// Text shown with hard line breaks read as the one paragraph it is.
QString AsParagraph(const QString& text);

// A page of the wizard: a pane named after its tab, so that a reader names
// the page when the focus enters it.
void NamePage(QWidget* page, const QString& name);

} // namespace accessibility
