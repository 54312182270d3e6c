#include "SendByEmail.h"

#include "SaveCommand.h"
#include "dialogs/UserDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

void SendByEmail::Run() {
    const std::optional<QString> saved = save_.Run();
    if (!saved) {
        return; // Save has said why, or the user cancelled
    }
    const QString path = QFileInfo(*saved).absoluteFilePath();
    const QString company = companyName_().trimmed();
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
