/*
 * Produces the order summary PDF for one input, and only when Inspect gives it the verdict ok.
 * WritePdfSummary then makes sure a Qt application exists, has the bytes summarized into an order,
 * and paints that order into a QSaveFile. Each failing step returns at once with a one-line
 * message that main prints; an empty string means the PDF is in place.
 */
#include "PdfSummary.h"

#include "OrderSummary.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdlib>
#include <memory>

namespace kelmark::inspect {

std::string WritePdfSummary(const Input& input, const std::string& outPath,
                            std::optional<std::uint64_t> units) {
    const Report report = Inspect(input);
    if (report["verdict"] != kOk) {
        return input.name + ": " + report["verdict"].get<std::string>() + " (" +
               report["reason"].get<std::string>() + "); no summary written";
    }
    // Fonts and painting need a GUI application; no display is needed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // It ends with this call, after everything that painted: Qt's fonts are
    // released with it.
    static int argc = 1;
    // QGuiApplication keeps using argc and argv after its constructor returns, so both need
    // storage that outlives it.
    static char name[] = "kelmark-inspect";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QGuiApplication> application;
    if (QGuiApplication::instance() == nullptr) {
        application = std::make_unique<QGuiApplication>(argc, argv);
    }

    const QByteArray bytes(input.bytes.data(), static_cast<qsizetype>(input.bytes.size()));
    const QString fileName = input.name == "-"
                                 ? QStringLiteral("order.0")
                                 : QFileInfo(QString::fromStdString(input.name)).fileName();
    summary::OrderSummary order;
    try {
        order = summary::SummarizeOrder(bytes, fileName, units);
    } catch (const std::exception& error) {
        return input.name + ": " + error.what() + "; no summary written";
    }
    // QSaveFile writes to a temporary file and replaces outPath only in commit(), so a failure
    // before that leaves an existing PDF as it was.
    QSaveFile out(QString::fromStdString(outPath));
    if (!out.open(QIODevice::WriteOnly)) {
        return "cannot write " + outPath + ": " + out.errorString().toStdString();
    }
    if (!summary::WriteSummaryPdf(out, order, bytes, summary::PaperFor(QLocale::system())) ||
        !out.commit()) {
        out.cancelWriting();
        return "cannot write " + outPath + ": " + out.errorString().toStdString();
    }
    return {};
}

} // namespace kelmark::inspect
