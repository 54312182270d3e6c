// Building the window: the frame, the six pages and their controls, in the
// order of the tab chain. Each page is a layout centred on its page; its
// nesting reads as the page's arrangement, and everything grows with the
// user's font and scale.

#include "Unitveska.h"

#include "PageLayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kelmark;
using namespace page_layout;

namespace {
// The glyph of a navigation button: an arrow in the button's text colour,
// and a greyed one for the disabled button. Drawn, not loaded: it follows
// the theme and costs nothing at start.
QIcon NavigationGlyph(const QWidget* button, bool forward) {
    // The glyph is sized in logical pixels by the font height, while the pixmap holds device
    // pixels. With a height of 16 and a ratio of 2 the pixmap is 32 by 32, yet the painter still
    // works in coordinates from 0 to 16, so the arrow stays sharp on a scaled screen.
    const int side = button->fontMetrics().height();
    const qreal ratio = button->devicePixelRatioF();
    QIcon icon;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        QPixmap pixmap(QSize(side, side) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(button->palette().color(
            mode == QIcon::Normal ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        const qreal s = side;
        // An arrow pointing left, in fractions of the side: the tip at 0.2 on the middle line, the
        // head widening to 0.55, and the shaft between 0.38 and 0.62 running to 0.85. It is
        // symmetric about the middle line, so mirroring it sideways is enough for the other
        // direction.
        const QPolygonF arrow({{0.2 * s, 0.5 * s},
                               {0.55 * s, 0.18 * s},
                               {0.55 * s, 0.38 * s},
                               {0.85 * s, 0.38 * s},
                               {0.85 * s, 0.62 * s},
                               {0.55 * s, 0.62 * s},
                               {0.55 * s, 0.82 * s}});
        // The forward arrow is the same shape mirrored: x becomes s - x, so the tip at 0.2 s lands
        // at 0.8 s. The shift has to come before the scaling, or the arrow would be drawn left of
        // the pixmap.
        if (forward) {
            painter.translate(s, 0);
            painter.scale(-1, 1);
        }
        painter.drawPolygon(arrow);
        // The painter has to release the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap, mode);
    }
    return icon;
}

// A row of widgets in the middle of a column.
QHBoxLayout* CentredRow(std::initializer_list<QWidget*> widgets, int spacing = -1) {
    // Equal stretches at both ends hold the widgets in the middle. A spacing of 0 or more is added
    // between neighbours on top of the layout's own spacing; the default of -1 adds nothing.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* widget : widgets) {
        // The first widget is known by its pointer, so that no gap comes before it and the row
        // stays truly centred.
        if (spacing >= 0 && widget != *widgets.begin()) {
            row->addSpacing(spacing);
        }
        row->addWidget(widget);
    }
    row->addStretch(1);
    return row;
}
} // namespace

// Makes the client area, the line above the tabs, the tab book with its pages and the navigation
// buttons, then lays them out. The members set here and in the page builders are plain pointers to
// widgets that their Qt parents own and delete. Code that uses these members can run only after
// this method has reached the builder that sets them.
void TFormVESKA::BuildFrame() {
    auto* client = Named(new QWidget(this), "ClientArea");
    setCentralWidget(client);

    Bevel1 = Named(new QFrame(client), "Bevel1");
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    TabBook = Named(new Notebook(client), "TabBook");
    SetStyle(TabBook->tabBar(), true, false);
    // The tabs keep their natural width, show their captions in full and get no scroll buttons, so
    // the six captions together decide how narrow the tab bar can become.
    TabBook->tabBar()->setExpanding(false);
    TabBook->tabBar()->setElideMode(Qt::ElideNone);
    TabBook->tabBar()->setUsesScrollButtons(false);

    // One index ties together the page name, the caption and the page handed to a builder below.
    // Index 3, for example, is TabPageSerialization, "Serialization (4)" and
    // BuildSerializationPage. The number in a caption is the index plus one, so moving a page
    // means changing all three places.
    const char* const pageNames[] = {"TabPageAddress",       "TabPageDevice", "TabPageGlobalSpecs",
                                     "TabPageSerialization", "TabPageText",   "TabPageSave"};
    const QString captions[] = {"Address (1)",       "Device (2)", "Global Specs (3)",
                                "Serialization (4)", "Text (5)",   "Save (6)"};
    QWidget* pages[6];
    for (int i = 0; i < 6; ++i) {
        // The page has no parent at first; adding it to the tab book gives it one, and with it an
        // owner.
        pages[i] = Named(new QWidget, pageNames[i]);
        TabBook->addTab(pages[i], captions[i]);
    }
    BuildAddressPage(pages[0]);
    BuildDevicePage(pages[1]);
    BuildGlobalSpecsPage(pages[2]);
    BuildSerializationPage(pages[3]);
    BuildTextPage(pages[4]);
    BuildSavePage(pages[5]);

    PanelNavigation = Named(new QWidget(client), "PanelNavigation");
    SpeedButtonBack =
        Named(new QPushButton(QStringLiteral("&Back"), PanelNavigation), "SpeedButtonBack");

    SpeedButtonNext =
        Named(new QPushButton(QStringLiteral("&Next"), PanelNavigation), "SpeedButtonNext");
    // Both buttons must exist by now, as this call reads the font, the scale and the palette of
    // each.
    DrawNavigationGlyphs();
    SpeedButtonNext->setLayoutDirection(Qt::RightToLeft); // glyph right of the caption
    auto* buttons = new QHBoxLayout(PanelNavigation);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(SpeedButtonBack);
    buttons->addSpacing(LineGap(this, 5));
    buttons->addWidget(SpeedButtonNext);
    // Without a focus policy a click on Back or Next leaves the keyboard focus in the page's
    // field, and the Tab key passes both buttons by. They can still be reached from the keyboard
    // through the Alt keys marked in their captions.
    for (QPushButton* button : {SpeedButtonBack, SpeedButtonNext}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setMinimumWidth(LineGap(this, 4.5));
    }

    // The outer layout has no margins, so the line runs across the full width of the window. The
    // margins belong to the inner layout, which holds the tabs and the buttons.
    auto* frame = new QVBoxLayout(client);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(Bevel1);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 6, 8, 6);
    body->setSpacing(4);
    body->addWidget(TabBook);
    body->addWidget(PanelNavigation, 0, Qt::AlignHCenter);
    frame->addLayout(body);
}

