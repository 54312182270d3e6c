#include "SendByEmail.h"

#include "OrderAddress.h"
#include "OrderMail.h"
#include "SaveCommand.h"
#include "TextCodec.h"
#include "dialogs/UserDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace kelmark;

QString OrderMailBody(const WizardEntries& entries, const QString& fileName) {
    return QString::fromStdString(kelmark::OrderMailBody(entries, fileName.toStdString()));
}

void SendByEmail::Run() {
    const std::optional<QString> saved = save_.Run();
    if (!saved) {
        return; // Save has said why, or the user cancelled
    }
    const QString path = QFileInfo(*saved).absoluteFilePath();
    const QString fileName = QFileInfo(path).fileName();
    const WizardEntries entries = entries_();
    const QString subject =
        QString::fromStdString(OrderMailSubject(entries, fileName.toStdString()));
    // Every value is an argument of its own: no shell reads them. The
    // address is checked to be one plain address when it is stored and
    // again when it is read, so it cannot be taken for an option.
    QStringList arguments{QStringLiteral("--attach"), path, QStringLiteral("--subject"), subject,
                          QStringLiteral("--body"), OrderMailBody(entries, fileName)};
    if (const QString address = OrderAddress(); !address.isEmpty()) {
        arguments << address;
    }
    auto* mailer = new QProcess(this);
    mailer->setProgram(QStringLiteral("xdg-email"));
    mailer->setArguments(arguments);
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
