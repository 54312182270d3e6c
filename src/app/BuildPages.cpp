// Building the window: the frame, the six pages and their controls, in the
// order of the tab chain.

#include "Unitveska.h"

#include "PageLayout.h"

#include "Clock.h"
#include "Passunit.h"
#include "TextCodec.h"
#include "UserDialogs.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace kelmark;
using namespace page_layout;

void TFormVESKA::BuildFrame() {
    auto* client = Named(new QWidget(this), "ClientArea");
    setCentralWidget(client);

    Bevel1 = Named(new QFrame(client), "Bevel1");
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(0, 0, 2000, 2);

    TabBook = Named(new Notebook(client), "TabBook");
    TabBook->setGeometry(8, 8, kNotebookWidth, kNotebookHeight);
    TabBook->tabBar()->setFont(Styled(TabBook->font(), true, false));
    TabBook->tabBar()->setExpanding(false);
    TabBook->tabBar()->setElideMode(Qt::ElideNone);
    TabBook->tabBar()->setUsesScrollButtons(false);

    const char* const pageNames[] = {"TabPageAddress",       "TabPageDevice", "TabPageGlobalSpecs",
                                     "TabPageSerialization", "TabPageText",   "TabPageSave"};
    const QString captions[] = {"Address (1)",       "Device (2)", "Global Specs (3)",
                                "Serialization (4)", "Text (5)",   "Save (6)"};
    QWidget* pages[6];
    for (int i = 0; i < 6; ++i) {
        pages[i] = Named(new QWidget, pageNames[i]);
        TabBook->addTab(pages[i], captions[i]);
    }
    BuildAddressPage(pages[0]);
    BuildDevicePage(pages[1]);
    BuildGlobalSpecsPage(pages[2]);
    BuildSerializationPage(pages[3]);
    BuildTextPage(pages[4]);
    BuildSavePage(pages[5]);
    // Qt draws the tabs in one row: the notebook grows until all six fit.
    const int tabsWidth = TabBook->tabBar()->sizeHint().width() + 12;
    TabBook->resize(std::max(kNotebookWidth, tabsWidth), kNotebookHeight);

    PanelNavigation = Named(new QWidget(client), "PanelNavigation");
    PanelNavigation->setGeometry((TabBook->width() + 16 - 225) / 2, 8 + kNotebookHeight + 4, 225,
                                 27);
    SpeedButtonBack =
        Named(new QPushButton(QStringLiteral("&Back"), PanelNavigation), "SpeedButtonBack");
    SpeedButtonBack->setGeometry(0, 0, 75, 27);
    SpeedButtonBack->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    SpeedButtonNext =
        Named(new QPushButton(QStringLiteral("&Next"), PanelNavigation), "SpeedButtonNext");
    SpeedButtonNext->setGeometry(150, 0, 75, 27);
    SpeedButtonNext->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    SpeedButtonNext->setLayoutDirection(Qt::RightToLeft); // glyph right of the caption
    for (QPushButton* button : {SpeedButtonBack, SpeedButtonNext}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
    }
}