// The icons are fixed pictures: size, scale and colours are read from the buttons at the moment of
// drawing. After a change of font, screen scale or palette this has to be called again, or the old
// glyphs remain. Calling it repeatedly is harmless, as the new icon replaces the old one.
void TFormVESKA::DrawNavigationGlyphs() {
    SpeedButtonBack->setIcon(NavigationGlyph(SpeedButtonBack, false));
    SpeedButtonNext->setIcon(NavigationGlyph(SpeedButtonNext, true));
}

void TFormVESKA::BuildAddressPage(QWidget* page) {
    struct Row {
        QLabel** label;
        const char* labelName;
        const char* caption;
        WizardLineEdit** edit;
        const char* editName;
        int limit;
        bool fullWidth; // as wide as the phone and fax rows
    };
    // The entries hold the addresses of the window's members, and the loop below stores the new
    // widgets through them. The order of the table is the order on the page and also, because the
    // edits are created in it, the order in which Tab visits them.
    const Row rows[] = {
        {&LabelCompName, "LabelCompName", "Company Name:", &EditCompanyName, "EditCompanyName", 40,
         true},
        {&LabelContact, "LabelContact", "Contact:", &EditContact, "EditContact", 40, true},
        {&LabelStreetAddress, "LabelStreetAddress", "Street Address:", &EditStreetAddress,
         "EditStreetAddress", 40, true},
        {&LabelMailStop, "LabelMailStop", "* Mail Stop:", &EditMailStop, "EditMailStop", 10, false},
        {&LabelCity, "LabelCity", "City:", &EditCity, "EditCity", 30, false},
        {&LabelState, "LabelState", "* State:", &EditState, "EditState", 10, false},
        {&LabelZip, "LabelZip", "ZIP:", &EditZip, "EditZip", 10, false},
        {&LabelCountry, "LabelCountry", "Country:", &EditCountry, "EditCountry", 20, false},
    };
    // Columns: captions | "Area Code:" | area code | "Number:" | number.
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(LineGap(page, 0.6));
    grid->setHorizontalSpacing(LineGap(page, 0.6));
    int line = 0;
    for (const Row& row : rows) {
        *row.label = MakeLabel(page, row.labelName, QString::fromLatin1(row.caption));
        *row.edit = MakeEdit(page, row.editName, row.limit, row.limit);
        (*row.label)->setBuddy(*row.edit);
        grid->addWidget(*row.label, line, 0);
        // Wide and narrow fields span the same four columns. A wide one fills them, while the left
        // alignment lets a narrow one keep its own width instead of being stretched.
        if (row.fullWidth) {
            grid->addWidget(*row.edit, line, 1, 1, 4);
        } else {
            grid->addWidget(*row.edit, line, 1, 1, 4, Qt::AlignLeft);
        }
        ++line;
    }
    // Builds one row of five widgets, one to a column. The pointers come in by reference so that
    // the window's members are set, and the grid and the line number are captured by reference, so
    // each call takes the next free line and the order of the calls decides the order of the rows.
    auto phoneRow = [&](QLabel*& caption, const char* captionName, const QString& captionText,
                        QLabel*& areaLabel, const char* areaLabelName, WizardLineEdit*& area,
                        const char* areaName, QLabel*& numberLabel, const char* numberLabelName,
                        WizardLineEdit*& number, const char* numberName) {
        caption = MakeLabel(page, captionName, captionText);
        areaLabel = MakeLabel(page, areaLabelName, QStringLiteral("Area Code:"));
        area = MakeEdit(page, areaName, 10, 6);
        numberLabel = MakeLabel(page, numberLabelName, QStringLiteral("Number:"));
        number = MakeEdit(page, numberName, 10, 10);
        areaLabel->setBuddy(area);
        numberLabel->setBuddy(number);
        grid->addWidget(caption, line, 0);
        grid->addWidget(areaLabel, line, 1);
        grid->addWidget(area, line, 2);
        grid->addWidget(numberLabel, line, 3);
        grid->addWidget(number, line, 4);
        ++line;
    };
    phoneRow(LabelPhone, "LabelPhone", QStringLiteral("Phone:"), LabelPAreaCode, "LabelPAreaCode",
             EditPAreaCode, "EditPAreaCode", LabelPNumber, "LabelPNumber", EditPNumber,
             "EditPNumber");
    // The caption of the fax row is kept in the member Label1, unlike the other rows, whose
    // captions have telling names.
    phoneRow(Label1, "Label1", QStringLiteral("* FAX:"), LabelFAreaCode, "LabelFAreaCode",
             EditFAreaCode, "EditFAreaCode", LabelFNumber, "LabelFNumber", EditFNumber,
             "EditFNumber");
    // Spare width goes to the last column, so the number fields grow while the captions and area
    // codes stay compact.
    grid->setColumnStretch(4, 1);
    // The two "Area Code:" and "Number:" captions repeat; say which is which.
    EditPAreaCode->setAccessibleName(QStringLiteral("Phone area code"));
    EditPNumber->setAccessibleName(QStringLiteral("Phone number"));
    EditFAreaCode->setAccessibleName(QStringLiteral("Fax area code (optional)"));
    EditFNumber->setAccessibleName(QStringLiteral("Fax number (optional)"));
    EditMailStop->setAccessibleName(QStringLiteral("Mail stop (optional)"));
    EditState->setAccessibleName(QStringLiteral("State (optional)"));

    // The note on the asterisks stands right of the state and ZIP rows.
    LabelPg1Note1 = MakeLabel(page, "LabelPg1Note1", QStringLiteral("*  Denotes optional fields"));
    LabelPg1Note2 = MakeLabel(page, "LabelPg1Note2", QStringLiteral("that can be left blank. "));
    // Moves the second line in, so that it stands under the words of the first and not under its
    // asterisk.
    LabelPg1Note2->setIndent(LineGap(page, 1));
    auto* note = new QVBoxLayout;
    note->setSpacing(0);
    note->addWidget(LabelPg1Note1);
    note->addWidget(LabelPg1Note2);
    // Rows 5 and 6 are state and ZIP, counting from company name as 0, and the note covers columns
    // 3 and 4. Those two edits span the same cells, which works because they are narrow and
    // aligned left. When rows are added to or removed from the table above, the 5 here has to
    // follow.
    grid->addLayout(note, 5, 3, 2, 2, Qt::AlignLeft | Qt::AlignVCenter);

    for (WizardLineEdit* edit :
         {EditCompanyName, EditContact, EditStreetAddress, EditMailStop, EditCity, EditState,
          EditZip, EditCountry, EditPAreaCode, EditPNumber, EditFAreaCode, EditFNumber}) {
        edit->setFont(FixedFont(page->font()));
    }
    auto* column = new QVBoxLayout;
    column->addSpacing(LineGap(page, 0.5));
    column->addLayout(grid);
    CentreOnPage(page, column);
}

