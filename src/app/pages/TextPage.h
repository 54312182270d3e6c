#pragma once
// Page 5: the two optional text sections around the serial field, as
// characters or as hexadecimal digits, each limited to the room the chosen
// file size leaves.

#include "WizardPage.h"

#include <functional>

class QComboBox;
class QLabel;
class CommandGuard;
class RadioGroup;
class UpdateGuard;
class WizardLineEdit;
class WizardMemo;

class TextPage : public WizardPage {
    Q_OBJECT
public:
    // entries gives the whole order as it is now: the room left for the
    // texts depends on every page.
    TextPage(CommandGuard& commands, UpdateGuard& guard,
             std::function<kelmark::WizardEntries()> entries);

    // The choice made, -1 before any.
    int TextChoice() const;

    void Reset() override;
    void Load(kelmark::OrderStage stage, const kelmark::StoredOrder& order) override;
    void Fill(kelmark::WizardEntries& entries) const override;
    void ShowSaveDefaults(const kelmark::WizardEntries& saved) override;
    bool IsComplete() const override;
    QWidget* FirstMissingInput() const override;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // The choice or the type changed: opens the fields they name.
    void SelectText();
    // A text changed: every open field may take what is left of the room.
    void OnPg5Change();
    bool IsTextType(std::string_view type) const;
    // A closed field's text: kept aside when its type is not in use.
    QString FieldText(int field) const;
    void SetFieldText(int field, const QString& text);


    UpdateGuard& guard_;
    std::function<kelmark::WizardEntries()> entries_;
    RadioGroup* RadioGroupTxtChoices;
    QComboBox* ComboBoxTextType;
    WizardLineEdit* EditCText1;
    WizardLineEdit* EditCText2;
    WizardMemo* MemoHText1;
    WizardMemo* MemoHText2;
    // Under the fields: says when a change of choice or type empties one.
    QLabel* LabelTextNotice;
    // What was typed in Text 1 and 2 as characters and as hexadecimal while
    // the other type is in use (only the type in use is saved).
    QString keptTexts_[4];
    // The hex texts' lengths after the last change.
    int LastHexLen1 = 0;
    int LastHexLen2 = 0;
};
