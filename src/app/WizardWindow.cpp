#include "WizardWindow.h"

#include "Accessibility.h"
#include "AddressPage.h"
#include "ChangeTracker.h"
#include "Clock.h"
#include "DevicePage.h"
#include "FormBinding.h"
#include "LayoutPage.h"
#include "NavigationGlyph.h"
#include "Notebook.h"
#include "PageKeys.h"
#include "PageLayout.h"
#include "PageScroller.h"
#include "PasswordDialog.h"
#include "ProgramInfo.h"
#include "ProjectFile.h"
#include "RadioGroup.h"
#include "SavePage.h"
#include "ScreenFit.h"
#include "SendByEmail.h"
#include "SerialPage.h"
#include "TextCodec.h"
#include "TextPage.h"
#include "UserDialogs.h"
#include "WindowTiming.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

using namespace kelmark;
using namespace page_layout;

WizardWindow::WizardWindow(UserDialogs& dialogs, const Clock& clock, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), form_(&codes_),
      binding_(new FormBinding(form_, dialogs, this)), commands_(dialogs),
      save_(*this, dialogs, clock, folder_), open_(*this, dialogs, folder_),
      summary_(*this, dialogs, clock, folder_, save_),
      send_(new SendByEmail(
          save_, dialogs, [this] { return Entries(); }, this)) {
    setObjectName(QStringLiteral("WizardWindow"));
    setWindowTitle(kProgramTitle);
    setWindowIcon(ProgramIcon()); // the dialogs of the window inherit it
    setAcceptDrops(true);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    savePage_ = new SavePage([this, &clock] { return form_.PreviewSave(clock.Now()); });
    pages_ = {new AddressPage(*binding_), new DevicePage(*binding_), new LayoutPage(*binding_),
              new SerialPage(*binding_),  new TextPage(*binding_),   savePage_};
    connect(savePage_, &SavePage::SaveRequested, this, commands_.Command([this] { save_.Run(); }));
    connect(savePage_, &SavePage::SendRequested, this, commands_.Command([this] { send_->Run(); }));

    accessibility::Install();
    BuildMenu();
    BuildFrame();
    BindAccessCodeDialog();

    // What the form says of an act shows on the page in view.
    connect(binding_, &FormBinding::Announce, this, &WizardWindow::Tell);
    // Once Qt has handled a change of the focus window, the window checks
    // that its widgets heard of it.
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            [this] { QTimer::singleShot(0, this, &WizardWindow::TellWidgetsTheyAreActive); });
    tracker_ = new ChangeTracker(*this, form_);
    connect(binding_, &FormBinding::Acted, tracker_, &ChangeTracker::Update);
    if (QWidget* first = FirstInputOf(0)) {
        first->setFocus();
    }
    (new ScreenFit(*this))->Fit();
}

WizardWindow::~WizardWindow() = default;

