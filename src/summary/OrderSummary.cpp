/*
 * Turns the bytes of a project file into an order summary and puts it out as plain text, on a
 * paint device or as a PDF. SummarizeOrder converts the Qt-free content to Qt strings once, and
 * the outputs work from that result without reading the file again. WriteSummaryPdf sets up the
 * PDF writer and hands it to PrintSummary, which owns the painter and leaves the drawing to
 * PaintSummary.
 */
#include "OrderSummary.h"

#include "SummaryPainting.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace summary {

namespace {

QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

OrderSummary SummarizeOrder(const QByteArray& bytes, const QString& fileName,
                            std::optional<std::uint64_t> units) {
    // The view carries its length, so zero bytes inside the file do not end it early. It points
    // into bytes, which outlives this call.
    const SummaryContent content = SummarizeContent(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        fileName.toStdString(), units);
    OrderSummary summary;
    summary.fileName = Utf8(content.fileName);
    summary.checkCode = Utf8(content.checkCode);
    for (const ContentSection& section : content.sections) {
        SummarySection& converted = summary.sections.emplace_back();
        converted.title = Utf8(section.title);
        for (const auto& [caption, value] : section.rows) {
            converted.rows.emplace_back(Utf8(caption), Utf8(value));
        }
    }
    summary.map = content.map;
    summary.mapText = Utf8(content.mapText);
    return summary;
}

QString SummaryText(const OrderSummary& summary) {
    QString text = QStringLiteral("Kelmark order summary\nCheck code: %1\n").arg(summary.checkCode);
    for (const SummarySection& section : summary.sections) {
        text += QLatin1Char('\n') + section.title + QLatin1Char('\n');
        for (const auto& [caption, value] : section.rows) {
            // Both values go in with one arg call, so a "%2" inside a caption stays as it is. Two
            // chained calls would replace it with the value.
            text += QStringLiteral("  %1: %2\n").arg(caption, value);
        }
    }
    text += QStringLiteral("\nMemory map\n  ") + summary.mapText + QLatin1Char('\n');
    return text;
}

// Decides by the locale's territory alone, not by its language.
QPageSize::PageSizeId PaperFor(const QLocale& locale) {
    switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Philippines:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::PuertoRico:
        return QPageSize::Letter;
    default:
        return QPageSize::A4;
    }
}

bool PrintSummary(QPagedPaintDevice& device, const OrderSummary& summary) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    // The painter's origin is already the corner of the printable area, so only the size of this
    // rectangle is used; keeping its position would add the margins twice.
    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    PaintSummary(painter, QRectF(QPointF(0, 0), page.size()), summary);
    // The end of painting can fail as well, so its result is the one returned.
    return painter.end();
}

bool WriteSummaryPdf(QIODevice& out, const OrderSummary& summary, const QByteArray& projectFile,
                     QPageSize::PageSizeId paper) {
    QPdfWriter writer(&out);
    // Set before painting begins, because the page rectangle and the point sizes are worked out
    // from it. At 300 dots per inch a 15 mm margin is about 177 pixels.
    writer.setResolution(300);
    writer.setTitle(
        QStringLiteral("Kelmark order %1 (%2)").arg(summary.checkCode, summary.fileName));
    writer.setCreator(QStringLiteral("Kelmark Project Setup"));
    writer.setPageLayout(QPageLayout(QPageSize(paper), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    // The project file's bytes travel inside the PDF, attached before the page is painted.
    writer.addFileAttachment(summary.fileName, projectFile,
                             QStringLiteral("application/x-kelmark-project"));
    return PrintSummary(writer, summary);
}

} // namespace summary
