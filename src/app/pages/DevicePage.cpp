/*
 * Builds the device page as one centred column: a fixed help text, then a caption with its
 * drop-down right under it. The widgets are made first and arranged afterwards. No device is named
 * here: the drop-down is tied to Control::Device through the binding, so its rows and its
 * selection are the form's.
 */
#include "DevicePage.h"

#include "Accessibility.h"
#include "PageLayout.h"
#include "TextPanel.h"
#include "WizardComboBox.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

using kelmark::form::Control;
using namespace page_layout;

namespace {

// What the list is for, in the fixed-pitch font, read but not typed into.
TextPanel* MakeHelp(QWidget* page) {
    auto* help = Named(new TextPanel(TextPanel::Background::Window, page), "MemoDeviceSelect");
    // Neither Tab nor a click stops here, so the keyboard passes over the help to the list.
    help->setFocusPolicy(Qt::NoFocus);
    help->setFrameShape(QFrame::NoFrame);
    help->setFont(FixedFont(page->font()));
    help->setPlainText(QStringLiteral(
        "Several Kelmark devices are available \nto be custom programmed.  Please select \n"
        "from the following list.  If the device \nyou want to select is not in the list, \n"
        "please contact Zentrova for \nfurther instructions."));
    help->setAccessibleName(QStringLiteral("Device selection help"));
    return help;
}

} // namespace

DevicePage::DevicePage(FormBinding& binding) : WizardPage("TabPageDevice", 1) {
    QLabel* title =
        MakeLabel(this, "LabelPg2Title", QStringLiteral("Kelmark File, Device Selection"));
    TextPanel* help = MakeHelp(this);
    // The ampersand makes D the mnemonic, which a QLabel honours only through a buddy.
    QLabel* label = MakeLabel(this, "LabelDevice", QStringLiteral("Select Kelmark &Device:"));
    WizardComboBox* devices =
        MakeDropDown(this, "ComboBoxDeviceSelect", Control::Device, label, binding);

    auto* column = new QVBoxLayout;
    // With no spacing of its own, the column's one gap is the line added after the help.
    column->setSpacing(0);
    column->addWidget(help, 0, Qt::AlignHCenter);
    column->addSpacing(LineGap(this, 1));
    column->addWidget(label, 0, Qt::AlignHCenter);
    column->addWidget(devices, 0, Qt::AlignHCenter);
    SetContent(title, column);
}
