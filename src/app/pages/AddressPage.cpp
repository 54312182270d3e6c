#include "AddressPage.h"

#include "KeyFilters.h"
#include "OrderEntries.h"
#include "PageLayout.h"
#include "TextCodec.h"
#include "widgets/Accessibility.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace kelmark;
using namespace page_layout;

namespace {

enum class Row { Own, Phone, Fax }; // a row of its own, or a half of the phone or fax row

// The twelve fields, in the order of the tab chain.
struct AddressField {
    const char* editName;
    const char* labelName;
    const char* caption;
    int limit;
    int width; // characters shown
    bool required;
    Row row;
    const char* accessibleName; // without the caption's star and colon, telling phone from fax
    ByteString WizardEntries::*entry;
};

const AddressField kFields[AddressPage::kFieldCount] = {
    {"EditCompanyName", "LabelCompName", "Company Name:", 40, 40, true, Row::Own, "Company name",
     &WizardEntries::companyName},
    {"EditContact", "LabelContact", "Contact:", 40, 40, true, Row::Own, "Contact",
     &WizardEntries::contact},
    {"EditStreetAddress", "LabelStreetAddress", "Street Address:", 40, 40, true, Row::Own,
     "Street address", &WizardEntries::streetAddress},
    {"EditMailStop", "LabelMailStop", "* Mail Stop:", 10, 10, false, Row::Own, "Mail stop",
     &WizardEntries::mailStop},
    {"EditCity", "LabelCity", "City:", 30, 30, true, Row::Own, "City", &WizardEntries::city},
    {"EditState", "LabelState", "* State:", 10, 10, false, Row::Own, "State",
     &WizardEntries::state},
    {"EditZip", "LabelZip", "ZIP:", 10, 10, true, Row::Own, "ZIP", &WizardEntries::zip},
    {"EditCountry", "LabelCountry", "Country:", 20, 20, true, Row::Own, "Country",
     &WizardEntries::country},
    {"EditPAreaCode", "LabelPAreaCode", "Area Code:", 10, 6, true, Row::Phone, "Phone area code",
     &WizardEntries::phoneAreaCode},
    {"EditPNumber", "LabelPNumber", "Number:", 10, 10, true, Row::Phone, "Phone number",
     &WizardEntries::phoneNumber},
    {"EditFAreaCode", "LabelFAreaCode", "Area Code:", 10, 6, false, Row::Fax, "Fax area code",
     &WizardEntries::faxAreaCode},
    {"EditFNumber", "LabelFNumber", "Number:", 10, 10, false, Row::Fax, "Fax number",
     &WizardEntries::faxNumber},
};

} // namespace

AddressPage::AddressPage() : WizardPage("TabPageAddress", QStringLiteral("Address (1)")) {
    // Columns: captions | "Area Code:" | area code | "Number:" | number.
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(LineGap(this, 0.6));
    grid->setHorizontalSpacing(LineGap(this, 0.6));
    const QFont fixed = FixedFont(font());
    int line = 0;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const AddressField& field = kFields[i];
        QLabel* label = MakeLabel(this, field.labelName, QString::fromLatin1(field.caption));
        WizardLineEdit* edit = MakeEdit(this, field.editName, field.limit, field.width);
        edit->setFont(fixed);
        edit->SetFilter(field.row == Row::Own ? IsAddressCharacter : OnPhoneKeyPress);
        // No buddy: a reader would take the caption ("Area Code:" twice)
        // for the name.
        accessibility::Describe(edit, QString::fromLatin1(field.accessibleName), field.required);
        accessibility::CaptionOnly(label);
        edits_[i] = edit;
        if (field.row == Row::Own) {
            grid->addWidget(label, line, 0);
            // The three long lines are as wide as the phone and fax rows.
            grid->addWidget(edit, line, 1, 1, 4,
                            field.width == 40 ? Qt::Alignment() : Qt::AlignLeft);
            ++line;
            continue;
        }
        const bool areaCode = field.width == 6;
        if (areaCode) {
            const bool phone = field.row == Row::Phone;
            QLabel* row = MakeLabel(this, phone ? "LabelPhone" : "LabelFax",
                                    phone ? QStringLiteral("Phone:") : QStringLiteral("* FAX:"));
            accessibility::CaptionOnly(row);
            grid->addWidget(row, line, 0);
        }
        grid->addWidget(label, line, areaCode ? 1 : 3);
        grid->addWidget(edit, line, areaCode ? 2 : 4);
        if (!areaCode) {
            ++line;
        }
    }
    grid->setColumnStretch(4, 1);

    // The note on the asterisks stands right of the state and ZIP rows.
    auto* note = new QVBoxLayout;
    note->setSpacing(0);
    QLabel* first = MakeLabel(this, "LabelPg1Note1", QStringLiteral("*  Denotes optional fields"));
    note->addWidget(first);
    QLabel* second = MakeLabel(this, "LabelPg1Note2", QStringLiteral("that can be left blank. "));
    // Each field tells a reader whether it is optional.
    accessibility::CaptionOnly(first);
    accessibility::CaptionOnly(second);
    second->setIndent(LineGap(this, 1));
    note->addWidget(second);
    grid->addLayout(note, 5, 3, 2, 2, Qt::AlignLeft | Qt::AlignVCenter);
    SetContent(nullptr, grid);
}

void AddressPage::Reset() {
    for (WizardLineEdit* edit : edits_) {
        edit->Empty();
    }
}

void AddressPage::Load(OrderStage stage, const StoredOrder& order) {
    if (stage != OrderStage::Contact) {
        return;
    }
    WizardEntries stored;
    CopyAddress(order, stored);
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        edits_[i]->setText(FromFileBytes(stored.*kFields[i].entry));
    }
}

void AddressPage::Fill(WizardEntries& entries) const {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        entries.*kFields[i].entry = ToFileBytes(edits_[i]->text());
    }
}

QWidget* AddressPage::FirstMissingInput() const {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (kFields[i].required && edits_[i]->text().isEmpty()) {
            return edits_[i];
        }
    }
    return nullptr;
}

bool AddressPage::IsComplete() const {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (kFields[i].required && edits_[i]->text().isEmpty()) {
            return false;
        }
    }
    return true;
}
