/*
 * Turns the current order into a one-page summary, either on paper or as a PDF. Both commands work
 * from a Source, the project file's bytes with its name and path, and prefer the file on disk when
 * the pages still match it. They part when there is no such file: printing builds the bytes in
 * memory and saves nothing, while exporting runs Save and reads the result back. The summary is
 * drawn from those bytes, not from the pages.
 */
#include "SummaryCommand.h"

#include "Clock.h"
#include "DirectoryPage.h"
#include "FileFolder.h"
#include "OrderSummary.h"
#include "OrderWindow.h"
#include "ProjectFile.h"
#include "SaveCommand.h"
#include "TextCodec.h"
#include "UserDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QSaveFile>

using namespace kelmark;

namespace {
const QString kPdfFilter = QStringLiteral("PDF documents (*.pdf)");
const QString kWriteError = QStringLiteral("Error:  Unable to Write to disk.");
} // namespace

std::optional<SummaryCommand::Source> SummaryCommand::SavedSource() {
    const QString path = form_.UnchangedFile();
    if (path.isEmpty()) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Takes at most the first 4096 bytes; a shorter file is read whole.
    return Source{file.read(4096), QFileInfo(path).fileName(), path};
}

// The order as Save would write it now, built by the form; an order too
// large for the device gets Save's message instead.
std::optional<SummaryCommand::Source> SummaryCommand::UnsavedSource() {
    const kelmark::form::SavePreview preview = form_.PreviewSave(clock_.Now());
    if (!preview.built || !preview.map.fits) {
        dialogs_.ShowMessage(QString::fromStdString(preview.problem));
        return std::nullopt;
    }
    const ByteString& file = preview.map.file;
    // The bytes are copied with an explicit length, so zero bytes survive and the Source outlives
    // the preview. The empty path marks the order as unsaved, which Print tests.
    return Source{QByteArray(file.data(), static_cast<qsizetype>(file.size())),
                  form_.ProposedFileName(), QString()};
}

void SummaryCommand::Print() {
    std::optional<Source> source = SavedSource();
    if (!source) {
        // Also reached when the saved file exists but cannot be opened; the order is then built
        // from the pages and marked as not saved.
        source = UnsavedSource();
    }
    if (!source) {
        return;
    }
    summary::OrderSummary order = summary::SummarizeOrder(source->bytes, source->fileName);
    if (source->path.isEmpty()) {
        // Relies on the summary having at least one section and its last section at least one row:
        // back() and front() check nothing.
        order.sections.back().rows.front().second += QString::fromUtf8(
            summary::kNotSavedYet.data(), static_cast<qsizetype>(summary::kNotSavedYet.size()));
    }
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so the user starts from the locale's paper size.
    printer.setPageSize(QPageSize(summary::PaperFor(QLocale())));
    printer.setDocName(QStringLiteral("Kelmark order ") + order.checkCode);
    if (!dialogs_.AskPrint(printer)) {
        return;
    }
    if (!summary::PrintSummary(printer, order)) {
        dialogs_.ShowMessage(QStringLiteral("The summary could not be printed."));
        return;
    }
    form_.Tell(
        printer.outputFileName().isEmpty()
            ? QStringLiteral("The summary went to the printer %1.").arg(printer.printerName())
            : QStringLiteral("The summary was written to %1.")
                  .arg(QDir::toNativeSeparators(printer.outputFileName())));
}

std::optional<QString> SummaryCommand::ExportPdf() {
    std::optional<Source> source = SavedSource();
    if (!source) {
        // The PDF carries the file the maker receives: the order is saved first.
        const std::optional<QString> saved = save_.Run();
        if (!saved) {
            return std::nullopt;
        }
        // Read back from disk, so the PDF carries the bytes Save wrote.
        source = SavedSource();
        if (!source) {
            dialogs_.ShowMessage(
                QStringLiteral("The saved file %1 could not be read.").arg(*saved));
            return std::nullopt;
        }
    }
    // The suffix is added, not swapped: "order.abc" proposes "order.abc.pdf".
    const QString proposed = source->fileName + QStringLiteral(".pdf");
    const std::optional<QString> chosen = dialogs_.AskSaveFileName(
        {proposed, QFileInfo(source->path).absolutePath(), kPdfFilter, QStringLiteral("pdf")});
    if (!chosen) {
        return std::nullopt;
    }
    const QString path = *chosen;
    // Compared as absolute paths, so a relative spelling of the project file is caught too.
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(source->path).absoluteFilePath()) {
        dialogs_.ShowMessage(QStringLiteral("The summary cannot replace the project file itself."));
        return std::nullopt;
    }
    // The file dialog never asks about overwriting, so the question is put here.
    if (QFileInfo::exists(path) &&
        !dialogs_.AskYesNo(QStringLiteral("The file ") + path +
                           QStringLiteral(" already exists.  Do you want to overwrite?"))) {
        return std::nullopt;
    }
    const summary::OrderSummary order = summary::SummarizeOrder(source->bytes, source->fileName);
    QSaveFile out(path);
    // QSaveFile replaces the target only on commit, so a failed drawing or write leaves an earlier
    // PDF as it was.
    if (!out.open(QIODevice::WriteOnly) ||
        !summary::WriteSummaryPdf(out, order, source->bytes, summary::PaperFor(QLocale())) ||
        !out.commit()) {
        out.cancelWriting();
        dialogs_.ShowMessage(kWriteError);
        return std::nullopt;
    }
    folder_.Remember(path);
    form_.Tell(QStringLiteral("The summary was written to %1.")
                   .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
    return path;
}
