#include "AddressPage.h"

#include "Accessibility.h"
#include "FormBinding.h"
#include "PageLayout.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

using kelmark::form::Control;
using namespace page_layout;

namespace {

enum class Row { Own, Phone, Fax }; // a row of its own, or a half of the phone or fax row

// The twelve fields, in the order of the tab chain.
struct AddressField {
    const char* editName;
    const char* labelName;
    const char* caption;
    int width; // characters shown
    Row row;
    const char* accessibleName; // without the caption's star and colon, telling phone from fax
    Control control;
};

const AddressField kFields[] = {
    {"EditCompanyName", "LabelCompName", "Company Name:", 40, Row::Own, "Company name",
     Control::CompanyName},
    {"EditContact", "LabelContact", "Contact:", 40, Row::Own, "Contact", Control::Contact},
    {"EditStreetAddress", "LabelStreetAddress", "Street Address:", 40, Row::Own, "Street address",
     Control::StreetAddress},
    {"EditMailStop", "LabelMailStop", "* Mail Stop:", 10, Row::Own, "Mail stop", Control::MailStop},
    {"EditCity", "LabelCity", "City:", 30, Row::Own, "City", Control::City},
    {"EditState", "LabelState", "* State:", 10, Row::Own, "State", Control::State},
    {"EditZip", "LabelZip", "ZIP:", 10, Row::Own, "ZIP", Control::Zip},
    {"EditCountry", "LabelCountry", "Country:", 20, Row::Own, "Country", Control::Country},
    {"EditPAreaCode", "LabelPAreaCode", "Area Code:", 6, Row::Phone, "Phone area code",
     Control::PhoneAreaCode},
    {"EditPNumber", "LabelPNumber", "Number:", 10, Row::Phone, "Phone number",
     Control::PhoneNumber},
    {"EditFAreaCode", "LabelFAreaCode", "Area Code:", 6, Row::Fax, "Fax area code",
     Control::FaxAreaCode},
    {"EditFNumber", "LabelFNumber", "Number:", 10, Row::Fax, "Fax number", Control::FaxNumber},
};

// A field's caption and its edit in the fixed-pitch font, bound to its
// control and named for a reader by its own name.
std::pair<QLabel*, WizardLineEdit*> MakeField(QWidget* page, const AddressField& field,
                                              FormBinding& binding) {
    QLabel* label = MakeLabel(page, field.labelName, QString::fromLatin1(field.caption));
    WizardLineEdit* edit = MakeEdit(page, field.editName, field.width);
    edit->setFont(FixedFont(page->font()));
    binding.Bind(field.control, edit);
    // No buddy: a reader would take the caption ("Area Code:" twice)
    // for the name.
    accessibility::Describe(edit, QString::fromLatin1(field.accessibleName),
                            kelmark::form::InfoOf(field.control).required);
    accessibility::CaptionOnly(label);
    return {label, edit};
}

// The fields, a row each but the phone and fax parts, which share their
// row with its caption. Columns: captions | "Area Code:" | area code |
// "Number:" | number.
QGridLayout* MakeFieldGrid(QWidget* page, FormBinding& binding) {
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(LineGap(page, 0.6));
    grid->setHorizontalSpacing(LineGap(page, 0.6));
    int line = 0;
    for (const AddressField& field : kFields) {
        const auto [label, edit] = MakeField(page, field, binding);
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
            QLabel* row = MakeLabel(page, phone ? "LabelPhone" : "LabelFax",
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
    return grid;
}

// The note on the asterisks, in two lines.
QVBoxLayout* MakeOptionalNote(QWidget* page) {
    auto* note = new QVBoxLayout;
    note->setSpacing(0);
    QLabel* first = MakeLabel(page, "LabelPg1Note1", QStringLiteral("*  Denotes optional fields"));
    note->addWidget(first);
    QLabel* second = MakeLabel(page, "LabelPg1Note2", QStringLiteral("that can be left blank. "));
    // Each field tells a reader whether it is optional.
    accessibility::CaptionOnly(first);
    accessibility::CaptionOnly(second);
    second->setIndent(LineGap(page, 1));
    note->addWidget(second);
    return note;
}

} // namespace

AddressPage::AddressPage(FormBinding& binding) : WizardPage("TabPageAddress", 0) {
    QGridLayout* grid = MakeFieldGrid(this, binding);
    // The note stands right of the state and ZIP rows.
    grid->addLayout(MakeOptionalNote(this), 5, 3, 2, 2, Qt::AlignLeft | Qt::AlignVCenter);
    SetContent(nullptr, grid);
}
