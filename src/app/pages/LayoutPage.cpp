/*
 * Builds the page that asks for the file size and the file name. The constructor makes two size
 * groups side by side and, below them, the box from MakeNameBox. Each input is named, then bound
 * to its control, and from then on FormBinding carries state both ways, so the page keeps no
 * values itself.
 */
#include "LayoutPage.h"

#include "Accessibility.h"
#include "PageLayout.h"
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using kelmark::form::Control;
using namespace page_layout;

LayoutPage::LayoutPage(FormBinding& binding) : WizardPage("TabPageGlobalSpecs", 2) {
    QLabel* title =
        MakeLabel(this, "LabelTabPg3Title", QStringLiteral("Kelmark File, Global Specification"));
    QLabel* sizeLabel = MakeLabel(this, "LabelFileSize", QStringLiteral("Select Total File Size:"));
    // The caption is said as part of each group's name.
    accessibility::CaptionOnly(sizeLabel);
    // The rows must be given at construction: for a radio group, binding later sets only the
    // chosen index, not the captions. Named comes before Bind because Bind asserts that the object
    // name equals the control's name.
    auto sizeGroup = [&](const char* name, const QString& caption, Control control) {
        auto* group = Named(new RadioGroup(caption, ItemsOf(binding, control), this), name);
        // For the smaller devices this gives "Select Total File Size: 512-bit Device".
        group->setAccessibleName(sizeLabel->text() + QLatin1Char(' ') + caption);
        accessibility::TellRequired(group, Required(control));
        binding.Bind(control, group);
        return group;
    };
    // Made first although it stands on the right in the row below; Qt's default tab chain follows
    // creation, not layout.
    RadioGroup* FileSize1024RadioGroup =
        sizeGroup("FileSize1024RadioGroup", QStringLiteral("1024-bit And Above Devices"),
                  Control::FileSizeLargeDevice);
    RadioGroup* FileSize512RadioGroup = sizeGroup(
        "FileSize512RadioGroup", QStringLiteral("512-bit Device"), Control::FileSizeSmallDevice);

    QLabel* nameLabel = MakeLabel(this, "LabelFileName", QStringLiteral("Kelmark File Name:"));
    accessibility::CaptionOnly(nameLabel); // the name box's own name
    QGroupBox* GroupBoxFileName = MakeNameBox(binding);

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

// The two name buttons, the name and extension edits and the write
// protection, in one box.
QGroupBox* LayoutPage::MakeNameBox(FormBinding& binding) {
    auto* GroupBoxFileName = Named(new QGroupBox(this), "GroupBoxFileName");
    GroupBoxFileName->setAccessibleName(QStringLiteral("Kelmark File Name"));
    auto* RadioButtonIDNR =
        Named(new QRadioButton(QStringLiteral("Default Name of IDNR.0"), GroupBoxFileName),
              "RadioButtonIDNR");
    auto* RadioButtonFileName =
        Named(new QRadioButton(QStringLiteral("Specify desired name"), GroupBoxFileName),
              "RadioButtonFileName");
    // The group is exclusive, so picking one button unchecks the other and both emit toggled.
    // FormBinding passes on only the checked one, and the form gets a single act for a pick.
    auto* nameButtons = new QButtonGroup(GroupBoxFileName);
    nameButtons->addButton(RadioButtonIDNR);
    nameButtons->addButton(RadioButtonFileName);
    QLabel* file2NameLabel = MakeLabel(GroupBoxFileName, "LabelFile2Name",
                                       QStringLiteral("Enter File Name (up to 4 characters):"));
    QLabel* extensionLabel =
        MakeLabel(GroupBoxFileName, "LabelFileExt", QStringLiteral("Enter File Extension (0-99):"));
    // The 4 and 2 are widths in characters. The limit on typing comes from the form's state when
    // the edits are bound.
    WizardLineEdit* EditFile2Name = MakeEdit(GroupBoxFileName, "EditFile2Name", 4);
    WizardLineEdit* EditFile2Ext = MakeEdit(GroupBoxFileName, "EditFile2Ext", 2);
    for (WizardLineEdit* edit : {EditFile2Name, EditFile2Ext}) {
        edit->setFont(FixedFont(font()));
    }
    // The buddy ties each caption to its edit, while the accessible names set next take the place
    // of the caption's wording for a reader.
    file2NameLabel->setBuddy(EditFile2Name);
    extensionLabel->setBuddy(EditFile2Ext);
    EditFile2Name->setAccessibleName(QStringLiteral("File name (up to 4 characters)"));
    EditFile2Ext->setAccessibleName(QStringLiteral("File extension (0-99)"));
    auto* CheckBoxWriteProtect =
        Named(new QCheckBox(QStringLiteral("Write Protect Directory"), GroupBoxFileName),
              "CheckBoxWriteProtect");
    // Bind shows the form's current state at once, so text, checks and enabling are already right
    // before the box is laid out.
    binding.Bind(Control::DefaultFileName, RadioButtonIDNR);
    binding.Bind(Control::OwnFileName, RadioButtonFileName);
    binding.Bind(Control::FileName, EditFile2Name);
    binding.Bind(Control::FileExtension, EditFile2Ext);
    binding.Bind(Control::WriteProtect, CheckBoxWriteProtect);

    // In the box: the two name buttons and the check box on one indent,
    // the name and extension edits right of their captions.
    const int indent = LineGap(this, 3);
    // Puts a widget in a row of its own, set in by the indent; the stretch takes the spare width
    // and keeps the widget at the left. The row has no parent until addLayout hands it to the
    // box's column.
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
    // Constructing the layout with the box as parent installs it there, so the rows need only be
    // added.
    auto* box = new QVBoxLayout(GroupBoxFileName);
    box->addLayout(indented(RadioButtonIDNR));
    box->addLayout(indented(RadioButtonFileName));
    box->addLayout(names);
    box->addLayout(indented(CheckBoxWriteProtect));
    return GroupBoxFileName;
}