void WizardWindow::BuildMenu() {
    auto* bar = Named(new QMenuBar(this), "MainMenuVESKA");
    setMenuBar(bar);
    auto* file = Named(bar->addMenu(QStringLiteral("&File")), "MenuFile");
    auto* open = Named(file->addAction(QStringLiteral("&Open Project")), "MenuItemFileOpen");
    open->setShortcuts(QKeySequence::Open);
    Named(file->addSeparator(), "SeparatorAfterOpen");
    auto* save = Named(file->addAction(QStringLiteral("&Save")), "MenuItemFileSave");
    save->setShortcuts(QKeySequence::Save);
    auto* send =
        Named(file->addAction(QStringLiteral("Send by E-&mail...")), "MenuItemFileSendEmail");
    Named(file->addSeparator(), "SeparatorBeforeSummary");
    auto* print =
        Named(file->addAction(QStringLiteral("&Print Summary...")), "MenuItemPrintSummary");
    print->setShortcuts(QKeySequence::Print);
    print->setToolTip(QStringLiteral("Print the order on one page, with its check code"));
    auto* exportPdf = Named(file->addAction(QStringLiteral("Export Summary as P&DF...")),
                            "MenuItemExportSummary");
    exportPdf->setToolTip(
        QStringLiteral("Save the order, then write its one-page summary as a PDF that carries "
                       "the project file"));
    Named(file->addSeparator(), "SeparatorBeforeExit");
    auto* exit = Named(file->addAction(QStringLiteral("E&xit")), "MenuItemFileExit");
    // Ctrl+Q also where the platform names no key for quitting.
    const QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
    exit->setShortcuts(quit.isEmpty() ? QList<QKeySequence>{Qt::CTRL | Qt::Key_Q} : quit);
    auto* edit = Named(bar->addMenu(QStringLiteral("&Edit")), "MenuItemEdit");
    auto* settings = Named(edit->addAction(QStringLiteral("&Settings...")), "MenuItemSettings");
    auto* help = Named(bar->addMenu(QStringLiteral("&Help")), "MenuItemHelp");
    auto* about = Named(help->addAction(QStringLiteral("&About")), "MenuItemHelpAbout");

    connect(open, &QAction::triggered, this, commands_.Command([this] {
        open_.Run();
        TakeBackTheKeyboard(true);
    }));
    connect(save, &QAction::triggered, this, commands_.Command([this] {
        save_.Run();
        TakeBackTheKeyboard(false);
    }));
    connect(send, &QAction::triggered, this, commands_.Command([this] {
        send_->Run();
        TakeBackTheKeyboard(false);
    }));
    connect(print, &QAction::triggered, this, commands_.Command([this] {
        summary_.Print();
        TakeBackTheKeyboard(false);
    }));
    connect(exportPdf, &QAction::triggered, this, commands_.Command([this] {
        summary_.ExportPdf();
        TakeBackTheKeyboard(false);
    }));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    connect(settings, &QAction::triggered, this,
            [this] { binding_->Run([this] { return form_.OpenAccessCodeDialog(); }); });
    connect(about, &QAction::triggered, this, [this] { dialogs_.ShowInformation(AboutText()); });
}

void WizardWindow::BuildFrame() {
    auto* client = Named(new QWidget(this), "ClientArea");
    setCentralWidget(client);
    auto* rule = Named(new QFrame(client), "LineUnderMenu");
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    TabBook = Named(new Notebook(client), "TabBook");
    SetStyle(TabBook->tabBar(), true, false);
    TabBook->tabBar()->setExpanding(false);
    TabBook->tabBar()->setElideMode(Qt::ElideNone);
    TabBook->tabBar()->setUsesScrollButtons(true); // only where the window is too narrow
    for (WizardPage* page : pages_) {
        TabBook->addTab(new PageScroller(page), page->TabCaption());
    }
    TabBook->SetChangeRequestHandler([this](int index) { return TabBookChange(index); });
    AddPageKeys(*TabBook);
    connect(TabBook, &Notebook::PageShown, this, &WizardWindow::FocusShownPage);
    connect(TabBook, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && form_.PageShown() != index) {
            binding_->Run([&] { return form_.TurnToPage(index); });
        }
        pages_.at(static_cast<std::size_t>(index))->Shown();
    });

    auto* navigation = Named(new QWidget(client), "PanelNavigation");
    SpeedButtonBack =
        Named(new QPushButton(QStringLiteral("&Back"), navigation), "SpeedButtonBack");
    SpeedButtonNext =
        Named(new QPushButton(QStringLiteral("&Next"), navigation), "SpeedButtonNext");
    DrawNavigationGlyphs();
    SpeedButtonNext->setLayoutDirection(Qt::RightToLeft); // glyph right of the caption
    auto* buttons = new QHBoxLayout(navigation);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(SpeedButtonBack);
    buttons->addSpacing(LineGap(this, 5));
    buttons->addWidget(SpeedButtonNext);
    for (QPushButton* button : {SpeedButtonBack, SpeedButtonNext}) {
        button->setFocusPolicy(Qt::TabFocus); // after the page's fields
        button->setAutoDefault(false);
        button->setMinimumWidth(LineGap(this, 4.5));
    }
    connect(SpeedButtonBack, &QPushButton::clicked, this,
            [this] { TabBook->RequestPage(TabBook->currentIndex() - 1); });
    connect(SpeedButtonNext, &QPushButton::clicked, this,
            [this] { TabBook->RequestPage(TabBook->currentIndex() + 1); });

    auto* frame = new QVBoxLayout(client);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(rule);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 6, 8, 6);
    body->setSpacing(4);
    body->addWidget(TabBook);
    body->addWidget(navigation, 0, Qt::AlignHCenter);
    frame->addLayout(body);
}

