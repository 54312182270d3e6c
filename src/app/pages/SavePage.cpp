#include "SavePage.h"

#include "CheckCode.h"
#include "Clock.h"
#include "OrderAddress.h"
#include "ImageMap.h"
#include "PageLayout.h"
#include "ProjectFile.h"
#include "SaveCheck.h"
#include "TextCodec.h"
#include "MemoryMapView.h"
#include "TextPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace kelmark;
using namespace page_layout;

SavePage::SavePage(const Clock& clock, std::function<WizardEntries()> entriesAsSaved)
    : WizardPage("TabPageSave", QStringLiteral("Save (6)")), clock_(clock),
      entriesAsSaved_(std::move(entriesAsSaved)) {
    auto* instructions = Named(new TextPanel(TextPanel::Background::Tinted, this), "MemoSave");
    instructions->setPlainText(QStringLiteral(
        "Congratulations!  You are now ready to \nsave your Kelmark file to disk.  To \n"
        "do this, please click on the \"Save\" \nbutton below.  Please e-mail the \n"
        "resulting file back to Pellion/Zentrova \nwhen you are finished."));
    instructions->setAccessibleName(QStringLiteral("Save instructions"));
    MemoryMapSave = Named(new MemoryMapView(this), "MemoryMapSave");
    LabelMapProblem = Named(new QLabel(this), "LabelMapProblem");
    LabelMapProblem->setWordWrap(true);
    LabelMapProblem->setAlignment(Qt::AlignCenter);
    SetStyle(LabelMapProblem, true, false);
    LabelMapProblem->setFixedWidth(MemoryMapSave->LargestSizeHint().width());
    LabelMapProblem->setVisible(false);
    LabelCheckCode = Named(new QLabel(this), "LabelCheckCode");
    LabelCheckCode->setAlignment(Qt::AlignCenter);
    LabelCheckCode->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelOrderAddress = Named(new QLabel(this), "LabelOrderAddress");
    LabelOrderAddress->setWordWrap(true);
    LabelOrderAddress->setAlignment(Qt::AlignCenter);
    LabelOrderAddress->setFixedWidth(MemoryMapSave->LargestSizeHint().width());
    LabelOrderAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* save = Named(new QPushButton(QStringLiteral("&Save"), this), "ButtonSave");
    save->setMinimumWidth(LineGap(this, 5.5));
    auto* send =
        Named(new QPushButton(QStringLiteral("Send by E-&mail..."), this), "ButtonSendEmail");
    send->setMinimumWidth(LineGap(this, 5.5));
    connect(save, &QPushButton::clicked, this, &SavePage::SaveRequested);
    connect(send, &QPushButton::clicked, this, &SavePage::SendRequested);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addSpacing(LineGap(this, 1));
    buttons->addWidget(send);
    buttons->addStretch(1);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(instructions, 0, Qt::AlignHCenter);
    column->addSpacing(LineGap(this, 0.75));
    column->addWidget(MemoryMapSave, 0, Qt::AlignHCenter);
    column->addWidget(LabelMapProblem);
    column->addSpacing(LineGap(this, 0.25));
    column->addWidget(LabelCheckCode);
    column->addSpacing(LineGap(this, 0.5));
    column->addLayout(buttons);
    column->addSpacing(LineGap(this, 0.5));
    column->addWidget(LabelOrderAddress);
    SetContent(nullptr, column);
    ShowOrderAddress();
    // Save takes the focus first; the map, read with the arrow keys, after
    // the buttons.
    QWidget::setTabOrder(save, send);
    QWidget::setTabOrder(send, MemoryMapSave);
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
    const WizardEntries entries = entriesAsSaved_();
    QString problem;
    QString code;
    try {
        const ImageMap map = MapImage(entries, clock_.Now());
        code = QString::fromStdString(FileCheckCode(map.file).value_or(std::string()));
        MemoryMapSave->SetMap(map, FromFileBytes(entries.serialStartNumber));
        // The message Save would give for these entries, if any.
        if (!map.fits) {
            problem = ErrorText(EntriesTooLargeError());
        } else if (const auto readBack = ReadBackProblem(map.file, entries)) {
            problem = FromFileBytes(*readBack);
        }
    } catch (const CommandError& error) {
        MemoryMapSave->Clear();
        problem = ErrorText(error);
    }
    // The code both sides quote; none for entries Save would refuse.
    LabelCheckCode->setText(problem.isEmpty() && !code.isEmpty()
                                ? QStringLiteral("Check code: ") + code
                                : QStringLiteral("Check code: none until the order can be saved"));
    LabelMapProblem->setText(problem);
    LabelMapProblem->setVisible(!problem.isEmpty());
}
