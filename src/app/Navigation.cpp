// Page checks and the one path every page change takes.

#include "Unitveska.h"
#include "UserDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

// Needs these eight fields; mail stop, state and the fax fields may stay empty. Only emptiness is
// tested, not the form of an entry.
bool TFormVESKA::Page1Check() const {
    for (const QLineEdit* edit : {EditCompanyName, EditContact, EditStreetAddress, EditCity,
                                  EditPNumber, EditZip, EditCountry, EditPAreaCode}) {
        if (edit->text().isEmpty()) {
            return false;
        }
    }
    return true;
}

bool TFormVESKA::Page2Check() const {
    return ComboBoxDeviceSelect->currentIndex() >= 0;
}

bool TFormVESKA::Page3Check() const {
    // A raw size in either group completes the page at once, without a name choice. Any other size
    // also needs one of the two name buttons.
    if (FileSize1024RadioGroup->ItemIndex() == kelmark::kRawSize1024Index ||
        FileSize512RadioGroup->ItemIndex() == kelmark::kRawSize512Index) {
        return true;
    }
    const bool sizeChosen =
        FileSize1024RadioGroup->ItemIndex() >= 0 || FileSize512RadioGroup->ItemIndex() >= 0;
    const bool nameChosen = RadioButtonIDNR->isChecked() || RadioButtonFileName->isChecked();
    return sizeChosen && nameChosen;
}

bool TFormVESKA::Page4Check() const {
    return ComboBoxCountStyle->currentIndex() >= 0;
}

bool TFormVESKA::Page5Check() const {
    return RadioGroupTxtChoices->ItemIndex() >= 0;
}

// Returns whether the page change may go on. The results for all five pages are refreshed on each
// request, but only the page being left can refuse it, whichever page was requested.
bool TFormVESKA::TabBookChange(int /*requestedIndex*/) {
    PageComplete = {Page1Check(), Page2Check(), Page3Check(), Page4Check(), Page5Check()};
    const int leaving = TabBook->currentIndex();
    // An index outside the five results, such as -1 for no current page, lets the change through.
    if (leaving >= 0 && leaving < static_cast<int>(PageComplete.size()) &&
        !PageComplete[static_cast<std::size_t>(leaving)]) {
        dialogs_.ShowMessage(
            QStringLiteral("You have not filled out all required fields for this page."));
        return false;
    }
    return true;
}

void TFormVESKA::SpeedButtonNextClick() {
    TabBook->RequestPage(TabBook->currentIndex() + 1);
}

void TFormVESKA::SpeedButtonBackClick() {
    TabBook->RequestPage(TabBook->currentIndex() - 1);
}