// Sets up a title, a help text and the device list, stacked in one centred column. The list is
// left without items here; the code that fills it has to run after this method.
void TFormVESKA::BuildDevicePage(QWidget* page) {
    LabelPg2Title =
        MakeLabel(page, "LabelPg2Title", QStringLiteral("Kelmark File, Device Selection"));
    SetStyle(LabelPg2Title, true, true);
    MemoDeviceSelect =
        Named(new TextPanel(TextPanel::Background::Window, page), "MemoDeviceSelect");
    // The help text is there to be read, so it takes no part in the tab chain and the list is the
    // first stop on this page.
    MemoDeviceSelect->setFocusPolicy(Qt::NoFocus);
    MemoDeviceSelect->setFrameShape(QFrame::NoFrame);
    MemoDeviceSelect->setFont(FixedFont(page->font()));
    MemoDeviceSelect->setPlainText(QStringLiteral(
        "Several Kelmark devices are available \nto be custom programmed.  Please select \n"
        "from the following list.  If the device \nyou want to select is not in the list, \n"
        "please contact Zentrova for \nfurther instructions."));
    MemoDeviceSelect->setAccessibleName(QStringLiteral("Device selection help"));
    LabelDevice = MakeLabel(page, "LabelDevice", QStringLiteral("Select Kelmark &Device:"));
    ComboBoxDeviceSelect = Named(new QComboBox(page), "ComboBoxDeviceSelect");
    // The box is still empty at this point; with this policy its width follows the items once they
    // are put in.
    ComboBoxDeviceSelect->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The buddy makes Alt+D, marked in the caption, move the focus to the list.
    LabelDevice->setBuddy(ComboBoxDeviceSelect);

    auto* column = new QVBoxLayout;
    column->addSpacing(LineGap(page, 1));
    column->addWidget(LabelPg2Title, 0, Qt::AlignHCenter);
    column->addSpacing(LineGap(page, 1.5));
    column->addWidget(MemoDeviceSelect, 0, Qt::AlignHCenter);
    column->addSpacing(LineGap(page, 1));
    column->addWidget(LabelDevice, 0, Qt::AlignHCenter);
    column->addWidget(ComboBoxDeviceSelect, 0, Qt::AlignHCenter);
    CentreOnPage(page, column);
}

