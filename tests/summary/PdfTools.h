#pragma once
// poppler-utils for the tests of the summary PDF: the text a reader finds in
// it (pdftotext) and the files it carries (pdfdetach).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

inline bool HavePdfTools() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfdetach")).isEmpty();
}

inline QString PdfText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The one attachment of pdf, extracted into folder; empty when there is not
// exactly one.
inline QByteArray PdfAttachment(const QString& pdf, const QString& folder,
                                QString* name = nullptr) {
    QProcess list;
    list.start(QStringLiteral("pdfdetach"), {QStringLiteral("-list"), pdf});
    list.waitForFinished(30000);
    const QString listing = QString::fromUtf8(list.readAllStandardOutput());
    if (!listing.startsWith(QStringLiteral("1 embedded files"))) {
        return {};
    }
    if (name != nullptr) {
        *name = listing.section(QStringLiteral("1: "), 1).trimmed();
    }
    const QString out = QDir(folder).filePath(QStringLiteral("attachment"));
    QProcess save;
    save.start(QStringLiteral("pdfdetach"),
               {QStringLiteral("-save"), QStringLiteral("1"), QStringLiteral("-o"), out, pdf});
    save.waitForFinished(30000);
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
