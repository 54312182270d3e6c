#include "SavePage.h"

#include "MemoryMapView.h"
#include "OrderAddress.h"
#include "PageLayout.h"
#include "TextPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace kelmark;
using namespace page_layout;

namespace {

// What to do on this page, on the tinted panel.
TextPanel* MakeInstructions(QWidget* page) {
    auto* instructions = Named(new TextPanel(TextPanel::Background::Tinted, page), "MemoSave");
    instructions->setPlainText(QStringLiteral(
        "Congratulations!  You are now ready to \nsave your Kelmark file to disk.  To \n"
        "do this, please click on the \"Save\" \nbutton below.  Please e-mail the \n"
        "resulting file back to Pellion/Zentrova \nwhen you are finished."));
    instructions->setAccessibleName(QStringLiteral("Save instructions"));
    return instructions;
}

// A label under the map, centred, its text selectable (an address, a code).
QLabel* MakeNote(QWidget* page, const char* name) {
    auto* note = Named(new QLabel(page), name);
    note->setAlignment(Qt::AlignCenter);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return note;
}

QPushButton* MakeButton(QWidget* page, const QString& caption, const char* name) {
    auto* button = Named(new QPushButton(caption, page), name);
    button->setMinimumWidth(LineGap(page, 5.5));
    return button;
}

// The buttons centred in their row, a line apart.
QHBoxLayout* ButtonRow(QWidget* page, QPushButton* save, QPushButton* send) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addSpacing(LineGap(page, 1));
    buttons->addWidget(send);
    buttons->addStretch(1);
    return buttons;
}

} // namespace

SavePage::SavePage(std::function<form::SavePreview()> preview)
    : WizardPage("TabPageSave", 5), preview_(std::move(preview)) {
    TextPanel* instructions = MakeInstructions(this);
    MakeMapAndNotes();
    QPushButton* save = MakeButton(this, QStringLiteral("&Save"), "ButtonSave");
    QPushButton* send = MakeButton(this, QStringLiteral("Send by E-&mail..."), "ButtonSendEmail");
    connect(save, &QPushButton::clicked, this, &SavePage::SaveRequested);
    connect(send, &QPushButton::clicked, this, &SavePage::SendRequested);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(instructions, 0, Qt::AlignHCenter);
    column->addSpacing(LineGap(this, 0.75));
    column->addWidget(MemoryMapSave, 0, Qt::AlignHCenter);
    column->addWidget(LabelMapProblem);
    column->addSpacing(LineGap(this, 0.25));
    column->addWidget(LabelCheckCode);
    column->addSpacing(LineGap(this, 0.5));
    column->addLayout(ButtonRow(this, save, send));
    column->addSpacing(LineGap(this, 0.5));
    column->addWidget(LabelOrderAddress);
    SetContent(nullptr, column);
    ShowOrderAddress();
    // Save takes the focus first; the map, read with the arrow keys, after
    // the buttons.
    QWidget::setTabOrder(save, send);
    QWidget::setTabOrder(send, MemoryMapSave);
}

// The map, what keeps Save from writing it, the check code and where the
// order goes: the problem and the address as wide as the largest map.
void SavePage::MakeMapAndNotes() {
    MemoryMapSave = Named(new MemoryMapView(this), "MemoryMapSave");
    const int mapWidth = MemoryMapSave->LargestSizeHint().width();
    LabelMapProblem = Named(new QLabel(this), "LabelMapProblem");
    LabelMapProblem->setWordWrap(true);
    LabelMapProblem->setAlignment(Qt::AlignCenter);
    SetStyle(LabelMapProblem, true, false);
    LabelMapProblem->setFixedWidth(mapWidth);
    LabelMapProblem->setVisible(false);
    LabelCheckCode = MakeNote(this, "LabelCheckCode");
    LabelOrderAddress = MakeNote(this, "LabelOrderAddress");
    LabelOrderAddress->setWordWrap(true);
    LabelOrderAddress->setFixedWidth(mapWidth);
}

void SavePage::Shown() {
    ShowOrderAddress();
    UpdateMemoryMap();
}

void SavePage::ShowOrderAddress() {
    const QString address = OrderAddress();
    LabelOrderAddress->setText(
        address.isEmpty()
            ? QStringLiteral("No order address is set: your mail program will ask where to send "
                             "the order. To set one, run kelmark-setup --set-order-address "
                             "ADDRESS.")
            : QStringLiteral("Orders go to %1").arg(address));
}

// The page keeps the size of its largest state (the map with rows past the
// image and every role, a message of two lines), so the window does not
// change size as the map does; what the page does not need stays below.
QSize SavePage::sizeHint() const {
    QSize hint = WizardPage::sizeHint();
    const int line = LabelMapProblem->fontMetrics().lineSpacing();
    const int growth = MemoryMapSave->LargestSizeHint().height() -
                       MemoryMapSave->sizeHint().height() +
                       (LabelMapProblem->isHidden() ? 2 * line : 0);
    hint.rheight() += std::max(0, growth);
    return hint;
}

QSize SavePage::minimumSizeHint() const {
    return sizeHint();
}

void SavePage::UpdateMemoryMap() {
    const form::SavePreview preview = preview_();
    if (preview.built) {
        MemoryMapSave->SetMap(preview.map, FromForm(preview.startNumber));
    } else {
        MemoryMapSave->Clear();
    }
    // The code both sides quote; none for entries Save would refuse.
    LabelCheckCode->setText(FromForm(preview.checkCodeLine));
    LabelMapProblem->setText(FromForm(preview.problem));
    LabelMapProblem->setVisible(!preview.problem.empty());
}