void TFormVESKA::BuildAddressPage(QWidget* page) {
    struct Row {
        const char* labelName;
        const char* caption;
        WizardLineEdit** edit;
        const char* editName;
        int width;
        int limit;
    };
    const Row rows[] = {
        {"LabelCompName", "Company Name:", &EditCompanyName, "EditCompanyName", 337, 40},
        {"LabelContact", "Contact:", &EditContact, "EditContact", 337, 40},
        {"LabelStreetAddress", "Street Address:", &EditStreetAddress, "EditStreetAddress", 337, 40},
        {"LabelMailStop", "* Mail Stop:", &EditMailStop, "EditMailStop", 137, 10},
        {"LabelCity", "City:", &EditCity, "EditCity", 273, 30},
        {"LabelState", "* State:", &EditState, "EditState", 137, 10},
        {"LabelZip", "ZIP:", &EditZip, "EditZip", 137, 10},
        {"LabelCountry", "Country:", &EditCountry, "EditCountry", 201, 20},
    };
    QLabel** labels[] = {&LabelCompName, &LabelContact, &LabelStreetAddress, &LabelMailStop,
                         &LabelCity,     &LabelState,   &LabelZip,           &LabelCountry};
    int y = 16;
    for (std::size_t i = 0; i < std::size(rows); ++i, y += 32) {
        *labels[i] =
            MakeLabel(page, rows[i].labelName, QString::fromLatin1(rows[i].caption), 16, y + 2);
        *rows[i].edit =
            MakeEdit(page, rows[i].editName, {136, y, rows[i].width, 22}, rows[i].limit);
        (*labels[i])->setBuddy(*rows[i].edit);
    }
    LabelPhone = MakeLabel(page, "LabelPhone", QStringLiteral("Phone:"), 16, 274);
    LabelPAreaCode = MakeLabel(page, "LabelPAreaCode", QStringLiteral("Area Code:"), 136, 274);
    EditPAreaCode = MakeEdit(page, "EditPAreaCode", {216, 272, 64, 22}, 10);
    LabelPNumber = MakeLabel(page, "LabelPNumber", QStringLiteral("Number:"), 288, 274);
    EditPNumber = MakeEdit(page, "EditPNumber", {352, 272, 121, 22}, 10);
    Label1 = MakeLabel(page, "Label1", QStringLiteral("* FAX:"), 16, 306);
    LabelFAreaCode = MakeLabel(page, "LabelFAreaCode", QStringLiteral("Area Code:"), 136, 306);
    EditFAreaCode = MakeEdit(page, "EditFAreaCode", {216, 304, 64, 22}, 10);
    LabelFNumber = MakeLabel(page, "LabelFNumber", QStringLiteral("Number:"), 288, 306);
    EditFNumber = MakeEdit(page, "EditFNumber", {352, 304, 121, 22}, 10);
    LabelPAreaCode->setBuddy(EditPAreaCode);
    LabelPNumber->setBuddy(EditPNumber);
    LabelFAreaCode->setBuddy(EditFAreaCode);
    LabelFNumber->setBuddy(EditFNumber);
    // The two "Area Code:" and "Number:" captions repeat; say which is which.
    EditPAreaCode->setAccessibleName(QStringLiteral("Phone area code"));
    EditPNumber->setAccessibleName(QStringLiteral("Phone number"));
    EditFAreaCode->setAccessibleName(QStringLiteral("Fax area code (optional)"));
    EditFNumber->setAccessibleName(QStringLiteral("Fax number (optional)"));
    EditMailStop->setAccessibleName(QStringLiteral("Mail stop (optional)"));
    EditState->setAccessibleName(QStringLiteral("State (optional)"));

    LabelPg1Note1 =
        MakeLabel(page, "LabelPg1Note1", QStringLiteral("*  Denotes optional fields"), 312, 176);
    LabelPg1Note2 =
        MakeLabel(page, "LabelPg1Note2", QStringLiteral("that can be left blank. "), 328, 194);
    for (WizardLineEdit* edit :
         {EditCompanyName, EditContact, EditStreetAddress, EditMailStop, EditCity, EditState,
          EditZip, EditCountry, EditPAreaCode, EditPNumber, EditFAreaCode, EditFNumber}) {
        edit->setFont(FixedFont());
    }
}

void TFormVESKA::BuildDevicePage(QWidget* page) {
    LabelPg2Title =
        MakeLabel(page, "LabelPg2Title", QStringLiteral("Kelmark File, Device Selection"), 128, 24);
    LabelPg2Title->setFont(Styled(font(), true, true));
    LabelPg2Title->adjustSize();
    MemoDeviceSelect = Named(new QPlainTextEdit(page), "MemoDeviceSelect");
    MemoDeviceSelect->setGeometry(60, 64, 390, 104);
    MemoDeviceSelect->setReadOnly(true);
    MemoDeviceSelect->setFocusPolicy(Qt::NoFocus);
    MemoDeviceSelect->setFrameShape(QFrame::NoFrame);
    MemoDeviceSelect->setFont(FixedFont());
    MemoDeviceSelect->setBackgroundRole(QPalette::Window);
    MemoDeviceSelect->viewport()->setAutoFillBackground(false);
    MemoDeviceSelect->setPlainText(QStringLiteral(
        "Several Kelmark devices are available \nto be custom programmed.  Please select \n"
        "from the following list.  If the device \nyou want to select is not in the list, \n"
        "please contact Zentrova for \nfurther instructions."));
    MemoDeviceSelect->setAccessibleName(QStringLiteral("Device selection help"));
    LabelDevice =
        MakeLabel(page, "LabelDevice", QStringLiteral("Select Kelmark &Device:"), 160, 184);
    ComboBoxDeviceSelect = Named(new QComboBox(page), "ComboBoxDeviceSelect");
    ComboBoxDeviceSelect->setGeometry(104, 208, 300, 26);
    LabelDevice->setBuddy(ComboBoxDeviceSelect);
}

