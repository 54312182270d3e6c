#pragma once
// Page 2: which device. The list offered is the default one until an
// access code opens another.

#include "DeviceSizing.h"
#include "WizardPage.h"

class QComboBox;
class CommandGuard;

class DevicePage : public WizardPage {
    Q_OBJECT
public:
    explicit DevicePage(CommandGuard& commands);

    // Offers the rows of list, none chosen.
    void InstallDeviceList(kelmark::DeviceList list);
    // The row Save chooses when none is: the second of the list offered.
    kelmark::ByteString DefaultDevice() const;

    void Reset() override;
    void Load(kelmark::OrderStage stage, const kelmark::StoredOrder& order) override;
    void Fill(kelmark::WizardEntries& entries) const override;
    void ShowSaveDefaults(const kelmark::WizardEntries& saved) override;
    bool IsComplete() const override;
    QWidget* FirstMissingInput() const override;

signals:
    // The person chose a device.
    void DeviceChosen();

private:
    QComboBox* ComboBoxDeviceSelect;
};
