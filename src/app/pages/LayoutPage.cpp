#include "LayoutPage.h"

#include "KeyFilters.h"
#include "PageLayout.h"
#include "TextCodec.h"
#include "UpdateGuard.h"
#include "commands/CommandGuard.h"
#include "widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace kelmark;
using namespace page_layout;

LayoutPage::LayoutPage(CommandGuard& commands, const UpdateGuard& guard)
    : WizardPage("TabPageGlobalSpecs", QStringLiteral("Global Specs (3)")), guard_(guard) {
    QLabel* title =
        MakeLabel(this, "LabelTabPg3Title", QStringLiteral("Kelmark File, Global Specification"));
    QLabel* sizeLabel = MakeLabel(this, "LabelFileSize", QStringLiteral("Select Total File Size:"));
    FileSize1024RadioGroup = Named(
        new RadioGroup(QStringLiteral("1024-bit And Above Devices"),
                       ToStrings({std::begin(kFileSizes1024), std::end(kFileSizes1024)}), this),
        "FileSize1024RadioGroup");
    FileSize512RadioGroup =
        Named(new RadioGroup(QStringLiteral("512-bit Device"),
                             ToStrings({std::begin(kFileSizes512), std::end(kFileSizes512)}), this),
              "FileSize512RadioGroup");
    FileSize512RadioGroup->setVisible(false);
    FileSize512RadioGroup->setEnabled(false);
    sizeLabel->setBuddy(FileSize1024RadioGroup->Item(0));
    FileSize1024RadioGroup->setAccessibleDescription(QStringLiteral("required"));
    FileSize512RadioGroup->setAccessibleDescription(QStringLiteral("required"));

    QLabel* nameLabel = MakeLabel(this, "LabelFileName", QStringLiteral("Kelmark File Name:"));
    GroupBoxFileName = Named(new QGroupBox(this), "GroupBoxFileName");
    GroupBoxFileName->setAccessibleName(QStringLiteral("Kelmark File Name"));
    RadioButtonIDNR =
        Named(new QRadioButton(QStringLiteral("Default Name of IDNR.0"), GroupBoxFileName),
              "RadioButtonIDNR");
    RadioButtonFileName =
        Named(new QRadioButton(QStringLiteral("Specify desired name"), GroupBoxFileName),
              "RadioButtonFileName");
    auto* nameButtons = new QButtonGroup(GroupBoxFileName);
    nameButtons->addButton(RadioButtonIDNR);
    nameButtons->addButton(RadioButtonFileName);
    QLabel* file2NameLabel = MakeLabel(GroupBoxFileName, "LabelFile2Name",
                                       QStringLiteral("Enter File Name (up to 4 characters):"));
    QLabel* extensionLabel =
        MakeLabel(GroupBoxFileName, "LabelFileExt", QStringLiteral("Enter File Extension (0-99):"));
    EditFile2Name = MakeEdit(GroupBoxFileName, "EditFile2Name", 4, 4);
    EditFile2Ext = MakeEdit(GroupBoxFileName, "EditFile2Ext", 2, 2);
    EditFile2Name->SetFilter(OnCharKeyPress);
    EditFile2Ext->SetFilter(OnNumKeyPress);
    for (WizardLineEdit* edit : {EditFile2Name, EditFile2Ext}) {
        edit->setFont(FixedFont(font()));
        edit->setEnabled(false);
    }
    file2NameLabel->setBuddy(EditFile2Name);
    extensionLabel->setBuddy(EditFile2Ext);
    EditFile2Name->setAccessibleName(QStringLiteral("File name (up to 4 characters)"));
    EditFile2Ext->setAccessibleName(QStringLiteral("File extension (0-99)"));
    CheckBoxWriteProtect =
        Named(new QCheckBox(QStringLiteral("Write Protect Directory"), GroupBoxFileName),
              "CheckBoxWriteProtect");

    connect(FileSize1024RadioGroup, &RadioGroup::Clicked, this,
            commands.Command([this] { SelectFileSize(); }));
    connect(FileSize512RadioGroup, &RadioGroup::Clicked, this,
            commands.Command([this] { SelectFileSize(); }));
    connect(RadioButtonIDNR, &QRadioButton::toggled, this,
            commands.WhenChecked([this] { OpenNameFields(false); }));
    connect(RadioButtonFileName, &QRadioButton::toggled, this,
            commands.WhenChecked([this] { OpenNameFields(true); }));

    // In the box: the two name buttons and the check box on one indent,
    // the name and extension edits right of their captions.
    const int indent = LineGap(this, 3);
    auto indented = [indent](QWidget* widget) {
        auto* row = new QHBoxLayout;
        row->addSpacing(indent);
        row->addWidget(widget);
        row->addStretch(1);
        return row;
    };
    auto* names = new QGridLayout;
    names->addWidget(file2NameLabel, 0, 0);
    names->addWidget(EditFile2Name, 0, 1, Qt::AlignLeft);
    names->addWidget(extensionLabel, 1, 0);
    names->addWidget(EditFile2Ext, 1, 1, Qt::AlignLeft);
    auto* box = new QVBoxLayout(GroupBoxFileName);
    box->addLayout(indented(RadioButtonIDNR));
    box->addLayout(indented(RadioButtonFileName));
    box->addLayout(names);
    box->addLayout(indented(CheckBoxWriteProtect));

    auto* sizes = new QHBoxLayout;
    sizes->addWidget(FileSize512RadioGroup);
    sizes->addWidget(FileSize1024RadioGroup);

    auto* column = new QVBoxLayout;
    column->setSpacing(LineGap(this, 0.3));
    column->addWidget(sizeLabel, 0, Qt::AlignHCenter);
    column->addLayout(sizes); // the size group as wide as the name box
    column->addSpacing(LineGap(this, 0.5));
    column->addWidget(nameLabel, 0, Qt::AlignHCenter);
    column->addWidget(GroupBoxFileName);
    SetContent(title, column);
}

