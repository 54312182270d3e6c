#pragma once
// Page 1: who orders. Twelve fields of the contact address, eight of them
// required.

#include "WizardPage.h"

#include <array>

class QLabel;
class WizardLineEdit;

class AddressPage : public WizardPage {
    Q_OBJECT
public:
    AddressPage();

    void Reset() override;
    void Load(kelmark::OrderStage stage, const kelmark::StoredOrder& order) override;
    void Fill(kelmark::WizardEntries& entries) const override;
    bool IsComplete() const override;
    QWidget* FirstMissingInput() const override;

    static constexpr std::size_t kFieldCount = 12;

private:
    std::array<WizardLineEdit*, kFieldCount> edits_{};
};