void TFormVESKA::BuildGlobalSpecsPage(QWidget* page) {
    LabelTabPg3Title = MakeLabel(page, "LabelTabPg3Title",
                                 QStringLiteral("Kelmark File, Global Specification"), 120, 6);
    LabelTabPg3Title->setFont(Styled(font(), true, true));
    LabelTabPg3Title->adjustSize();
    LabelFileSize =
        MakeLabel(page, "LabelFileSize", QStringLiteral("Select Total File Size:"), 176, 28);
    FileSize1024RadioGroup =
        Named(new RadioGroup(QStringLiteral("1024-bit And Above Devices"),
                             {QStringLiteral("Up to 24 bytes"), QStringLiteral("25 to 52 bytes"),
                              QStringLiteral("53 to 80 bytes"),
                              QStringLiteral("Up to 121 bytes (no file name)")},
                             page),
              "FileSize1024RadioGroup");
    FileSize1024RadioGroup->setGeometry(256, 46, 250, 116);
    FileSize512RadioGroup = Named(new RadioGroup(QStringLiteral("512-bit Device"),
                                                 {QStringLiteral("Up to 24 bytes"),
                                                  QStringLiteral("Up to 57 bytes (no file name)")},
                                                 page),
                                  "FileSize512RadioGroup");
    FileSize512RadioGroup->setGeometry(8, 46, 235, 116);
    FileSize512RadioGroup->setVisible(false);
    FileSize512RadioGroup->setEnabled(false);
    LabelFileSize->setBuddy(FileSize1024RadioGroup->Item(0));

    LabelFileName =
        MakeLabel(page, "LabelFileName", QStringLiteral("Kelmark File Name:"), 176, 166);
    GroupBox1 = Named(new QGroupBox(page), "GroupBox1");
    GroupBox1->setGeometry(110, 184, 300, 140);
    GroupBox1->setAccessibleName(QStringLiteral("Kelmark File Name"));
    RadioButtonIDNR = Named(new QRadioButton(QStringLiteral("Default Name of IDNR.0"), GroupBox1),
                            "RadioButtonIDNR");
    RadioButtonIDNR->move(64, 10);
    RadioButtonIDNR->adjustSize();
    RadioButtonFileName = Named(new QRadioButton(QStringLiteral("Specify desired name"), GroupBox1),
                                "RadioButtonFileName");
    RadioButtonFileName->move(64, 34);
    RadioButtonFileName->adjustSize();
    auto* nameButtons = new QButtonGroup(GroupBox1);
    nameButtons->addButton(RadioButtonIDNR);
    nameButtons->addButton(RadioButtonFileName);
    LabelFile2Name = MakeLabel(GroupBox1, "LabelFile2Name",
                               QStringLiteral("Enter File Name (up to 4 characters):"), 8, 64);
    LabelFileExt =
        MakeLabel(GroupBox1, "LabelFileExt", QStringLiteral("Enter File Extension (0-99):"), 8, 94);

    EditFile2Name = MakeEdit(page, "EditFile2Name", {0, 246, 52, 22}, 4);
    EditFile2Ext = MakeEdit(page, "EditFile2Ext", {0, 276, 36, 22}, 2);
    EditFile2Name->setFont(FixedFont());
    EditFile2Ext->setFont(FixedFont());
    LabelFile2Name->setBuddy(EditFile2Name);
    LabelFileExt->setBuddy(EditFile2Ext);
    // The labels stand in the box, the edits on the page: name them directly.
    EditFile2Name->setAccessibleName(QStringLiteral("File name (up to 4 characters)"));
    EditFile2Ext->setAccessibleName(QStringLiteral("File extension (0-99)"));
    CheckBoxWriteProtect = Named(new QCheckBox(QStringLiteral("Write Protect Directory"), page),
                                 "CheckBoxWriteProtect");
    CheckBoxWriteProtect->move(0, 300);
    CheckBoxWriteProtect->adjustSize();
    EditFile2Name->setEnabled(false);
    EditFile2Ext->setEnabled(false);
}