// Holds two choices: the total file size and the name of the file. The size exists as two radio
// groups, one for each class of device, and the name box joins two radio buttons with the fields
// for a name of one's own and the write protect check box.
void TFormVESKA::BuildGlobalSpecsPage(QWidget* page) {
    LabelTabPg3Title =
        MakeLabel(page, "LabelTabPg3Title", QStringLiteral("Kelmark File, Global Specification"));
    SetStyle(LabelTabPg3Title, true, true);
    LabelFileSize = MakeLabel(page, "LabelFileSize", QStringLiteral("Select Total File Size:"));
    FileSize1024RadioGroup = Named(
        new RadioGroup(QStringLiteral("1024-bit And Above Devices"),
                       ToStrings({std::begin(kFileSizes1024), std::end(kFileSizes1024)}), page),
        "FileSize1024RadioGroup");
    FileSize512RadioGroup =
        Named(new RadioGroup(QStringLiteral("512-bit Device"),
                             ToStrings({std::begin(kFileSizes512), std::end(kFileSizes512)}), page),
              "FileSize512RadioGroup");
    // The page starts with the 1024-bit sizes. The other group is both hidden and disabled, so
    // code that switches between the groups has to change both properties on both of them.
    FileSize512RadioGroup->setVisible(false);
    FileSize512RadioGroup->setEnabled(false);
    // The label needs a single widget as its buddy, so it gets the first button of the group shown
    // at the start. That list of sizes must therefore not be empty.
    LabelFileSize->setBuddy(FileSize1024RadioGroup->Item(0));

    LabelFileName = MakeLabel(page, "LabelFileName", QStringLiteral("Kelmark File Name:"));
    GroupBox1 = Named(new QGroupBox(page), "GroupBox1");
    GroupBox1->setAccessibleName(QStringLiteral("Kelmark File Name"));
    RadioButtonIDNR = Named(new QRadioButton(QStringLiteral("Default Name of IDNR.0"), GroupBox1),
                            "RadioButtonIDNR");
    RadioButtonFileName = Named(new QRadioButton(QStringLiteral("Specify desired name"), GroupBox1),
                                "RadioButtonFileName");
    // Makes the two name buttons exclude each other. The group is a child of the box and goes with
    // it, so no member keeps it. Neither button is checked here; the starting choice has to be set
    // elsewhere.
    auto* nameButtons = new QButtonGroup(GroupBox1);
    nameButtons->addButton(RadioButtonIDNR);
    nameButtons->addButton(RadioButtonFileName);
    LabelFile2Name = MakeLabel(GroupBox1, "LabelFile2Name",
                               QStringLiteral("Enter File Name (up to 4 characters):"));
    LabelFileExt =
        MakeLabel(GroupBox1, "LabelFileExt", QStringLiteral("Enter File Extension (0-99):"));
    EditFile2Name = MakeEdit(GroupBox1, "EditFile2Name", 4, 4);
    EditFile2Ext = MakeEdit(GroupBox1, "EditFile2Ext", 2, 2);
    EditFile2Name->setFont(FixedFont(page->font()));
    EditFile2Ext->setFont(FixedFont(page->font()));
    LabelFile2Name->setBuddy(EditFile2Name);
    LabelFileExt->setBuddy(EditFile2Ext);
    EditFile2Name->setAccessibleName(QStringLiteral("File name (up to 4 characters)"));
    EditFile2Ext->setAccessibleName(QStringLiteral("File extension (0-99)"));
    CheckBoxWriteProtect =
        Named(new QCheckBox(QStringLiteral("Write Protect Directory"), GroupBox1),
              "CheckBoxWriteProtect");
    // The name and extension fields start disabled, and nothing in this method enables them again.
    // That is left to the code that reacts to the choice of a name.
    EditFile2Name->setEnabled(false);
    EditFile2Ext->setEnabled(false);

    // In the box: the two name buttons and the check box on one indent,
    // the name and extension edits right of their captions.
    const int indent = LineGap(page, 3);
    auto* names = new QGridLayout;
    names->addWidget(LabelFile2Name, 0, 0);
    names->addWidget(EditFile2Name, 0, 1, Qt::AlignLeft);
    names->addWidget(LabelFileExt, 1, 0);
    names->addWidget(EditFile2Ext, 1, 1, Qt::AlignLeft);
    // Giving the box as parent installs this layout on it; the rows and the grid added below then
    // become part of it and need no parent of their own.
    auto* box = new QVBoxLayout(GroupBox1);
    for (QWidget* button :
         {static_cast<QWidget*>(RadioButtonIDNR), static_cast<QWidget*>(RadioButtonFileName)}) {
        auto* row = new QHBoxLayout;
        row->addSpacing(indent);
        row->addWidget(button);
        // The stretch takes the spare width, so the button stays at the indent on the left.
        row->addStretch(1);
        box->addLayout(row);
    }
    box->addLayout(names);
    auto* protectRow = new QHBoxLayout;
    protectRow->addSpacing(indent);
    protectRow->addWidget(CheckBoxWriteProtect);
    protectRow->addStretch(1);
    box->addLayout(protectRow);

    // Both groups share one row. A hidden widget takes no room in a layout, so whichever group is
    // visible stands alone in the middle and the page does not need to be laid out anew when they
    // are switched.
    auto* sizes = new QHBoxLayout;
    sizes->addWidget(FileSize512RadioGroup);
    sizes->addWidget(FileSize1024RadioGroup);

    auto* column = new QVBoxLayout;
    column->addSpacing(LineGap(page, 0.3));
    column->addWidget(LabelTabPg3Title, 0, Qt::AlignHCenter);
    column->addWidget(LabelFileSize, 0, Qt::AlignHCenter);
    column->addLayout(sizes);
    // addLayout takes no alignment, so it is set afterwards. The row must already be in the
    // column, because the call looks it up there.
    column->setAlignment(sizes, Qt::AlignHCenter);
    column->addSpacing(LineGap(page, 0.3));
    column->addWidget(LabelFileName, 0, Qt::AlignHCenter);
    column->addWidget(GroupBox1, 0, Qt::AlignHCenter);
    CentreOnPage(page, column);
}

