#pragma once
// Page 4: the serial-number field: its size in bytes, its counting style and
// the number the first device carries.

#include "WizardPage.h"

class QLabel;
class QLayout;
class QToolButton;
class FormBinding;
class WizardLineEdit;

class SerialPage : public WizardPage {
    Q_OBJECT
public:
    explicit SerialPage(FormBinding& binding);

    // The count is stepped, not typed into: the page starts on its
    // counting style.

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The count field and its two step buttons, beside their caption.
    QLayout* MakeCount(FormBinding& binding);
    void TellByteCount();

    WizardLineEdit* EditNum;
    QToolButton* SpinButtonPg4Up;
    QToolButton* SpinButtonPg4Down;
    QWidget* ComboBoxCountStyle;
    QLabel* LabelCountNotice; // the count told to a reader on a step button
};