void WizardWindow::DrawNavigationGlyphs() {
    SpeedButtonBack->setIcon(NavigationGlyph(SpeedButtonBack, false));
    SpeedButtonNext->setIcon(NavigationGlyph(SpeedButtonNext, true));
}

bool WizardWindow::TabBookChange(int requestedIndex) {
    return binding_->Run([&] { return form_.RequestPage(requestedIndex); });
}

// The dialog's field, its shown state, OK and Cancel are the form's.
void WizardWindow::BindAccessCodeDialog() {
    passwords_ = new PasswordDialog(
        [](const std::string& typed) { return StoredAccessCodes().Check(typed); }, this);
    binding_->Bind(kelmark::form::Control::AccessCode, passwords_->PasswordField());
    binding_->Bind(kelmark::form::Control::AccessCodeDialog, passwords_);
    connect(passwords_, &PasswordDialog::Checked, this,
            [this](const kelmark::form::AccessCodeAnswer& answer) {
                binding_->Run([&] { return form_.AccessCodeChecked(answer); });
            });
    connect(passwords_, &PasswordDialog::Cancelled, this,
            [this] { binding_->Run([this] { return form_.CancelAccessCode(); }); });
}

// The keyboard goes where the user will type next: the first input of the
// page just shown (not the control the page had the focus on last). The
// arrow keys of the focused tab strip keep the focus on the tabs, so a
// second arrow key turns the page again rather than changing a choice on it.
void WizardWindow::FocusShownPage(int index, bool byTabKeys) {
    if (byTabKeys) {
        return;
    }
    if (QWidget* first = FirstInputOf(index)) {
        first->setFocus(Qt::OtherFocusReason);
    }
}

// After a file dialog the window is the active one again, with the
// keyboard on the first input of the page shown. As the dialog goes, the
// window system may take the activation from the window a moment later
// (the focus then lands nowhere and typing goes unseen): for a short while
// the window asks for it back whenever that happens.
void WizardWindow::TakeBackTheKeyboard(bool toFirstInput) {
    if (!isVisible()) {
        return;
    }
    sinceFileDialog_.start();
    ReactivateAfterDialog(true);
    TellWidgetsTheyAreActive();
    if (!toFirstInput) {
        // Save keeps the focus where it was.
    } else if (QWidget* first = FirstInputOf(TabBook->currentIndex())) {
        first->setFocus(Qt::OtherFocusReason);
    }
}

// Where the keyboard starts on a page: the form's first input (a group of
// choices at its chosen item, or its first), or the page's own first
// control where the form has none (the Save page's button).
QWidget* WizardWindow::FirstInputOf(int page) const {
    const form::Control control = form_.FirstInput(page);
    QWidget* widget = control == form::Control::None ? nullptr : binding_->WidgetOf(control);
    if (auto* group = qobject_cast<RadioGroup*>(widget)) {
        return group->Item(std::max(group->ItemIndex(), 0));
    }
    return widget != nullptr ? widget : pages_.at(static_cast<std::size_t>(page))->FirstInput();
}

// The window system may give the window its focus back while a dialog is
// still closing; the widgets then refuse the activation (a modal dialog
// blocks it) and are never told again once the dialog has gone: keys reach
// the fields, but the window counts as inactive, and a screen reader,
// told of no active window, falls silent. Whenever the window has the
// focus and no window of the program is active or modal, the widgets are
// told that the window is active.
void WizardWindow::TellWidgetsTheyAreActive() {
    if (isVisible() && windowHandle() != nullptr &&
        QGuiApplication::focusWindow() == windowHandle() &&
        QApplication::activeWindow() == nullptr && QApplication::activeModalWidget() == nullptr &&
        QApplication::activePopupWidget() == nullptr) {
        QApplication::setActiveWindow(this);
    }
}

