#include "DevicePage.h"

#include "PageLayout.h"
#include "TextCodec.h"
#include "commands/CommandGuard.h"
#include "widgets/Accessibility.h"
#include "widgets/WizardComboBox.h"
#include "widgets/TextPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace kelmark;
using namespace page_layout;

DevicePage::DevicePage(CommandGuard& commands)
    : WizardPage("TabPageDevice", QStringLiteral("Device (2)")) {
    QLabel* title =
        MakeLabel(this, "LabelPg2Title", QStringLiteral("Kelmark File, Device Selection"));
    auto* help = Named(new TextPanel(TextPanel::Background::Window, this), "MemoDeviceSelect");
    help->setFocusPolicy(Qt::NoFocus);
    help->setFrameShape(QFrame::NoFrame);
    help->setFont(FixedFont(font()));
    help->setPlainText(QStringLiteral(
        "Several Kelmark devices are available \nto be custom programmed.  Please select \n"
        "from the following list.  If the device \nyou want to select is not in the list, \n"
        "please contact Zentrova for \nfurther instructions."));
    help->setAccessibleName(QStringLiteral("Device selection help"));
    QLabel* label = MakeLabel(this, "LabelDevice", QStringLiteral("Select Kelmark &Device:"));
    ComboBoxDeviceSelect = Named(new WizardComboBox(this), "ComboBoxDeviceSelect");
    ComboBoxDeviceSelect->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label->setBuddy(ComboBoxDeviceSelect);
    ComboBoxDeviceSelect->setAccessibleDescription(QStringLiteral("required"));
    connect(ComboBoxDeviceSelect, &QComboBox::activated, this,
            commands.Command([this] { emit DeviceChosen(); }));
    InstallDeviceList(DeviceList::Default);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(help, 0, Qt::AlignHCenter);
    column->addSpacing(LineGap(this, 1));
    column->addWidget(label, 0, Qt::AlignHCenter);
    column->addWidget(ComboBoxDeviceSelect, 0, Qt::AlignHCenter);
    SetContent(title, column);
}

void DevicePage::InstallDeviceList(DeviceList list) {
    const QSignalBlocker blocker(ComboBoxDeviceSelect);
    ComboBoxDeviceSelect->clear();
    ComboBoxDeviceSelect->addItems(ToStrings(DeviceRows(list)));
    ComboBoxDeviceSelect->setCurrentIndex(-1);
}

ByteString DevicePage::DefaultDevice() const {
    return ComboBoxDeviceSelect->count() > 1 ? ToFileBytes(ComboBoxDeviceSelect->itemText(1))
                                             : ByteString();
}

void DevicePage::Reset() {
    InstallDeviceList(DeviceList::Default);
}

void DevicePage::Load(OrderStage stage, const StoredOrder& order) {
    if (stage != OrderStage::Contact) {
        return;
    }
    // The 8K-bit and switch devices are offered by the extended list only.
    if (order.deviceRow.list == DeviceListChoice::Extended) {
        InstallDeviceList(DeviceList::C);
    }
    ComboBoxDeviceSelect->setCurrentIndex(order.deviceRow.row);
}

void DevicePage::Fill(WizardEntries& entries) const {
    entries.deviceText = ToFileBytes(ComboBoxDeviceSelect->currentText());
}

void DevicePage::ShowSaveDefaults(const WizardEntries& saved) {
    if (ComboBoxDeviceSelect->currentIndex() < 0) {
        ComboBoxDeviceSelect->setCurrentIndex(
            ComboBoxDeviceSelect->findText(FromFileBytes(saved.deviceText), Qt::MatchExactly));
    }
}

QWidget* DevicePage::FirstMissingInput() const {
    return IsComplete() ? nullptr : ComboBoxDeviceSelect;
}

bool DevicePage::IsComplete() const {
    return ComboBoxDeviceSelect->currentIndex() >= 0;
}
