#include "SendByEmail.h"

#include "OrderAddress.h"
#include "OrderMail.h"
#include "OrderSummary.h"
#include "SaveCommand.h"
#include "TextCodec.h"
#include "UserDialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using namespace kelmark;

QString OrderMailBody(const WizardEntries& entries, const QString& fileName) {
    return QString::fromStdString(kelmark::OrderMailBody(entries, fileName.toStdString()));
}

QString WriteMailSummary(const QString& projectPath) {
    QFile project(projectPath);
    if (!project.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = project.read(4096);
    const QString fileName = QFileInfo(projectPath).fileName();
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                               .filePath(QStringLiteral("summaries"));
    if (!QDir().mkpath(folder)) {
        return {};
    }
    const QString path = QDir(folder).filePath(fileName + QStringLiteral(".pdf"));
    try {
        const summary::OrderSummary order = summary::SummarizeOrder(bytes, fileName);
        QSaveFile out(path);
        if (out.open(QIODevice::WriteOnly) &&
            summary::WriteSummaryPdf(out, order, bytes, summary::PaperFor(QLocale())) &&
            out.commit()) {
            return path;
        }
    } catch (const std::exception&) {
        // The mail goes with the project file alone.
    }
    return {};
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
    QStringList arguments{QStringLiteral("--attach"),  path,
                          QStringLiteral("--subject"), subject,
                          QStringLiteral("--body"),    OrderMailBody(entries, fileName)};
    // The printed summary too, for mail programs that take a second
    // attachment (xdg-email hands each on).
    if (const QString summaryPdf = WriteMailSummary(path); !summaryPdf.isEmpty()) {
        arguments << QStringLiteral("--attach") << summaryPdf;
    }
    if (const QString address = OrderAddress(); !address.isEmpty()) {
        arguments << address;
    }
    // The mail program is started on its own: it outlives the wizard, and
    // whatever it does later (some wait until their window closes) is its
    // own business. xdg-email runs under a small shell that writes its exit
    // status to a file when it ends: a hand-over that fails (no mail program
    // at all, or none that xdg-email knows how to start) says so at once,
    // while one that starts a mail program is not waited for. Every value
    // is still an argument of its own ("$@"): the shell reads none of them.
    auto folder = std::make_shared<QTemporaryDir>();
    const QString status =
        folder->isValid() ? folder->filePath(QStringLiteral("status")) : QString();
    QProcess mailer;
    if (status.isEmpty()) {
        mailer.setProgram(QStringLiteral("xdg-email"));
        mailer.setArguments(arguments);
    } else {
        mailer.setProgram(QStringLiteral("/bin/sh"));
        mailer.setArguments(QStringList{QStringLiteral("-c"),
                                        QStringLiteral("xdg-email \"$@\"; "
                                                       "{ echo $? > \"$0\"; } 2>/dev/null"),
                                        status} +
                            arguments);
    }
    mailer.setStandardInputFile(QProcess::nullDevice());
    if (!mailer.startDetached()) {
        TellNoMailProgram(path);
    } else if (!status.isEmpty()) {
        WatchHandOver(std::move(folder), path);
    }
}

void SendByEmail::TellNoMailProgram(const QString& path) {
    dialogs_.ShowMessage(
        QStringLiteral("The order was saved as %1, but no mail program could be started.\r"
                       "Please attach that file to an e-mail to Pellion/Zentrova by hand.")
            .arg(QDir::toNativeSeparators(path)));
}

// A failed hand-over ends within moments; a mail program that starts may
// keep xdg-email waiting until its window closes, and is left alone.
void SendByEmail::WatchHandOver(std::shared_ptr<QTemporaryDir> folder, const QString& path) {
    constexpr int kHandOverMilliseconds = 15000;
    auto* timer = new QTimer(this);
    timer->setInterval(100);
    QElapsedTimer started;
    started.start();
    connect(timer, &QTimer::timeout, this, [this, timer, folder, path, started] {
        QFile status(folder->filePath(QStringLiteral("status")));
        const QByteArray code =
            status.open(QIODevice::ReadOnly) ? status.readAll().trimmed() : QByteArray();
        if (code.isEmpty() && started.elapsed() < kHandOverMilliseconds) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (!code.isEmpty() && code != "0") {
            TellNoMailProgram(path);
        }
    });
    timer->start();
}
