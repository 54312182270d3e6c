/*
 * Builds the wizard page on which the text sections are chosen and filled in: a radio group, a
 * list of text types, and a character field and a hexadecimal field for each of two texts. Each
 * input is bound to its own control of the order form, and the page keeps no pointers to them and
 * handles no signals itself. Any effect of one input on another therefore has to come through the
 * form and its binding, not from code here.
 */
#include "TextPage.h"

#include "Accessibility.h"
#include "PageLayout.h"
#include "RadioGroup.h"
#include "WizardComboBox.h"
#include "WizardLineEdit.h"
#include "WizardMemo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using kelmark::form::Control;
using namespace page_layout;

namespace {

// The four choices of text sections, the items in the page's plain font
// under the group's bold caption.
RadioGroup* MakeChoices(QWidget* page, FormBinding& binding) {
    // The items are read from the form once, when the page is built, so the form must already have
    // them by then. The loop below follows their number through Count().
    auto* RadioGroupTxtChoices =
        Named(new RadioGroup(QStringLiteral(" The Choices Are:  "),
                             ItemsOf(binding, Control::TextSections), page),
              "RadioGroupTxtChoices");
    SetStyle(RadioGroupTxtChoices, true, false);
    // Qt passes a widget's font attributes down to its children, so the group's bold would reach
    // the items too. SetStyle sets the weight even when it is false, and that explicit setting is
    // what stops the inheritance.
    for (int i = 0; i < RadioGroupTxtChoices->Count(); ++i) {
        SetStyle(RadioGroupTxtChoices->Item(i), false, false);
    }
    accessibility::TellRequired(RadioGroupTxtChoices, Required(Control::TextSections));
    binding.Bind(Control::TextSections, RadioGroupTxtChoices);
    return RadioGroupTxtChoices;
}

// The text type's caption and list, centred in their row.
QHBoxLayout* MakeTypeRow(QWidget* page, FormBinding& binding) {
    QLabel* typeLabel =
        MakeLabel(page, "LabelTextType", QStringLiteral("Please select text &type:"));
    WizardComboBox* ComboBoxTextType =
        MakeDropDown(page, "ComboBoxTextType", Control::TextType, typeLabel, binding, 2);

    auto* typeRow = new QHBoxLayout;
    typeRow->addStretch(1);
    typeRow->addWidget(typeLabel);
    typeRow->addSpacing(LineGap(page, 1));
    typeRow->addWidget(ComboBoxTextType);
    typeRow->addStretch(1);
    return typeRow;
}

} // namespace

TextPage::TextPage(FormBinding& binding) : WizardPage("TabPageText", 4) {
    QLabel* title =
        MakeLabel(this, "LabelPage5Descript1",
                  QStringLiteral("The Kelmark file may contain up to two text sections..."));
    RadioGroup* choices = MakeChoices(this, binding);
    QLayout* typeRow = MakeTypeRow(this, binding);

    auto* column = new QVBoxLayout;
    column->setSpacing(LineGap(this, 0.35));
    column->addWidget(choices);
    column->addLayout(typeRow);
    // MakeFields creates its fields after the choices and the type list, which also puts them
    // later in Qt's default Tab order.
    column->addLayout(MakeFields(binding));
    SetContent(title, column);
}

// Headings span both columns; captions left of their fields, which share
// one width.
QLayout* TextPage::MakeFields(FormBinding& binding) {
    QLabel* charactersHeading =
        MakeLabel(this, "LabelCEnterText", QStringLiteral("Enter Text As Characters:"));
    QLabel* charactersLabel1 = MakeLabel(this, "LabelCText1", QStringLiteral("Text 1"));
    WizardLineEdit* EditCText1 = MakeEdit(this, "EditCText1", 0);
    QLabel* charactersLabel2 = MakeLabel(this, "LabelCText2", QStringLiteral("Text 2"));
    WizardLineEdit* EditCText2 = MakeEdit(this, "EditCText2", 0);
    QLabel* hexHeading =
        MakeLabel(this, "LabelHEnterText",
                  QStringLiteral("Enter Text As Hexadecimal Characters, 2 digits per byte:"));
    QLabel* hexLabel1 = MakeLabel(this, "LabelHText1", QStringLiteral("Text 1"));
    auto* MemoHText1 = Named(new WizardMemo(this), "MemoHText1");
    QLabel* hexLabel2 = MakeLabel(this, "LabelHText2", QStringLiteral("Text 2"));
    auto* MemoHText2 = Named(new WizardMemo(this), "MemoHText2");
    for (QLabel* heading : {charactersHeading, hexHeading}) {
        SetStyle(heading, true, true);
        heading->setIndent(LineGap(this, 1));
    }
    // No buddies: a reader would take the captions ("Text 1" twice) for
    // the names.
    accessibility::Describe(EditCText1, QStringLiteral("Text 1 (characters)"), false);
    // The last argument is the required flag. It is fixed at false for these four fields, where
    // the choices and the type list ask Required() instead.
    accessibility::Describe(EditCText2, QStringLiteral("Text 2 (characters)"), false);
    accessibility::Describe(MemoHText1, QStringLiteral("Text 1 (hexadecimal)"), false);
    accessibility::Describe(MemoHText2, QStringLiteral("Text 2 (hexadecimal)"), false);
    for (WizardLineEdit* edit : {EditCText1, EditCText2}) {
        // FixedFont takes only the size from the page's font, so the digits and letters line up in
        // columns and still match the size the user has set.
        edit->setFont(FixedFont(font()));
    }
    // At two digits a byte, one line of 52 digits shows 26 bytes, and the two lines together show
    // 52.
    for (WizardMemo* memo : {MemoHText1, MemoHText2}) {
        // Two lines of 52 digits: the hex texts of the largest sizes.
        memo->SetDisplaySize(52, 2);
        memo->setFont(FixedFont(font()));
    }
    binding.Bind(Control::Text1Characters, EditCText1);
    binding.Bind(Control::Text2Characters, EditCText2);
    binding.Bind(Control::Text1Hex, MemoHText1);
    binding.Bind(Control::Text2Hex, MemoHText2);

    // Rows 0 and 3 hold the headings, each spanning both columns; the rows between and after them
    // pair a caption in column 0 with its field in column 1.
    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(LineGap(this, 0.35));
    fields->addWidget(charactersHeading, 0, 0, 1, 2);
    fields->addWidget(charactersLabel1, 1, 0);
    fields->addWidget(EditCText1, 1, 1);
    fields->addWidget(charactersLabel2, 2, 0);
    fields->addWidget(EditCText2, 2, 1);
    fields->addWidget(hexHeading, 3, 0, 1, 2);
    // The memo is two lines tall; without the top alignment its caption would be centred against
    // it instead of standing beside the first line.
    fields->addWidget(hexLabel1, 4, 0, Qt::AlignTop);
    fields->addWidget(MemoHText1, 4, 1);
    fields->addWidget(hexLabel2, 5, 0, Qt::AlignTop);
    fields->addWidget(MemoHText2, 5, 1);
    return fields;
}
