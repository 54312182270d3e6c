/*
 * Turns the bytes of one project file into titled rows of text, then adds the memory map and its
 * wording. SummarizeContent reads the stored order once and passes it to a builder per section;
 * the serial section also gets the raw bytes, because ProductionRun inspects the file for itself.
 * A refused run or an image that cannot be mapped becomes a line of text, while a file that cannot
 * be read as an order throws. MarkNotSavedYet works afterwards on the finished summary and finds
 * its row by the caption written here.
 */
#include "SummaryContent.h"

#include "CheckCode.h"
#include "CodePage.h"
#include "CommandErrors.h"
#include "FileCheck.h"
#include "OrderEntries.h"
#include "ProductionRun.h"
#include "ProjectReader.h"
#include "StoredOrder.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>

using namespace kelmark;

namespace summary {

namespace {

// Stored texts are Windows-1252 and the rows are UTF-8, so each order field passes through here; a
// byte such as 0xE9 copied as it is would make the row invalid UTF-8.
std::string Text(std::string_view bytes) {
    return Windows1252ToUtf8(bytes);
}

std::string OrDash(std::string text) {
    return text.empty() ? std::string("-") : text;
}

// A fixed list instead of std::isspace, which depends on the locale and is undefined for the
// negative values a char above 0x7F can have.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool HasNonBlank(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return !IsBlank(c); });
}

std::string Trimmed(std::string_view text) {
    // The empty test must come first: a text of blanks alone shrinks to nothing here, and front()
    // needs a character.
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::string HexBytes(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char c : bytes) {
        // Where char is signed, 0xE9 is negative and the shift would index before the digit table;
        // as unsigned it gives 14 and 9, so "E9".
        const auto byte = static_cast<unsigned char>(c);
        if (!hex.empty()) {
            hex += ' ';
        }
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

std::string IsoTime(const StampTime& t) {
    // A stamp with a four-digit year takes 19 characters and the terminator; snprintf cuts
    // anything longer to the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

ContentSection ContactSection(const StoredOrder& o) {
    std::vector<std::string> place;
    // Blank parts are dropped before joining, so an order without a state reads "city, zip" with
    // one comma, and one with none of the three ends as a dash.
    for (const std::string& part : {Text(o.city), Text(o.state), Text(o.zip)}) {
        if (HasNonBlank(part)) {
            place.push_back(part);
        }
    }
    std::string cityStateZip;
    for (const std::string& part : place) {
        cityStateZip += (cityStateZip.empty() ? "" : ", ") + part;
    }
    // The phone and fax rows join two parts with a space. Trimmed removes that space when a part
    // is empty, so OrDash still sees an empty text when both are.
    return {"Contact",
            {{"Company", OrDash(Text(o.companyName))},
             {"Contact", OrDash(Text(o.contact))},
             {"Street address", OrDash(Text(o.streetAddress))},
             {"Mail stop", OrDash(Text(o.mailStop))},
             {"City, state, ZIP", OrDash(cityStateZip)},
             {"Country", OrDash(Text(o.country))},
             {"Phone", OrDash(Trimmed(Text(o.phone.areaCode) + ' ' + Text(o.phone.number)))},
             {"Fax", OrDash(Trimmed(Text(o.fax.areaCode) + ' ' + Text(o.fax.number)))}}};
}

ContentSection DeviceSection(const StoredOrder& o) {
    ContentSection section{"Device and layout", {}};
    section.rows.emplace_back(
        "Device", (o.deviceText.empty() ? std::string("not in the list") : Text(o.deviceText)) +
                      " (code " + Text(o.deviceCode) + ")");
    // A stored directory entry supplies the file name and page count. Without one only the layout
    // flag is known, and the write protection row is left out.
    if (o.entry) {
        section.rows.emplace_back("Layout", "Directory, file " + Text(o.entry->name) + "." +
                                                Text(o.entry->extensionText) + ", " +
                                                std::to_string(o.entry->pageCount) +
                                                " data page(s)");
        section.rows.emplace_back("Write protection", o.writeProtected ? "Yes" : "No");
    } else {
        section.rows.emplace_back("Layout", o.directoryLayout ? "Directory" : "Raw (no file name)");
    }
    return section;
}

ContentSection SerialSection(const StoredOrder& o, std::string_view bytes,
                             const std::string& fileName, std::optional<std::uint64_t> units) {
    ContentSection section{"Serial field", {}};
    section.rows.emplace_back("Width", std::to_string(o.serialByteCount) + " bytes");
    section.rows.emplace_back("Counting style", o.countStyle.empty() ? std::string("none chosen")
                                                                     : Text(o.countStyle));
    // The ProductionRun constructor throws for a file it refuses. The width and style rows are
    // already in the section by then and stay.
    try {
        const kelmark::units::ProductionRun run(
            inspect::InputInMemory(fileName, std::string(bytes)));
        section.rows.emplace_back("First number (unit 1)", Text(run.ShownSerial(1)));
        std::vector<std::uint64_t> counts;
        // A given unit count replaces the listed ones, so the section then has a single "Last
        // number" row.
        if (units) {
            counts.push_back(*units);
        } else {
            counts.assign(std::begin(kListedUnitCounts), std::end(kListedUnitCounts));
        }
        for (const std::uint64_t count : counts) {
            section.rows.emplace_back("Last number for " + std::to_string(count) + " units",
                                      run.Fits(count) ? Text(run.ShownSerial(count))
                                                      : std::string("does not fit the field"));
        }
        // The search covers unit numbers up to the 64-bit limit; the row is left out when even the
        // last of them fits. With start number 1 in a two-digit decimal field, unit 100 is the
        // first that does not fit, so the row reads 99 (unit 99).
        if (const auto overflow = run.FirstOverflow(1, UINT64_MAX)) {
            section.rows.emplace_back("Largest number", Text(overflow->largestNumber) + " (unit " +
                                                            std::to_string(overflow->unit - 1) +
                                                            ")");
        }
    } catch (const std::exception& refused) {
        // Nothing could be counted, so the start number appears as stored and the next row carries
        // the reason.
        section.rows.emplace_back("First number", OrDash(Text(o.startNumber)));
        section.rows.emplace_back("Units", std::string("not counted: ") + refused.what());
    }
    return section;
}

ContentSection TextSection(const StoredOrder& o) {
    ContentSection section{"Texts", {}};
    section.rows.emplace_back("Text type",
                              o.textType.empty() ? std::string("none chosen") : Text(o.textType));
    // Each number is both the label and the bit tested in textChoice: 1 selects the first text, 2
    // the second, 3 both. A further text would need a bit of its own, not the number 3.
    const std::pair<int, const ByteString*> texts[] = {{1, &o.texts.text1}, {2, &o.texts.text2}};
    for (const auto& [number, bytes] : texts) {
        const std::string name = "Text " + std::to_string(number);
        // A text that is stored but not chosen is shown as "none", the same as an empty one.
        if ((o.textChoice & number) == 0 || bytes->empty()) {
            section.rows.emplace_back(name, "none");
            continue;
        }
        section.rows.emplace_back(name + " characters", Text(*bytes));
        // The hex comes from the stored bytes, before conversion: 0xE9 shows as E9, not as the C3
        // A9 it becomes in UTF-8.
        section.rows.emplace_back(name + " bytes (hex)", HexBytes(*bytes));
    }
    return section;
}

} // namespace

SummaryContent SummarizeContent(std::string_view file, const std::string& fileName,
                                std::optional<std::uint64_t> units) {
    const ReadBuffer buffer(file);
    if (!LooksLikeProjectFile(buffer)) {
        throw RangeError();
    }
    // The length is capped just as ProductionRun caps it, so the serial section counts from the
    // same order as the other sections show.
    const StoredOrder order =
        ReadStoredOrder(buffer, static_cast<int>(std::min(file.size(), kMaxBytesRead)));

    SummaryContent summary;
    summary.fileName = fileName;
    summary.checkCode = FileCheckCode(file).value_or("-");
    summary.sections.push_back(ContactSection(order));
    summary.sections.push_back(DeviceSection(order));
    summary.sections.push_back(SerialSection(order, file, fileName, units));
    summary.sections.push_back(TextSection(order));

    const FileCheck check = CheckProjectFile(file);
    // The stamp is looked for in the last packet, and back() needs the list not to be empty.
    const std::optional<ByteString> stampText =
        check.packets.empty() ? std::nullopt
                              : DateStampText(InfoPacketData(file, check.packets.back()));
    const std::optional<DateStamp> stamp = stampText ? ParseDateStamp(*stampText) : std::nullopt;
    ContentSection fileSection{"File", {}};
    fileSection.rows.emplace_back(std::string(kFileNameCaption), OrDash(fileName));
    // Three cases: a parsed stamp gives time and version, a text that does not parse is shown as
    // it stands, and no text gives a dash.
    fileSection.rows.emplace_back("Date stamp",
                                  stamp ? IsoTime(stamp->time) + ", version " + Text(stamp->version)
                                        : OrDash(stampText ? Text(*stampText) : std::string()));
    fileSection.rows.emplace_back("Size", std::to_string(file.size()) + " bytes");
    // Only the first problem is shown, even when the check found several.
    fileSection.rows.emplace_back("Packets", check.problems.empty()
                                                 ? std::string("every packet is whole and its "
                                                               "CRC is right")
                                                 : check.problems.front());
    summary.sections.push_back(fileSection);

    try {
        // Without a readable stamp the map is made with a default StampTime, so a bad stamp alone
        // does not cost the summary its map.
        summary.map = MapImage(EntriesOfStoredOrder(order), stamp ? stamp->time : StampTime{});
        summary.mapText = DescribeImage(*summary.map);
    } catch (const CommandError& error) {
        summary.mapText = std::string("No memory map: ") + error.what();
    }
    return summary;
}

// Stops at the first row with the caption. It appends to the value, so a second call on the same
// summary would add the mark twice.
void MarkNotSavedYet(SummaryContent& summary) {
    for (ContentSection& section : summary.sections) {
        for (auto& [caption, value] : section.rows) {
            if (caption == kFileNameCaption) {
                value += kNotSavedYet;
                return;
            }
        }
    }
}

} // namespace summary
