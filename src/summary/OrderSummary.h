#pragma once
// The order on one printed page: who orders, the device and layout, the
// serial field, the texts as characters and as hex bytes, the file, its date
// stamp, the check code in large type and the memory map with its legend.
// The content is SummaryContent's (Qt-free, shared with the browser page);
// this side converts it to Qt's strings and paints it, so the wizard's
// print, its PDF, kelmark-inspect's PDF and the page's print say the same.

#include "ImageMap.h"
#include "SummaryContent.h"

#include <QByteArray>
#include <QLocale>
#include <QPageSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QIODevice;
class QPainter;
class QPagedPaintDevice;

namespace summary {

struct SummarySection {
    QString title;
    std::vector<std::pair<QString, QString>> rows; // caption, value
};

struct OrderSummary {
    QString fileName;
    QString checkCode; // "XXXX-XXXX", or a dash where the file has none
    std::vector<SummarySection> sections;
    std::optional<kelmark::ImageMap> map;
    QString mapText; // the map in words, or why there is none
};

// The summary of the project file bytes named fileName. units, when given,
// is the run's unit count whose last serial number is shown. Raises the
// core's errors where the file cannot be read as the wizard reads it.
OrderSummary SummarizeOrder(const QByteArray& bytes, const QString& fileName,
                            std::optional<std::uint64_t> units = std::nullopt);

// The whole summary as plain lines, as the page shows it (for tests and
// screen readers).
QString SummaryText(const OrderSummary& summary);

// Letter where the locale's country prints on Letter paper, A4 elsewhere.
QPageSize::PageSizeId PaperFor(const QLocale& locale);

// Draws the summary on the painter's page (one page).
void PaintSummary(QPainter& painter, const QRectF& page, const OrderSummary& summary);

// Prints the summary on device (a printer, a PDF writer): begins a painter,
// draws the page and ends. False when the device cannot be painted on.
bool PrintSummary(QPagedPaintDevice& device, const OrderSummary& summary);

// The summary as a PDF with the project file attached under the summary's
// file name, written to out (one A4 or Letter page by paper). False when the
// PDF cannot be written whole.
bool WriteSummaryPdf(QIODevice& out, const OrderSummary& summary, const QByteArray& projectFile,
                     QPageSize::PageSizeId paper);

} // namespace summary
