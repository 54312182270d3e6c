#pragma once
// Page 5: the two optional text sections around the serial field, as
// characters or as hexadecimal digits, each limited to the room the chosen
// file size leaves.

#include "WizardPage.h"

class QLabel;
class QLayout;
class FormBinding;

class TextPage : public WizardPage {
    Q_OBJECT
public:
    explicit TextPage(FormBinding& binding);

private:
    // The character edits and the hex memos under their headings.
    QLayout* MakeFields(FormBinding& binding);
};