void LayoutPage::DeviceChanged() {
    if (guard_.Updating()) {
        return;
    }
    FileSize512RadioGroup->setEnabled(false);
    FileSize512RadioGroup->SetItemIndex(-1);
    FileSize1024RadioGroup->setEnabled(true);
}

void LayoutPage::SelectFileSize() {
    const bool noFileName = FileSize512RadioGroup->ItemIndex() == kRawSize512Index ||
                            FileSize1024RadioGroup->ItemIndex() == kRawSize1024Index;
    RadioButtonIDNR->setEnabled(!noFileName);
    RadioButtonFileName->setEnabled(!noFileName);
    if (noFileName) {
        SetRadioChecked(RadioButtonIDNR, false);
        SetRadioChecked(RadioButtonFileName, false);
        EditFile2Name->Empty();
        EditFile2Ext->Empty();
        OpenNameFields(false);
        CheckBoxWriteProtect->setChecked(false);
    }
    CheckBoxWriteProtect->setEnabled(!noFileName);
}

void LayoutPage::OpenNameFields(bool open) {
    EditFile2Name->setEnabled(open);
    EditFile2Ext->setEnabled(open);
}

void LayoutPage::ShowWrittenName(const WizardEntries& written) {
    if (RadioButtonFileName->isChecked()) {
        EditFile2Name->setText(FromFileBytes(written.fileName));
        EditFile2Ext->setText(FromFileBytes(written.fileExtension));
    }
}

void LayoutPage::Reset() {
    FileSize512RadioGroup->SetItemIndex(-1);
    FileSize1024RadioGroup->SetItemIndex(-1);
    SetRadioChecked(RadioButtonIDNR, false);
    SetRadioChecked(RadioButtonFileName, false);
    EditFile2Name->Empty();
    EditFile2Name->setEnabled(false);
    EditFile2Ext->Empty();
    EditFile2Ext->setEnabled(false);
    CheckBoxWriteProtect->setChecked(false);
}