// Arranges the byte count with its step buttons, the counting style and the starting number. The
// count looks like a spin box but is put together from a read-only edit and two tool buttons, so
// the stepping itself is done by handlers outside this method.
void TFormVESKA::BuildSerializationPage(QWidget* page) {
    LabelPage4Title =
        MakeLabel(page, "LabelPage4Title", QStringLiteral("Kelmark File, Serialization Field:"));
    SetStyle(LabelPage4Title, true, true);
    LabelNumOfSerialBytes = MakeLabel(page, "LabelNumOfSerialBytes",
                                      QStringLiteral("Number of Bytes for Serialization"));
    EditNum = MakeEdit(page, "EditNum", 2, 2);
    // Typing is shut out, so the count changes in steps and cannot hold a half-typed or foreign
    // value.
    EditNum->setReadOnly(true);
    EditNum->setAlignment(Qt::AlignRight);
    LabelNumOfSerialBytes->setBuddy(EditNum);
    // A plain container for the two arrow buttons. Without margins or spacing they sit directly on
    // each other and can be placed in the row as one widget.
    SpinButtonPg4 = Named(new QWidget(page), "SpinButtonPg4");
    auto* spinLayout = new QVBoxLayout(SpinButtonPg4);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    SpinButtonPg4Up = Named(new QToolButton(SpinButtonPg4), "SpinButtonPg4Up");
    SpinButtonPg4Down = Named(new QToolButton(SpinButtonPg4), "SpinButtonPg4Down");
    SpinButtonPg4Up->setArrowType(Qt::UpArrow);
    SpinButtonPg4Down->setArrowType(Qt::DownArrow);
    SpinButtonPg4Up->setAccessibleName(QStringLiteral("More bytes for serialization"));
    SpinButtonPg4Down->setAccessibleName(QStringLiteral("Fewer bytes for serialization"));
    // The two halves share the height of the count field.
    const int half = (EditNum->sizeHint().height() + 1) / 2;
    // A field 25 pixels high gives a half of (25 + 1) / 2 = 13; rounding up keeps the pair from
    // being shorter than the field. The width is then max(18, 17) = 18, and from a half of 15 on
    // it grows with the font. Holding a button down repeats the step.
    for (QToolButton* button : {SpinButtonPg4Up, SpinButtonPg4Down}) {
        button->setAutoRepeat(true);
        button->setFixedSize(std::max(18, half + 4), half);
        spinLayout->addWidget(button);
    }
    // The count field is read-only; its arrow keys step the count.
    EditNum->installEventFilter(this);

    LabelCountStyle = MakeLabel(page, "LabelCountStyle", QStringLiteral("&Counting Style:"));
    ComboBoxCountStyle = Named(new QComboBox(page), "ComboBoxCountStyle");
    ComboBoxCountStyle->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBoxCountStyle->addItems(CountStyleItems());
    ComboBoxCountStyle->setMaxVisibleItems(3);
    // Adding items to an empty box selects the first one, so the selection is cleared after the
    // items are in. The user then has to choose a style, and code reading the index must allow for
    // -1.
    ComboBoxCountStyle->setCurrentIndex(-1);
    LabelCountStyle->setBuddy(ComboBoxCountStyle);
    LabelSerialStartNum = MakeLabel(page, "LabelSerialStartNum",
                                    QStringLiteral("Please Input Serialization &Starting Number:"));
    LabelHex = MakeLabel(page, "LabelHex", QStringLiteral("$"));
    LabelHex->setVisible(false);
    // The "$" keeps its room while hidden, so the field never moves.
    QSizePolicy hexPolicy = LabelHex->sizePolicy();
    // sizePolicy() hands out a copy, so this change has no effect until the policy is set on the
    // label again.
    hexPolicy.setRetainSizeWhenHidden(true);
    LabelHex->setSizePolicy(hexPolicy);
    EditSerialStartNum = MakeEdit(page, "EditSerialStartNum", 48, 48);
    LabelSerialStartNum->setBuddy(EditSerialStartNum);

    auto* count = new QHBoxLayout;
    // Without spacing the arrows touch the count field; the gap before the caption is therefore
    // added by hand.
    count->setSpacing(0);
    count->addStretch(1);
    count->addWidget(EditNum);
    count->addWidget(SpinButtonPg4);
    count->addSpacing(LineGap(page, 0.6));
    count->addWidget(LabelNumOfSerialBytes);
    count->addStretch(1);
    auto* start = new QHBoxLayout;
    start->addWidget(LabelHex);
    start->addWidget(EditSerialStartNum);

    auto* column = new QVBoxLayout;
    column->addSpacing(LineGap(page, 1));
    column->addWidget(LabelPage4Title, 0, Qt::AlignHCenter);
    column->addSpacing(LineGap(page, 2.2));
    column->addLayout(count);
    column->addSpacing(LineGap(page, 1.5));
    column->addWidget(LabelCountStyle, 0, Qt::AlignHCenter);
    column->addWidget(ComboBoxCountStyle, 0, Qt::AlignHCenter);
    column->addSpacing(LineGap(page, 1.8));
    column->addWidget(LabelSerialStartNum, 0, Qt::AlignHCenter);
    column->addLayout(start);
    CentreOnPage(page, column);
}

