/*
 * Sets up the main window, connects its controls to their handlers and reads the controls back as
 * one WizardEntries. Events mostly travel from a widget signal through RunCommand to a handler,
 * which may change other controls and so start further handlers nested inside it. Entries() is the
 * common source for saving, the memory map and the text limits, so the controls themselves hold
 * the project's state. The flags Updating and FileLoading let code change controls without the
 * page handlers reacting.
 */
#include "Unitveska.h"

#include "Clock.h"
#include "PageLayout.h"
#include "Passunit.h"
#include "TextCodec.h"
#include "UserDialogs.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

using namespace kelmark;
using namespace page_layout;

// The renditions a window's title bar and task switcher use; the 256-pixel
// one is installed for the desktop only, and decoding it would cost every
// start a few milliseconds.
QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        icon.addFile(QStringLiteral(":/icons/kelmark-setup-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

// The order matters: ConnectEvents needs the widgets made by the two build steps, and FormCreate
// relies on the connections when it sets the byte count. The references to dialogs and clock are
// kept, so both must outlive the window.
TFormVESKA::TFormVESKA(UserDialogs& dialogs, const Clock& clock, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), clock_(clock) {
    setObjectName(QStringLiteral("FormVESKA"));
    setWindowTitle(QStringLiteral("Kelmark Project Setup"));
    setWindowIcon(ProgramIcon()); // the dialogs of the window inherit it
    setAcceptDrops(true);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    BuildMenu();
    BuildFrame();
    ConnectEvents();
    InstallKeyFilters();
    FormCreate();
    PasswordDlg_ = std::make_unique<TPasswordDlg>(*this, dialogs_);
}

// Defined here, where Passunit.h is included, because the unique_ptr can delete TPasswordDlg only
// when its full type is known.
TFormVESKA::~TFormVESKA() = default;

void TFormVESKA::BuildMenu() {
    MainMenuVESKA = Named(new QMenuBar(this), "MainMenuVESKA");
    setMenuBar(MainMenuVESKA);
    // MenuItemOpen is the whole File menu; the entry that opens a project is MenuItemFileOpen.
    MenuItemOpen = Named(MainMenuVESKA->addMenu(QStringLiteral("&File")), "MenuItemOpen");
    MenuItemFileOpen =
        Named(MenuItemOpen->addAction(QStringLiteral("&Open Project")), "MenuItemFileOpen");
    N2 = Named(MenuItemOpen->addSeparator(), "N2");
    MenuItemFileSave = Named(MenuItemOpen->addAction(QStringLiteral("&Save")), "MenuItemFileSave");
    MenuItemFileSendEmail = Named(MenuItemOpen->addAction(QStringLiteral("Send by E-&mail...")),
                                  "MenuItemFileSendEmail");
    N1 = Named(MenuItemOpen->addSeparator(), "N1");
    MenuItemFileExit = Named(MenuItemOpen->addAction(QStringLiteral("E&xit")), "MenuItemFileExit");
    MenuItemEdit = Named(MainMenuVESKA->addMenu(QStringLiteral("&Edit")), "MenuItemEdit");
    MenuItemSettings =
        Named(MenuItemEdit->addAction(QStringLiteral("&Settings...")), "MenuItemSettings");
    MenuItemHelp = Named(MainMenuVESKA->addMenu(QStringLiteral("&Help")), "MenuItemHelp");
    MenuItemHelpAbout =
        Named(MenuItemHelp->addAction(QStringLiteral("&About")), "MenuItemHelpAbout");
}

void TFormVESKA::FormCreate() {
    // Must be false before EditNum is filled below, or OnPg4Change would return without setting
    // the start number's limit.
    Updating = false;
    LastHexLen1 = 0;
    LastHexLen2 = 0;
    InstallDeviceList(DeviceList::Default);

    // The window is as large as its content needs, and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    EditNum->setText(QStringLiteral("4")); // runs OnPg4Change: the start number waits for a style
    PageComplete.fill(false);
    FileLoading = false;

    EditCompanyName->setFocus();
    // The final size is needed before centring, as rect() is used for it. An 800 by 600 window on
    // a free area of 1920 by 1080 at the origin moves to 560, 240.
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

namespace {
// The one local file a drag carries, if it carries exactly one.
std::optional<QString> DroppedFile(const QMimeData* data) {
    // The count is tested before front(), which must not be called on an empty list. A drag of
    // several files is refused as a whole; none of them is picked.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().front().isLocalFile()) {
        return std::nullopt;
    }
    return data->urls().front().toLocalFile();
}
} // namespace

void TFormVESKA::dragEnterEvent(QDragEnterEvent* event) {
    // An event left unaccepted shows the user that the window does not take this drag.
    if (DroppedFile(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void TFormVESKA::dropEvent(QDropEvent* event) {
    if (const auto path = DroppedFile(event->mimeData())) {
        event->acceptProposedAction();
        OpenProjectFile(*path);
    }
}

// A theme changed while the program runs: the drawn glyphs follow it.
void TFormVESKA::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A palette change can arrive before the buttons exist, hence the null test.
    if (event->type() == QEvent::PaletteChange && SpeedButtonNext != nullptr) {
        DrawNavigationGlyphs();
    }
}

// Swaps the rows of the device box and leaves no device chosen, so an earlier choice is lost. It
// runs at start and again for each access code that matches in the password dialog.
void TFormVESKA::InstallDeviceList(DeviceList list) {
    // Clearing and filling the box would otherwise send index changes for states that last only
    // until the end of this method.
    const QSignalBlocker blocker(ComboBoxDeviceSelect);
    ComboBoxDeviceSelect->clear();
    ComboBoxDeviceSelect->addItems(ToStrings(DeviceRows(list)));
    // Adding rows to an empty combo box selects the first one by itself; this takes that back, so
    // that no device seems to have been chosen by the user.
    ComboBoxDeviceSelect->setCurrentIndex(-1);
}

// Runs a handler and shows its error, if it throws one. For example, IncrNumOfBytes runs at depth
// 1 and sets EditNum, whose change event calls this again; OnPg4Change then runs directly, without
// an error box of its own.
void TFormVESKA::RunCommand(const std::function<void()>& command) {
    // A handler that runs nested inside a command lets its error end that
    // command; only the outermost one shows it.
    if (commandDepth_ > 0) {
        command();
        return;
    }
    ++commandDepth_;
    try {
        command();
    } catch (const std::exception& error) {
        dialogs_.ShowError(QString::fromLocal8Bit(error.what()));
    }
    // Reached after success and after a caught error alike. If the depth stayed above 0, later
    // commands would count as nested and their errors would no longer be shown here.
    --commandDepth_;
}

// The keyboard goes where the user will type next: the first input of the
// page just shown (not the control the page had the focus on last). The
// arrow keys of the focused tab strip keep the focus on the tabs, so a
// second arrow key turns the page again rather than changing a choice on it.
void TFormVESKA::FocusShownPage(int index, bool byTabKeys) {
    QWidget* page = TabBook->widget(index);
    if (byTabKeys || page == nullptr) {
        return;
    }
    if (QWidget* first = FirstInputOf(page)) {
        first->setFocus(Qt::OtherFocusReason);
    }
}

// The folder of the last remembered file comes first, then the documents folder if it really
// exists, then the home folder. The result is where a file dialog starts.
QString TFormVESKA::FileDialogFolder() const {
    if (!lastFileFolder_.isEmpty()) {
        return lastFileFolder_;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// Keeps the folder without the file name: /data/orders/a.001 leaves /data/orders. Save calls this
// only after the file has been written, so a failed save does not move the next dialog.
void TFormVESKA::RememberFileFolder(const QString& path) {
    lastFileFolder_ = QFileInfo(path).absolutePath();
}

// Changes only whether the field can be used. Its text stays, so callers that want it gone clear
// it themselves.
void TFormVESKA::SetFieldOpen(QWidget* field, bool open) {
    field->setEnabled(open);
}

// Takes a snapshot of the controls without filling in anything: a group with no choice gives -1, a
// combo box with no choice an empty text. EntriesAsSaved puts the defaults on top of this copy.
// Texts are already converted to file bytes, so their sizes are byte counts.
kelmark::WizardEntries TFormVESKA::Entries() const {
    WizardEntries e;
    e.companyName = ToFileBytes(EditCompanyName->text());
    e.contact = ToFileBytes(EditContact->text());
    e.streetAddress = ToFileBytes(EditStreetAddress->text());
    e.mailStop = ToFileBytes(EditMailStop->text());
    e.city = ToFileBytes(EditCity->text());
    e.state = ToFileBytes(EditState->text());
    e.zip = ToFileBytes(EditZip->text());
    e.country = ToFileBytes(EditCountry->text());
    e.phoneAreaCode = ToFileBytes(EditPAreaCode->text());
    e.phoneNumber = ToFileBytes(EditPNumber->text());
    e.faxAreaCode = ToFileBytes(EditFAreaCode->text());
    e.faxNumber = ToFileBytes(EditFNumber->text());
    e.deviceText = ToFileBytes(ComboBoxDeviceSelect->currentText());
    e.fileSize1024Index = FileSize1024RadioGroup->ItemIndex();
    e.fileSize512Index = FileSize512RadioGroup->ItemIndex();
    e.defaultNameChecked = RadioButtonIDNR->isChecked();
    e.specifiedNameChecked = RadioButtonFileName->isChecked();
    e.fileName = ToFileBytes(EditFile2Name->text());
    e.fileExtension = ToFileBytes(EditFile2Ext->text());
    e.writeProtect = CheckBoxWriteProtect->isChecked();
    e.serialByteCount = ToFileBytes(EditNum->text());
    e.countStyle = ToFileBytes(ComboBoxCountStyle->currentText());
    e.serialStartNumber = ToFileBytes(EditSerialStartNum->text());
    e.textType = ToFileBytes(ComboBoxTextType->currentText());
    e.charText1 = ToFileBytes(EditCText1->text());
    e.charText2 = ToFileBytes(EditCText2->text());
    e.hexText1 = ToFileBytes(MemoHText1->toPlainText());
    e.hexText2 = ToFileBytes(MemoHText2->toPlainText());
    return e;
}

void TFormVESKA::ConnectEvents() {
    // Each event runs its handler as a command: an error ends it in the error box.
    auto command = [this](void (TFormVESKA::*handler)()) {
        return [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); };
    };
    // Switching between two radio buttons toggles both, one off and one on. Only the one turned on
    // may act: choosing the specified name ignores the default button's change and opens the name
    // fields once.
    auto whenChecked = [command](void (TFormVESKA::*handler)()) {
        return [run = command(handler)](bool checked) {
            if (checked) {
                run();
            }
        };
    };
    TabBook->SetChangeRequestHandler([this](int index) { return TabBookChange(index); });
    connect(TabBook, &Notebook::PageShown, this, &TFormVESKA::FocusShownPage);
    connect(SpeedButtonBack, &QPushButton::clicked, this,
            command(&TFormVESKA::SpeedButtonBackClick));
    connect(SpeedButtonNext, &QPushButton::clicked, this,
            command(&TFormVESKA::SpeedButtonNextClick));

    // activated fires when the user picks a row, not on setCurrentIndex, so defaults set by Save
    // do not run this handler.
    connect(ComboBoxDeviceSelect, &QComboBox::activated, this,
            command(&TFormVESKA::DeviceSelectChange));
    connect(FileSize1024RadioGroup, &RadioGroup::Clicked, this,
            command(&TFormVESKA::SelectFileSize));
    connect(FileSize512RadioGroup, &RadioGroup::Clicked, this,
            command(&TFormVESKA::SelectFileSize));
    // Unlike activated, toggled also fires when code checks the button, so the name fields follow
    // a default set by Save as well.
    connect(RadioButtonIDNR, &QRadioButton::toggled, this,
            whenChecked(&TFormVESKA::SpecifyDefaultFileName));
    connect(RadioButtonFileName, &QRadioButton::toggled, this,
            whenChecked(&TFormVESKA::SpecifyKelmarkFileName));
    connect(SpinButtonPg4Up, &QToolButton::clicked, this, command(&TFormVESKA::IncrNumOfBytes));
    connect(SpinButtonPg4Down, &QToolButton::clicked, this, command(&TFormVESKA::DecrNumOfBytes));
    // textChanged covers typing and setText alike; the spin buttons depend on this to update the
    // start number.
    connect(EditNum, &QLineEdit::textChanged, this, command(&TFormVESKA::OnPg4Change));
    connect(ComboBoxCountStyle, &QComboBox::activated, this, command(&TFormVESKA::OnPg4Change));

    connect(RadioGroupTxtChoices, &RadioGroup::Clicked, this, command(&TFormVESKA::SelectText));
    connect(RadioGroupTxtChoices, &RadioGroup::Entered, this, command(&TFormVESKA::SelectText));
    connect(ComboBoxTextType, &QComboBox::activated, this, command(&TFormVESKA::SelectText));
    for (QLineEdit* edit : {EditCText1, EditCText2}) {
        connect(edit, &QLineEdit::textChanged, this, command(&TFormVESKA::OnPg5Change));
    }
    for (WizardMemo* memo : {MemoHText1, MemoHText2}) {
        connect(memo, &QPlainTextEdit::textChanged, this, command(&TFormVESKA::OnPg5Change));
    }

    connect(ButtonSave, &QPushButton::clicked, this, command(&TFormVESKA::ButtonSaveClick));
    connect(ButtonSendEmail, &QPushButton::clicked, this, command(&TFormVESKA::SendByEmail));
    connect(MenuItemFileSendEmail, &QAction::triggered, this, command(&TFormVESKA::SendByEmail));
    // The memory map shows the entries as they are whenever its page is shown.
    connect(TabBook, &QTabWidget::currentChanged, this, [this](int index) {
        // The page is recognised by being the parent of the map, not by its number, so moving tabs
        // does not break this. The map is not redrawn for changes made elsewhere until the page is
        // shown again.
        if (TabBook->widget(index) == MemoryMapSave->parentWidget()) {
            UpdateMemoryMap();
        }
    });
    connect(MenuItemFileSave, &QAction::triggered, this,
            command(&TFormVESKA::MenuItemFileSaveClick));
    connect(MenuItemFileOpen, &QAction::triggered, this,
            command(&TFormVESKA::MenuItemFileOpenClick));
    connect(MenuItemFileExit, &QAction::triggered, this,
            command(&TFormVESKA::MenuItemFileExitClick));
    connect(MenuItemSettings, &QAction::triggered, this,
            command(&TFormVESKA::MenuItemSettingsClick));
    connect(MenuItemHelpAbout, &QAction::triggered, this,
            command(&TFormVESKA::MenuItemHelpAboutClick));
}

void TFormVESKA::ButtonSaveClick() {
    // The returned path is needed only for sending by e-mail. SaveProjectFile has already told the
    // user about a failure, so nothing is left to do with an empty result.
    SaveProjectFile();
}

void TFormVESKA::MenuItemFileSaveClick() {
    SaveProjectFile();
}

void TFormVESKA::MenuItemFileOpenClick() {
    OpenKelmarkFile();
}

void TFormVESKA::MenuItemFileExitClick() {
    // The password dialog is not modal, so it may still be open when Exit is chosen.
    PasswordDlg_->hide();
    close();
}

void TFormVESKA::MenuItemSettingsClick() {
    // The same dialog is used each time. If it is already open behind another window, show()
    // changes nothing, and the next two calls bring it to the front with the keyboard.
    PasswordDlg_->show();
    PasswordDlg_->raise();
    PasswordDlg_->activateWindow();
}

QString AboutText() {
    // The leading spaces shift the shorter lines towards the middle, so a change to one line's
    // length means adjusting its spaces too.
    return QStringLiteral("      Kelmark Project Setup Program\r"
                          "                 Version 4.00  \r"
                          "Copyright Pellion/Zentrova. All rights reserved.");
}

void TFormVESKA::MenuItemHelpAboutClick() {
    dialogs_.ShowInformation(AboutText());
}
