#include "SavePage.h"

#include "Clock.h"
#include "ImageMap.h"
#include "PageLayout.h"
#include "ProjectFile.h"
#include "SaveCheck.h"
#include "TextCodec.h"
#include "widgets/MemoryMapView.h"
#include "widgets/TextPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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
    // Room for a message of two lines, so the window keeps its size.
    LabelMapProblem->setFixedSize(MemoryMapSave->sizeHint().width(),
                                  2 * LabelMapProblem->fontMetrics().lineSpacing());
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
    column->addSpacing(LineGap(this, 0.5));
    column->addLayout(buttons);
    SetContent(nullptr, column);
    // Save takes the focus first; the map, read with the arrow keys, after
    // the buttons.
    QWidget::setTabOrder(save, send);
    QWidget::setTabOrder(send, MemoryMapSave);
}

void SavePage::Shown() {
    UpdateMemoryMap();
}

void SavePage::UpdateMemoryMap() {
    const WizardEntries entries = entriesAsSaved_();
    QString problem;
    try {
        const ImageMap map = MapImage(entries, clock_.Now());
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
    LabelMapProblem->setText(problem);
}