// Offers two ways of entry for the same two texts, as characters in line edits and as hexadecimal
// digits in memos. The radio group says which texts exist and the combo box which way is used. All
// four fields start disabled and are left so here.
void TFormVESKA::BuildTextPage(QWidget* page) {
    LabelPage5Descript1 =
        MakeLabel(page, "LabelPage5Descript1",
                  QStringLiteral("The Kelmark file may contain up to two text sections..."));
    SetStyle(LabelPage5Descript1, true, true);
    // The position of a choice can be read as two bits: 1 stands for Text 1 and 2 for Text 2. So
    // index 0 is no text, 2 is the second text alone and 3 is both. Code that works with the index
    // relies on this order.
    RadioGroupTxtChoices = Named(
        new RadioGroup(
            QStringLiteral(" The Choices Are:  "),
            {QStringLiteral("Omit additional text."),
             QStringLiteral("Define a text section preceding the serialization field (Text 1)."),
             QStringLiteral("Define a text section following the serialization field (Text 2)."),
             QStringLiteral("Define both text sections.")},
            page),
        "RadioGroupTxtChoices");
    SetStyle(RadioGroupTxtChoices, true, false);
    // In Qt a font set on a parent also reaches its children, so the buttons get their own style
    // after the group has received the heading's.
    for (int i = 0; i < RadioGroupTxtChoices->Count(); ++i) {
        SetStyle(RadioGroupTxtChoices->Item(i), false, false);
    }
    LabelTextType = MakeLabel(page, "LabelTextType", QStringLiteral("Please select text &type:"));
    ComboBoxTextType = Named(new QComboBox(page), "ComboBoxTextType");
    ComboBoxTextType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBoxTextType->addItems(TextTypeItems());
    ComboBoxTextType->setMaxVisibleItems(2);
    // As with the counting style, cleared after the items are added, so that no type is chosen
    // beforehand.
    ComboBoxTextType->setCurrentIndex(-1);
    LabelTextType->setBuddy(ComboBoxTextType);

    LabelCEnterText =
        MakeLabel(page, "LabelCEnterText", QStringLiteral("Enter Text As Characters:"));
    LabelCText1 = MakeLabel(page, "LabelCText1", QStringLiteral("Text 1"));
    EditCText1 = MakeEdit(page, "EditCText1", 121, 0);
    LabelCText2 = MakeLabel(page, "LabelCText2", QStringLiteral("Text 2"));
    EditCText2 = MakeEdit(page, "EditCText2", 121, 0);
    LabelHEnterText =
        MakeLabel(page, "LabelHEnterText",
                  QStringLiteral("Enter Text As Hexadecimal Characters, 2 digits per byte:"));
    LabelHText1 = MakeLabel(page, "LabelHText1", QStringLiteral("Text 1"));
    MemoHText1 = Named(new WizardMemo(page), "MemoHText1");
    LabelHText2 = MakeLabel(page, "LabelHText2", QStringLiteral("Text 2"));
    MemoHText2 = Named(new WizardMemo(page), "MemoHText2");
    MemoHText1->SetLimit(100);
    MemoHText2->SetLimit(100);
    for (QLabel* heading : {LabelCEnterText, LabelHEnterText}) {
        SetStyle(heading, true, true);
        heading->setIndent(LineGap(page, 1));
    }
    // The captions "Text 1" and "Text 2" appear twice on the page; the accessible names add the
    // form of entry, which a screen reader user could not tell otherwise.
    EditCText1->setAccessibleName(QStringLiteral("Text 1 as characters"));
    EditCText2->setAccessibleName(QStringLiteral("Text 2 as characters"));
    MemoHText1->setAccessibleName(QStringLiteral("Text 1 as hexadecimal digits"));
    MemoHText2->setAccessibleName(QStringLiteral("Text 2 as hexadecimal digits"));
    LabelCText1->setBuddy(EditCText1);
    LabelCText2->setBuddy(EditCText2);
    LabelHText1->setBuddy(MemoHText1);
    LabelHText2->setBuddy(MemoHText2);
    // The list mixes line edits and memos, and a braced list in a loop needs one element type,
    // hence the casts to QWidget.
    for (QWidget* field : {static_cast<QWidget*>(EditCText1), static_cast<QWidget*>(EditCText2),
                           static_cast<QWidget*>(MemoHText1), static_cast<QWidget*>(MemoHText2)}) {
        field->setFont(FixedFont(page->font()));
        field->setEnabled(false);
    }
    // Two lines of 52 digits: the hex texts of the largest sizes.
    MemoHText1->SetDisplaySize(52, 2);
    MemoHText2->SetDisplaySize(52, 2);

    // Headings span both columns; captions left of their fields, which
    // share one width.
    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(LineGap(page, 0.35));
    fields->addWidget(LabelCEnterText, 0, 0, 1, 2);
    fields->addWidget(LabelCText1, 1, 0);
    fields->addWidget(EditCText1, 1, 1);
    fields->addWidget(LabelCText2, 2, 0);
    fields->addWidget(EditCText2, 2, 1);
    fields->addWidget(LabelHEnterText, 3, 0, 1, 2);
    // The memo is two lines high, so its caption is aligned with the top and stands beside the
    // first line instead of between the two.
    fields->addWidget(LabelHText1, 4, 0, Qt::AlignTop);
    fields->addWidget(MemoHText1, 4, 1);
    fields->addWidget(LabelHText2, 5, 0, Qt::AlignTop);
    fields->addWidget(MemoHText2, 5, 1);

    auto* column = new QVBoxLayout;
    column->setSpacing(LineGap(page, 0.35));
    column->addWidget(LabelPage5Descript1, 0, Qt::AlignHCenter);
    // Added without an alignment, so the group fills the width of the column, while the title
    // above is centred at its own width.
    column->addWidget(RadioGroupTxtChoices);
    column->addLayout(CentredRow({LabelTextType, ComboBoxTextType}, LineGap(page, 1)));
    column->addLayout(fields);
    CentreOnPage(page, column);
}

