// The Save page: the memory map of the file Save would write now, and File,
// Send by E-mail: Save, then the user's mail program with the file attached.

#include "Unitveska.h"

#include "Clock.h"
#include "ImageMap.h"
#include "ProjectFile.h"
#include "SaveCheck.h"
#include "TextCodec.h"
#include "UserDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>

using namespace kelmark;

void TFormVESKA::UpdateMemoryMap() {
    const WizardEntries entries = EntriesAsSaved();
    QString problem;
    try {
        const ImageMap map = MapImage(entries, clock_.Now());
        MemoryMapSave->SetMap(map, FromFileBytes(entries.serialStartNumber));
        // The message Save would give for these entries, if any.
        if (!map.fits) {
            problem = QString::fromLatin1(EntriesTooLargeError().what());
        } else if (const auto readBack = ReadBackProblem(map.file, entries)) {
            problem = QString::fromStdString(*readBack);
        }
    } catch (const CommandError& error) {
        MemoryMapSave->Clear();
        problem = QString::fromStdString(error.what());
    }
    LabelMapProblem->setText(problem);
}

void TFormVESKA::SendByEmail() {
    const std::optional<QString> saved = SaveProjectFile();
    if (!saved) {
        return; // Save has said why, or the user cancelled
    }
    const QString path = QFileInfo(*saved).absoluteFilePath();
    const QString company = EditCompanyName->text().trimmed();
    const QString subject = QStringLiteral("Kelmark order ") +
                            (company.isEmpty() ? QFileInfo(path).fileName() : company);
    // The path and subject are arguments of their own: no shell reads them.
    auto* mailer = new QProcess(this);
    mailer->setProgram(QStringLiteral("xdg-email"));
    mailer->setArguments({QStringLiteral("--attach"), path, QStringLiteral("--subject"), subject});
    mailer->setStandardInputFile(QProcess::nullDevice());
    const QString message =
        QStringLiteral("The order was saved as %1, but no mail program could be started.\r"
                       "Please attach that file to an e-mail to Pellion/Zentrova by hand.")
            .arg(QDir::toNativeSeparators(path));
    connect(mailer, &QProcess::errorOccurred, this, [this, mailer, message](auto error) {
        if (error == QProcess::FailedToStart) {
            dialogs_.ShowMessage(message);
            mailer->deleteLater();
        }
    });
    connect(mailer, &QProcess::finished, this,
            [this, mailer, message](int code, QProcess::ExitStatus status) {
                if (status != QProcess::NormalExit || code != 0) {
                    dialogs_.ShowMessage(message);
                }
                mailer->deleteLater();
            });
    mailer->start();
}