void TFormVESKA::BuildSerializationPage(QWidget* page) {
    LabelPage4Title = MakeLabel(page, "LabelPage4Title",
                                QStringLiteral("Kelmark File, Serialization Field:"), 112, 24);
    LabelPage4Title->setFont(Styled(font(), true, true));
    LabelPage4Title->adjustSize();
    LabelNumOfSerialBytes = MakeLabel(page, "LabelNumOfSerialBytes",
                                      QStringLiteral("Number of Bytes for Serialization"), 136, 86);
    EditNum = MakeEdit(page, "EditNum", {80, 80, 32, 26}, 2);
    EditNum->setReadOnly(true);
    EditNum->setAlignment(Qt::AlignRight);
    LabelNumOfSerialBytes->setBuddy(EditNum);
    SpinButtonPg4 = Named(new QWidget(page), "SpinButtonPg4");
    SpinButtonPg4->setGeometry(112, 80, 18, 26);
    auto* spinLayout = new QVBoxLayout(SpinButtonPg4);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    SpinButtonPg4Up = Named(new QToolButton(SpinButtonPg4), "SpinButtonPg4Up");
    SpinButtonPg4Down = Named(new QToolButton(SpinButtonPg4), "SpinButtonPg4Down");
    SpinButtonPg4Up->setArrowType(Qt::UpArrow);
    SpinButtonPg4Down->setArrowType(Qt::DownArrow);
    SpinButtonPg4Up->setAccessibleName(QStringLiteral("More bytes for serialization"));
    SpinButtonPg4Down->setAccessibleName(QStringLiteral("Fewer bytes for serialization"));
    for (QToolButton* button : {SpinButtonPg4Up, SpinButtonPg4Down}) {
        button->setAutoRepeat(true);
        button->setFixedSize(18, 13);
        spinLayout->addWidget(button);
    }
    // The count field is read-only; its arrow keys step the count.
    EditNum->installEventFilter(this);

    LabelCountStyle =
        MakeLabel(page, "LabelCountStyle", QStringLiteral("&Counting Style:"), 192, 136);
    ComboBoxCountStyle = Named(new QComboBox(page), "ComboBoxCountStyle");
    ComboBoxCountStyle->setGeometry(176, 160, 160, 26);
    ComboBoxCountStyle->addItems(CountStyleItems());
    ComboBoxCountStyle->setMaxVisibleItems(3);
    ComboBoxCountStyle->setCurrentIndex(-1);
    LabelCountStyle->setBuddy(ComboBoxCountStyle);
    LabelSerialStartNum =
        MakeLabel(page, "LabelSerialStartNum",
                  QStringLiteral("Please Input Serialization &Starting Number:"), 104, 216);
    LabelHex = MakeLabel(page, "LabelHex", QStringLiteral("$"), 24, 244);
    LabelHex->setVisible(false);
    EditSerialStartNum = MakeEdit(page, "EditSerialStartNum", {40, 240, 449, 26}, 48);
    LabelSerialStartNum->setBuddy(EditSerialStartNum);
}