// Stacks the instructions, the memory map, a line for problems with the map and the two buttons.
// The map and the problem label start without content; other code has to supply it.
void TFormVESKA::BuildSavePage(QWidget* page) {
    MemoSave = Named(new TextPanel(TextPanel::Background::Tinted, page), "MemoSave");
    MemoSave->setPlainText(QStringLiteral(
        "Congratulations!  You are now ready to \nsave your Kelmark file to disk.  To \n"
        "do this, please click on the \"Save\" \nbutton below.  Please e-mail the \n"
        "resulting file back to Pellion/Zentrova \nwhen you are finished."));
    MemoSave->setAccessibleName(QStringLiteral("Save instructions"));
    MemoryMapSave = Named(new MemoryMapView(page), "MemoryMapSave");
    LabelMapProblem = Named(new QLabel(page), "LabelMapProblem");
    // Needed for the two-line room below: without wrapping, a long message would stay on one line
    // and be cut off at the fixed width.
    LabelMapProblem->setWordWrap(true);
    LabelMapProblem->setAlignment(Qt::AlignCenter);
    // The style has to be set before the size below is worked out, since the height comes from the
    // label's own font. With a line spacing of 17 pixels, for example, it becomes 34. The width is
    // taken from the map, which must therefore exist already.
    SetStyle(LabelMapProblem, true, false);
    // Room for a message of two lines, so the window keeps its size.
    LabelMapProblem->setFixedSize(MemoryMapSave->sizeHint().width(),
                                  2 * LabelMapProblem->fontMetrics().lineSpacing());
    ButtonSave = Named(new QPushButton(QStringLiteral("&Save"), page), "ButtonSave");
    ButtonSave->setMinimumWidth(LineGap(page, 5.5));
    ButtonSendEmail =
        Named(new QPushButton(QStringLiteral("Send by E-&mail..."), page), "ButtonSendEmail");
    ButtonSendEmail->setMinimumWidth(LineGap(page, 5.5));

    auto* column = new QVBoxLayout;
    column->addWidget(MemoSave, 0, Qt::AlignHCenter);
    column->addSpacing(LineGap(page, 0.75));
    column->addWidget(MemoryMapSave, 0, Qt::AlignHCenter);
    column->addWidget(LabelMapProblem);
    column->addSpacing(LineGap(page, 0.5));
    // Both buttons have the same minimum width, so the pair looks even although the captions
    // differ in length.
    column->addLayout(CentredRow({ButtonSave, ButtonSendEmail}, LineGap(page, 1)));
    CentreOnPage(page, column);
    // Save takes the focus first; the map, read with the arrow keys, after
    // the buttons.
    QWidget::setTabOrder(ButtonSave, ButtonSendEmail);
    // This call carries on from the widget on which the first one ended, and the two must stay in
    // this order to give one chain. Without them the map would come before the buttons, because it
    // was created first.
    QWidget::setTabOrder(ButtonSendEmail, MemoryMapSave);
}
