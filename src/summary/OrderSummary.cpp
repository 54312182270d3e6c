#include "OrderSummary.h"

#include "CheckCode.h"
#include "CodePage.h"
#include "CommandErrors.h"
#include "FileCheck.h"
#include "OrderEntries.h"
#include "ProductionRun.h"
#include "ProjectReader.h"
#include "SummaryPainting.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>

using namespace kelmark;

namespace summary {

namespace {

QString Text(std::string_view bytes) {
    return QString::fromStdString(Windows1252ToUtf8(bytes));
}

QString OrDash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QString HexBytes(std::string_view bytes) {
    QStringList pairs;
    for (const char c : bytes) {
        pairs << QStringLiteral("%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
    }
    return pairs.join(QLatin1Char(' ')).toUpper();
}

QString IsoTime(const StampTime& t) {
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(t.year, 4, 10, QLatin1Char('0'))
        .arg(t.month, 2, 10, QLatin1Char('0'))
        .arg(t.day, 2, 10, QLatin1Char('0'))
        .arg(t.hour, 2, 10, QLatin1Char('0'))
        .arg(t.minute, 2, 10, QLatin1Char('0'))
        .arg(t.second, 2, 10, QLatin1Char('0'));
}

QString Count(std::uint64_t n) {
    return QString::number(static_cast<qulonglong>(n));
}

SummarySection ContactSection(const StoredOrder& o) {
    return {QStringLiteral("Contact"),
            {{QStringLiteral("Company"), OrDash(Text(o.companyName))},
             {QStringLiteral("Contact"), OrDash(Text(o.contact))},
             {QStringLiteral("Street address"), OrDash(Text(o.streetAddress))},
             {QStringLiteral("Mail stop"), OrDash(Text(o.mailStop))},
             {QStringLiteral("City, state, ZIP"),
              OrDash(QStringList{Text(o.city), Text(o.state), Text(o.zip)}
                         .filter(QRegularExpression(QStringLiteral("\\S")))
                         .join(QStringLiteral(", ")))},
             {QStringLiteral("Country"), OrDash(Text(o.country))},
             {QStringLiteral("Phone"),
              OrDash((Text(o.phone.areaCode) + QLatin1Char(' ') + Text(o.phone.number)).trimmed())},
             {QStringLiteral("Fax"),
              OrDash((Text(o.fax.areaCode) + QLatin1Char(' ') + Text(o.fax.number)).trimmed())}}};
}

SummarySection DeviceSection(const StoredOrder& o) {
    SummarySection section{QStringLiteral("Device and layout"), {}};
    section.rows.emplace_back(
        QStringLiteral("Device"),
        (o.deviceText.empty() ? QStringLiteral("not in the list") : Text(o.deviceText)) +
            QStringLiteral(" (code %1)").arg(Text(o.deviceCode)));
    if (o.entry) {
        section.rows.emplace_back(QStringLiteral("Layout"),
                                  QStringLiteral("Directory, file %1.%2, %3 data page(s)")
                                      .arg(Text(o.entry->name), Text(o.entry->extensionText))
                                      .arg(o.entry->pageCount));
        section.rows.emplace_back(QStringLiteral("Write protection"),
                                  o.writeProtected ? QStringLiteral("Yes") : QStringLiteral("No"));
    } else {
        section.rows.emplace_back(QStringLiteral("Layout"),
                                  o.directoryLayout ? QStringLiteral("Directory")
                                                    : QStringLiteral("Raw (no file name)"));
    }
    return section;
}

SummarySection SerialSection(const StoredOrder& o, const QByteArray& bytes, const QString& fileName,
                             std::optional<std::uint64_t> units) {
    SummarySection section{QStringLiteral("Serial field"), {}};
    section.rows.emplace_back(QStringLiteral("Width"),
                              QStringLiteral("%1 bytes").arg(o.serialByteCount));
    section.rows.emplace_back(QStringLiteral("Counting style"), o.countStyle.empty()
                                                                    ? QStringLiteral("none chosen")
                                                                    : Text(o.countStyle));
    try {
        const units::ProductionRun run(
            inspect::InputInMemory(fileName.toStdString(), bytes.toStdString()));
        section.rows.emplace_back(QStringLiteral("First number (unit 1)"),
                                  Text(run.ShownSerial(1)));
        std::vector<std::uint64_t> counts;
        if (units) {
            counts.push_back(*units);
        } else {
            counts.assign(std::begin(kListedUnitCounts), std::end(kListedUnitCounts));
        }
        for (const std::uint64_t count : counts) {
            section.rows.emplace_back(QStringLiteral("Last number for %1 units").arg(Count(count)),
                                      run.Fits(count) ? Text(run.ShownSerial(count))
                                                      : QStringLiteral("does not fit the field"));
        }
        if (const auto overflow = run.FirstOverflow(1, UINT64_MAX)) {
            section.rows.emplace_back(QStringLiteral("Largest number"),
                                      QStringLiteral("%1 (unit %2)")
                                          .arg(Text(overflow->largestNumber))
                                          .arg(Count(overflow->unit - 1)));
        }
    } catch (const std::exception& refused) {
        section.rows.emplace_back(QStringLiteral("First number"), OrDash(Text(o.startNumber)));
        section.rows.emplace_back(QStringLiteral("Units"),
                                  QStringLiteral("not counted: ") +
                                      QString::fromStdString(refused.what()));
    }
    return section;
}

SummarySection TextSection(const StoredOrder& o) {
    SummarySection section{QStringLiteral("Texts"), {}};
    section.rows.emplace_back(QStringLiteral("Text type"), o.textType.empty()
                                                               ? QStringLiteral("none chosen")
                                                               : Text(o.textType));
    const std::pair<int, const ByteString*> texts[] = {{1, &o.texts.text1}, {2, &o.texts.text2}};
    for (const auto& [number, bytes] : texts) {
        const QString name = QStringLiteral("Text %1").arg(number);
        if ((o.textChoice & number) == 0 || bytes->empty()) {
            section.rows.emplace_back(name, QStringLiteral("none"));
            continue;
        }
        section.rows.emplace_back(name + QStringLiteral(" characters"), Text(*bytes));
        section.rows.emplace_back(name + QStringLiteral(" bytes (hex)"), HexBytes(*bytes));
    }
    return section;
}

} // namespace

OrderSummary SummarizeOrder(const QByteArray& bytes, const QString& fileName,
                            std::optional<std::uint64_t> units) {
    const std::string_view file(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const ReadBuffer buffer(file);
    if (!LooksLikeProjectFile(buffer)) {
        throw RangeError();
    }
    const StoredOrder order =
        ReadStoredOrder(buffer, static_cast<int>(std::min(file.size(), kMaxBytesRead)));

    OrderSummary summary;
    summary.fileName = fileName;
    summary.checkCode = QString::fromStdString(FileCheckCode(file).value_or("-"));
    summary.sections.push_back(ContactSection(order));
    summary.sections.push_back(DeviceSection(order));
    summary.sections.push_back(SerialSection(order, bytes, fileName, units));
    summary.sections.push_back(TextSection(order));

    const FileCheck check = CheckProjectFile(file);
    const std::optional<ByteString> stampText =
        check.packets.empty() ? std::nullopt
                              : DateStampText(InfoPacketData(file, check.packets.back()));
    const std::optional<DateStamp> stamp = stampText ? ParseDateStamp(*stampText) : std::nullopt;
    SummarySection fileSection{QStringLiteral("File"), {}};
    fileSection.rows.emplace_back(QStringLiteral("File name"), OrDash(fileName));
    fileSection.rows.emplace_back(QStringLiteral("Date stamp"),
                                  stamp ? IsoTime(stamp->time) + QStringLiteral(", version ") +
                                              Text(stamp->version)
                                        : OrDash(stampText ? Text(*stampText) : QString()));
    fileSection.rows.emplace_back(QStringLiteral("Size"),
                                  QStringLiteral("%1 bytes").arg(bytes.size()));
    fileSection.rows.emplace_back(QStringLiteral("Packets"),
                                  check.problems.empty()
                                      ? QStringLiteral("every packet is whole and its CRC is right")
                                      : QString::fromStdString(check.problems.front()));
    summary.sections.push_back(fileSection);

    try {
        summary.map = MapImage(EntriesOfStoredOrder(order), stamp ? stamp->time : StampTime{});
        summary.mapText = QString::fromStdString(DescribeImage(*summary.map));
    } catch (const CommandError& error) {
        summary.mapText = QStringLiteral("No memory map: ") + QString::fromStdString(error.what());
    }
    return summary;
}

QString SummaryText(const OrderSummary& summary) {
    QString text = QStringLiteral("Kelmark order summary\nCheck code: %1\n").arg(summary.checkCode);
    for (const SummarySection& section : summary.sections) {
        text += QLatin1Char('\n') + section.title + QLatin1Char('\n');
        for (const auto& [caption, value] : section.rows) {
            text += QStringLiteral("  %1: %2\n").arg(caption, value);
        }
    }
    text += QStringLiteral("\nMemory map\n  ") + summary.mapText + QLatin1Char('\n');
    return text;
}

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
    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    PaintSummary(painter, QRectF(QPointF(0, 0), page.size()), summary);
    return painter.end();
}

bool WriteSummaryPdf(QIODevice& out, const OrderSummary& summary, const QByteArray& projectFile,
                     QPageSize::PageSizeId paper) {
    QPdfWriter writer(&out);
    writer.setResolution(300);
    writer.setTitle(
        QStringLiteral("Kelmark order %1 (%2)").arg(summary.checkCode, summary.fileName));
    writer.setCreator(QStringLiteral("Kelmark Project Setup"));
    writer.setPageLayout(QPageLayout(QPageSize(paper), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    writer.addFileAttachment(summary.fileName, projectFile,
                             QStringLiteral("application/x-kelmark-project"));
    return PrintSummary(writer, summary);
}

} // namespace summary