// Right after the dialog the window takes the activation from any window;
// later only where the activation went nowhere.
void WizardWindow::ReactivateAfterDialog(bool fromAnyWindow) {
    const bool elsewhere = QApplication::activeModalWidget() != nullptr ||
                           QApplication::activePopupWidget() != nullptr ||
                           (!fromAnyWindow && QApplication::activeWindow() != nullptr &&
                            QApplication::activeWindow() != this);
    if (!isVisible() || isActiveWindow() || elsewhere) {
        return;
    }
    raise();
    activateWindow();
}

void WizardWindow::InstallDeviceList(DeviceList list) {
    binding_->Run([&] { return form_.InstallDeviceList(list); });
}

void WizardWindow::OpenProjectFile(const QString& path) {
    commands_.Run([this, &path] { open_.OpenFile(path); });
}

// A changed order is saved first if the person wants it kept; Save runs as
// File, Save does. False leaves the order where it is.
bool WizardWindow::MaySetOrderAside() {
    return tracker_->MaySetAside(dialogs_, [this] {
        bool saved = false;
        commands_.Run([this, &saved] { saved = save_.Run().has_value(); });
        return saved;
    });
}

void WizardWindow::closeEvent(QCloseEvent* event) {
    if (!MaySetOrderAside()) {
        event->ignore();
        return;
    }
    passwords_->hide();
    QMainWindow::closeEvent(event);
}

WizardEntries WizardWindow::Entries() const {
    return form_.Entries();
}

WizardEntries WizardWindow::EntriesAsSaved() const {
    return form_.EntriesAsSaved();
}

void WizardWindow::Tell(const QString& notice) {
    pages_.at(static_cast<std::size_t>(form_.PageShown()))->Notify(notice);
}

QString WizardWindow::ProposedFileName() const {
    return FromForm(form_.ProposedFileName());
}

kelmark::form::SavePreview WizardWindow::PreviewSave(const StampTime& time) const {
    return form_.PreviewSave(time);
}

std::optional<OrderWindow::SaveFile> WizardWindow::BuildSave(const StampTime& time) {
    form::SaveBuild build;
    binding_->Run([&] {
        build = form_.BuildSave(time);
        return build.outcome;
    });
    if (build.file.empty()) {
        return std::nullopt;
    }
    return SaveFile{std::move(build.file), std::move(build.notes)};
}

QString WizardWindow::UnchangedFile() const {
    return tracker_->Changed() ? QString() : tracker_->File();
}

void WizardWindow::OrderSaved(const QString& path, const std::string& notes) {
    tracker_->SetFile(path);
    binding_->Run([&] { return form_.Saved(ToForm(QFileInfo(path).fileName()), notes); });
}

bool WizardWindow::OpenOrder(const QString& path, const ByteString& bytes, int bytesRead) {
    if (!binding_->Run([&] { return form_.Open(bytes, bytesRead); })) {
        return false;
    }
    tracker_->SetFile(path);
    savePage_->UpdateMemoryMap();
    return true;
}

namespace {
// The one local file a drag carries, if it carries exactly one.
std::optional<QString> DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().front().isLocalFile()) {
        return std::nullopt;
    }
    return data->urls().front().toLocalFile();
}
} // namespace

void WizardWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedFile(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void WizardWindow::dropEvent(QDropEvent* event) {
    if (const auto path = DroppedFile(event->mimeData())) {
        event->acceptProposedAction();
        OpenProjectFile(*path);
    }
}

// A theme changed while the program runs: the drawn glyphs follow it. Just
// after a file dialog, a lost activation is asked back.
void WizardWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() &&
        sinceFileDialog_.isValid() &&
        sinceFileDialog_.elapsed() < window_timing::kFileDialogAftermathMs) {
        QTimer::singleShot(window_timing::kReactivateDelayMs, this,
                           [this] { ReactivateAfterDialog(false); });
    }
    if (event->type() == QEvent::PaletteChange && SpeedButtonNext != nullptr) {
        DrawNavigationGlyphs();
    }
}