void TFormVESKA::BuildTextPage(QWidget* page) {
    QFont explanation = Styled(font(), true, true);
    LabelPage5Descript1 =
        MakeLabel(page, "LabelPage5Descript1",
                  QStringLiteral("The Kelmark file may contain up to two text sections..."), 56, 4);
    LabelPage5Descript1->setFont(explanation);
    LabelPage5Descript1->adjustSize();
    RadioGroupTxtChoices = Named(
        new RadioGroup(
            QStringLiteral(" The Choices Are:  "),
            {QStringLiteral("Omit additional text."),
             QStringLiteral("Define a text section preceding the serialization field (Text 1)."),
             QStringLiteral("Define a text section following the serialization field (Text 2)."),
             QStringLiteral("Define both text sections.")},
            page),
        "RadioGroupTxtChoices");
    RadioGroupTxtChoices->setGeometry(8, 22, 500, 104);
    RadioGroupTxtChoices->setFont(Styled(font(), true, false));
    for (int i = 0; i < RadioGroupTxtChoices->Count(); ++i) {
        RadioGroupTxtChoices->Item(i)->setFont(font());
    }
    LabelTextType =
        MakeLabel(page, "LabelTextType", QStringLiteral("Please select text &type:"), 88, 134);
    ComboBoxTextType = Named(new QComboBox(page), "ComboBoxTextType");
    ComboBoxTextType->setGeometry(256, 130, 140, 26);
    ComboBoxTextType->addItems(TextTypeItems());
    ComboBoxTextType->setMaxVisibleItems(2);
    ComboBoxTextType->setCurrentIndex(-1);
    LabelTextType->setBuddy(ComboBoxTextType);

    LabelCEnterText =
        MakeLabel(page, "LabelCEnterText", QStringLiteral("Enter Text As Characters:"), 24, 160);
    LabelCEnterText->setFont(explanation);
    LabelCEnterText->adjustSize();
    LabelCText1 = MakeLabel(page, "LabelCText1", QStringLiteral("Text 1"), 8, 182);
    EditCText1 = MakeEdit(page, "EditCText1", {64, 180, 440, 22}, 121);
    LabelCText2 = MakeLabel(page, "LabelCText2", QStringLiteral("Text 2"), 8, 208);
    EditCText2 = MakeEdit(page, "EditCText2", {64, 206, 440, 22}, 121);
    LabelHEnterText = MakeLabel(
        page, "LabelHEnterText",
        QStringLiteral("Enter Text As Hexadecimal Characters, 2 digits per byte:"), 24, 234);
    LabelHEnterText->setFont(explanation);
    LabelHEnterText->adjustSize();
    LabelHText1 = MakeLabel(page, "LabelHText1", QStringLiteral("Text 1"), 8, 258);
    MemoHText1 = Named(new WizardMemo(page), "MemoHText1");
    MemoHText1->setGeometry(64, 254, 440, 44);
    LabelHText2 = MakeLabel(page, "LabelHText2", QStringLiteral("Text 2"), 8, 306);
    MemoHText2 = Named(new WizardMemo(page), "MemoHText2");
    MemoHText2->setGeometry(64, 302, 440, 44);
    MemoHText1->SetLimit(100);
    MemoHText2->SetLimit(100);
    EditCText1->setAccessibleName(QStringLiteral("Text 1 as characters"));
    EditCText2->setAccessibleName(QStringLiteral("Text 2 as characters"));
    MemoHText1->setAccessibleName(QStringLiteral("Text 1 as hexadecimal digits"));
    MemoHText2->setAccessibleName(QStringLiteral("Text 2 as hexadecimal digits"));
    LabelCText1->setBuddy(EditCText1);
    LabelCText2->setBuddy(EditCText2);
    LabelHText1->setBuddy(MemoHText1);
    LabelHText2->setBuddy(MemoHText2);
    for (QWidget* field : {static_cast<QWidget*>(EditCText1), static_cast<QWidget*>(EditCText2),
                           static_cast<QWidget*>(MemoHText1), static_cast<QWidget*>(MemoHText2)}) {
        field->setFont(FixedFont());
        field->setEnabled(false);
    }
}

void TFormVESKA::BuildSavePage(QWidget* page) {
    MemoSave = Named(new QPlainTextEdit(page), "MemoSave");
    MemoSave->setGeometry(110, 64, 300, 128);
    MemoSave->setReadOnly(true);
    MemoSave->setPlainText(QStringLiteral(
        "Congratulations!  You are now ready to \nsave your Kelmark file to disk.  To \n"
        "do this, please click on the \"Save\" \nbutton below.  Please e-mail the \n"
        "resulting file back to Pellion/Zentrova \nwhen you are finished."));
    MemoSave->setAccessibleName(QStringLiteral("Save instructions"));
    QPalette palette = MemoSave->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Highlight).lighter(190));
    MemoSave->setPalette(palette);
    ButtonSave = Named(new QPushButton(QStringLiteral("&Save"), page), "ButtonSave");
    ButtonSave->setGeometry(216, 248, 85, 28);
}
