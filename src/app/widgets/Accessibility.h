#pragma once
// What a screen reader is told beyond what Qt's own accessible interfaces
// say: secrets that are never echoed, a count field read as a spin box, the
// pages as named panes, and the text a reader should hear for a field.

#include <QString>

#include <functional>

class QAccessibleEvent;
class QLineEdit;
class QObject;
class QWidget;

namespace accessibility {

// Puts the program's filter in front of the screen-reader bridge: secrets
// are never told, and events that would mislead a reader (text events of a
// field before its focus event, the dropped selection of a field left) are
// held back. The window calls it once.
void Install();

// A field whose text is a secret (a password-mode edit): no text, value or
// caret event of it reaches the screen reader, so typing is never echoed.
void KeepSecret(QLineEdit* edit);

// An edit of the program's gets its own accessible interface: Qt's
// line edit's, but its words and sentences are answered at every offset,
// the end included, where Qt's never answers; and its text is one run of
// attributes, where Qt's makes each character an empty run, which a reader
// joining the runs reads without the last character.
void UseOwnTextInterface(QLineEdit* edit);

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
// Tells the reader that the focus is on a child of the object (a row of a
// list, a cell of the map), and so it speaks that child.
void TellFocusedChild(QObject* object, int child);

// Names the field and says whether it must be filled in.
void Describe(QWidget* field, const QString& name, bool required);
// Says whether an input must be filled in ("required" or "optional").
void TellRequired(QWidget* field, bool required);

// A caption beside a field whose accessible name says the same, or a note
// the fields' descriptions already tell: hidden from readers, which would
// read it as loose text on entering its page.
void CaptionOnly(QWidget* label);

// A label that shows short notices (what the program did on its own, such
// as emptying a field): a reader sees a notification and speaks each notice.
// Shown on the screen while it holds a notice, or never (to readers only,
// for what the screen shows elsewhere already).
enum class NoticeShown { OnScreen, ToReadersOnly };
void MakeNotice(QWidget* label, NoticeShown shown = NoticeShown::OnScreen);
// Shows text in such a label and has the reader speak it; empty text hides
// the label.
void Notify(QWidget* label, const QString& text);

// Text shown with hard line breaks read as the one paragraph it is.
QString AsParagraph(const QString& text);

// A page of the wizard: a pane named after its tab, so that a reader names
// the page when the focus enters it.
void NamePage(QWidget* page, const QString& name);

} // namespace accessibility