void LayoutPage::Load(OrderStage stage, const StoredOrder& order) {
    switch (stage) {
    case OrderStage::Directory:
        if (order.entry->isDefaultName) {
            SetRadioChecked(RadioButtonIDNR, true);
            break;
        }
        EditFile2Name->setEnabled(true);
        EditFile2Name->setText(FromFileBytes(order.entry->name));
        EditFile2Ext->setEnabled(true);
        EditFile2Ext->setText(FromFileBytes(order.entry->extensionText));
        SetRadioChecked(RadioButtonFileName, true);
        RadioButtonFileName->setEnabled(true);
        break;
    case OrderStage::Contact: {
        const FileSizeChoice& size = order.fileSize;
        RadioGroup* chosen = size.use512Group ? FileSize512RadioGroup : FileSize1024RadioGroup;
        RadioGroup* other = size.use512Group ? FileSize1024RadioGroup : FileSize512RadioGroup;
        chosen->setEnabled(true);
        if (size.use512Group || size.item >= 0) {
            chosen->SetItemIndex(size.item);
        }
        other->setEnabled(false);
        other->SetItemIndex(-1);
        if (order.writeProtected) {
            CheckBoxWriteProtect->setEnabled(true);
            CheckBoxWriteProtect->setChecked(true);
        }
        break;
    }
    case OrderStage::Shown:
        // A raw image has no directory to protect.
        if (!order.directoryLayout) {
            CheckBoxWriteProtect->setChecked(false);
            CheckBoxWriteProtect->setEnabled(false);
        }
        break;
    default:
        break;
    }
}

void LayoutPage::Fill(WizardEntries& entries) const {
    entries.fileSize1024Index = FileSize1024RadioGroup->ItemIndex();
    entries.fileSize512Index = FileSize512RadioGroup->ItemIndex();
    entries.defaultNameChecked = RadioButtonIDNR->isChecked();
    entries.specifiedNameChecked = RadioButtonFileName->isChecked();
    entries.fileName = ToFileBytes(EditFile2Name->text());
    entries.fileExtension = ToFileBytes(EditFile2Ext->text());
    entries.writeProtect = CheckBoxWriteProtect->isChecked();
}

void LayoutPage::ShowSaveDefaults(const WizardEntries& saved) {
    if (FileSize1024RadioGroup->ItemIndex() < 0) {
        FileSize1024RadioGroup->SetItemIndex(saved.fileSize1024Index);
    }
    if (!RadioButtonFileName->isChecked()) {
        SetRadioChecked(RadioButtonIDNR, saved.defaultNameChecked);
    }
}

QWidget* LayoutPage::FirstMissingInput() const {
    if (IsComplete()) {
        return nullptr;
    }
    if (FileSize1024RadioGroup->ItemIndex() < 0 && FileSize512RadioGroup->ItemIndex() < 0) {
        RadioGroup* offered = FileSize512RadioGroup->isEnabled() && !FileSize512RadioGroup->isHidden()
                                  ? FileSize512RadioGroup
                                  : FileSize1024RadioGroup;
        return offered->Item(0);
    }
    return RadioButtonIDNR->isEnabled() ? RadioButtonIDNR : nullptr;
}

bool LayoutPage::IsComplete() const {
    const int size1024 = FileSize1024RadioGroup->ItemIndex();
    const int size512 = FileSize512RadioGroup->ItemIndex();
    if (size1024 == kRawSize1024Index || size512 == kRawSize512Index) {
        return true;
    }
    const bool sizeChosen = size1024 >= 0 || size512 >= 0;
    const bool nameChosen = RadioButtonIDNR->isChecked() || RadioButtonFileName->isChecked();
    return sizeChosen && nameChosen;
}
