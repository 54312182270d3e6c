#pragma once
// Page 3, "Global Specs": the memory layout and size, and the name of the
// one file the directory layout holds.

#include "WizardPage.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;
class CommandGuard;
class RadioGroup;
class UpdateGuard;
class WizardLineEdit;

class LayoutPage : public WizardPage {
    Q_OBJECT
public:
    LayoutPage(CommandGuard& commands, const UpdateGuard& guard);

    // A device was chosen: the sizes of the larger devices are offered.
    void DeviceChanged();
    // Save wrote the default name in place of an empty specified one: show it.
    void ShowWrittenName(const kelmark::WizardEntries& written);

    void Reset() override;
    void Load(kelmark::OrderStage stage, const kelmark::StoredOrder& order) override;
    void Fill(kelmark::WizardEntries& entries) const override;
    void ShowSaveDefaults(const kelmark::WizardEntries& saved) override;
    bool IsComplete() const override;
    QWidget* FirstMissingInput() const override;

private:
    void SelectFileSize();
    void OpenNameFields(bool open);

    const UpdateGuard& guard_;
    RadioGroup* FileSize1024RadioGroup;
    RadioGroup* FileSize512RadioGroup;
    QGroupBox* GroupBoxFileName;
    QRadioButton* RadioButtonIDNR;
    QRadioButton* RadioButtonFileName;
    WizardLineEdit* EditFile2Name;
    WizardLineEdit* EditFile2Ext;
    QCheckBox* CheckBoxWriteProtect;
};
