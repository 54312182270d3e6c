#pragma once
// Page 4: the serial-number field: its size in bytes, its counting style and
// the number the first device carries.

#include "WizardPage.h"

class QComboBox;
class QLabel;
class QToolButton;
class CommandGuard;
class UpdateGuard;
class WizardLineEdit;

class SerialPage : public WizardPage {
    Q_OBJECT
public:
    SerialPage(CommandGuard& commands, const UpdateGuard& guard);

    void Reset() override;
    void Load(kelmark::OrderStage stage, const kelmark::StoredOrder& order) override;
    void Fill(kelmark::WizardEntries& entries) const override;
    void ShowSaveDefaults(const kelmark::WizardEntries& saved) override;
    bool IsComplete() const override;
    QWidget* FirstMissingInput() const override;
    // The count is stepped, not typed into: the page starts on its
    // counting style.
    QWidget* FirstInput() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int SerialByteCount() const;
    void StepByteCount(int step);
    // The count or the style changed: the start number keeps to both.
    void OnPg4Change();
    void TellByteCount();

    const UpdateGuard& guard_;
    WizardLineEdit* EditNum;
    QToolButton* SpinButtonPg4Up;
    QToolButton* SpinButtonPg4Down;
    QComboBox* ComboBoxCountStyle;
    QLabel* LabelHex;
    QLabel* LabelCountNotice; // the count told to a reader on a step button
    WizardLineEdit* EditSerialStartNum;
};
