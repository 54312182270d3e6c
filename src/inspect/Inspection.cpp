/*
 * Turns the bytes of a project file into a structured report with a verdict, and that report into
 * a short text for people. An Input is made from a path, from memory or from standard input, and
 * carries either its bytes or the reason they could not be read. Inspect then looks at the bytes
 * in two ways, a check of the packets and a reading of the order, and the problems of both decide
 * the verdict. TextSummary works from the finished report alone. How many keys a report has
 * depends on how far Inspect came, so a reader of it must test for the later ones.
 */
#include "Inspection.h"

#include "ByteStrings.h"
#include "CheckCode.h"
#include "CodePage.h"
#include "CommandErrors.h"
#include "FileCheck.h"
#include "ProjectReader.h"
#include "Records.h"
#include "RegularFile.h"
#include "StoredOrder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kelmark::inspect {

namespace {

// Reads fd to its end, keeping the first kMaxInspectedBytes bytes and
// counting all it read.
bool ReadAll(int fd, Input& input) {
    // The loop goes on past the cap on kept bytes, so that size ends as the true length of the
    // input. A size larger than bytes.size() means that the end was cut off.
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) {
            return true;
        }
        if (n < 0) {
            // A signal interrupted the call before anything was read. This is no failure, so the
            // read is simply tried again.
            if (errno == EINTR) {
                continue;
            }
            // errno is turned into text at once, before another call can change it.
            input.error = std::strerror(errno);
            return false;
        }
        const auto count = static_cast<std::size_t>(n);
        input.size += count;
        if (input.bytes.size() < kMaxInspectedBytes) {
            // Only the room that is left is filled: with 100 bytes to go before the cap, a chunk
            // of 4096 adds its first 100.
            input.bytes.append(chunk, std::min(count, kMaxInspectedBytes - input.bytes.size()));
        }
    }
}

std::string Utf8(std::string_view bytes) {
    return Windows1252ToUtf8(bytes);
}

// A name the window shows as an empty choice is null.
Report NameOrNull(std::string_view name) {
    return name.empty() ? Report(nullptr) : Report(std::string(name));
}

// The switch has no default, so a compiler can warn when a new role is not handled. The info role
// leaves through the last return, which also gives any value outside the enumeration a name.
const char* RoleName(PacketRole role) {
    switch (role) {
    case PacketRole::Directory:
        return "directory";
    case PacketRole::DataPage:
        return "data page";
    case PacketRole::RawData:
        return "raw data";
    case PacketRole::Info:
        break;
    }
    return "info";
}

// A CRC that is not there is reported as null rather than left out, so both keys can be relied on.
// The problem key exists only for a packet that is not in order.
Report PacketReport(const PacketCheck& packet) {
    Report json;
    json["role"] = RoleName(packet.role);
    json["page"] = packet.page;
    json["offset"] = packet.offset;
    json["length"] = packet.dataLength;
    json["seed"] = packet.seed;
    json["stored_crc"] = packet.storedCrc ? Report(CrcText(*packet.storedCrc)) : Report(nullptr);
    json["computed_crc"] =
        packet.computedCrc ? Report(CrcText(*packet.computedCrc)) : Report(nullptr);
    json["ok"] = packet.Ok();
    if (!packet.Ok()) {
        json["problem"] = packet.problem;
    }
    return json;
}

Report FileSizeReport(const FileSizeChoice& size) {
    // A negative item means that no size was recognised, and the whole size is then null.
    if (size.item < 0) {
        return nullptr;
    }
    const auto item = static_cast<std::size_t>(size.item);
    Report json;
    json["group"] = size.use512Group ? "512-bit Device" : "1024-bit And Above Devices";
    json["item"] = size.item;
    // The item is an index into the table of its own group. One past that table's end is still
    // reported as a number, but without a caption, as reading one would run outside the array.
    if (size.use512Group ? item < std::size(kFileSizes512) : item < std::size(kFileSizes1024)) {
        json["text"] =
            size.use512Group ? kFileSizes512[item].caption : kFileSizes1024[item].caption;
    }
    return json;
}

// With a four-digit year and two-digit fields the text has 19 characters, well inside the buffer,
// and snprintf cuts anything longer. Fields are padded with zeros, so hour 9 gives 09. No time
// zone is written.
std::string IsoTime(const StampTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

// The fields come from the order as read, but the date stamp and version are parsed here from
// infoData, the data of the info packet.
Report OrderReport(const StoredOrder& order, std::string_view infoData) {
    Report json;
    json["company_name"] = Utf8(order.companyName);
    json["contact"] = Utf8(order.contact);
    json["street_address"] = Utf8(order.streetAddress);
    json["mail_stop"] = Utf8(order.mailStop);
    json["city"] = Utf8(order.city);
    json["state"] = Utf8(order.state);
    json["zip"] = Utf8(order.zip);
    json["country"] = Utf8(order.country);
    json["phone"] = {{"area_code", Utf8(order.phone.areaCode)},
                     {"number", Utf8(order.phone.number)}};
    json["fax"] = {{"area_code", Utf8(order.fax.areaCode)}, {"number", Utf8(order.fax.number)}};
    json["serial"] = {{"byte_count", order.serialByteCount},
                      {"counting_style", NameOrNull(order.countStyle)},
                      {"start_number", Utf8(order.startNumber)}};
    const bool characters = order.textType == kTextTypeCharacters;
    // The return type is spelled out because the branches return different types, a null pointer
    // and a string, from which none could be deduced.
    auto text = [&](int section, const ByteString& shown) -> Report {
        // textChoice is used as a set of bits, 1 for the first text and 2 for the second. A choice
        // of 2 gives null for text1 and a string for text2, and 3 gives both.
        const bool stored = order.textChoice & section;
        if (!stored) {
            return nullptr;
        }
        // Only a text of the character type is converted to UTF-8; any other is passed on as it
        // was read.
        return characters ? Utf8(shown) : shown;
    };
    json["text"] = {{"type", NameOrNull(order.textType)},
                    {"text1", text(1, order.shownText1)},
                    {"text2", text(2, order.shownText2)}};
    // This can fail at two points. Without stamp text both values are null and nothing more is
    // said; with text that does not parse they are null too, but the text itself is added as
    // date_stamp_text.
    const std::optional<ByteString> stampText = DateStampText(infoData);
    const std::optional<DateStamp> stamp =
        stampText ? ParseDateStamp(*stampText) : std::optional<DateStamp>();
    json["date_stamp"] = stamp ? Report(IsoTime(stamp->time)) : Report(nullptr);
    json["version"] = stamp ? Report(Utf8(stamp->version)) : Report(nullptr);
    if (stampText && !stamp) {
        json["date_stamp_text"] = Utf8(*stampText);
    }
    return json;
}

std::string JoinProblems(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) {
        text += text.empty() ? "" : "; ";
        text += problem;
    }
    return text;
}

} // namespace

// A file that opened but failed part of the way counts as not read, even though the bytes that did
// arrive are kept in the input.
Input ReadInputFile(const std::string& path) {
    const RegularFileRead file = ReadRegularFile(path, kMaxInspectedBytes);
    Input input;
    input.name = path;
    input.read = file.opened && !file.readFailed;
    input.error = file.error;
    input.bytes = file.bytes;
    input.size = file.size;
    return input;
}

Input InputInMemory(std::string name, std::string bytes) {
    Input input;
    input.name = std::move(name);
    input.read = true;
    // The size is taken before the bytes are moved away, since the moved string can no longer be
    // relied on for its length.
    input.size = bytes.size();
    input.bytes = std::move(bytes);
    return input;
}

// On a failure ReadAll leaves its error text and the bytes read so far in the input; Inspect tests
// the read flag before it uses any of them.
Input ReadStandardInput() {
    Input input;
    input.name.assign(1, '-');
    input.read = ReadAll(STDIN_FILENO, input);
    return input;
}

Report Inspect(const Input& input) {
    Report report;
    report["file"] = input.name;
    // Such a report has only the file, verdict and reason keys, not even a size.
    if (!input.read) {
        report["verdict"] = kUnreadable;
        report["reason"] = "cannot be read: " + input.error;
        return report;
    }
    // Null only for the time being: both ways out below set the verdict and the reason.
    report["verdict"] = nullptr;
    report["reason"] = nullptr;
    report["size"] = input.size;

    // Exactly what the window reads: the first 600 bytes, and their count.
    const std::string_view bytes = input.bytes;
    const ReadBuffer buffer(bytes);
    // A file of 700 bytes gives a count of 600 and one of 300 gives 300. The packet check further
    // down is given all the bytes kept, not only these.
    const int bytesRead = static_cast<int>(std::min(bytes.size(), kMaxBytesRead));
    if (!LooksLikeProjectFile(buffer)) {
        report["verdict"] = kNotAProjectFile;
        report["reason"] = "no \"DV\" at offset 129 or 130";
        return report;
    }

    const FileCheck check = CheckProjectFile(bytes);
    // A copy, so that an error of the order reader can join the packet problems.
    std::vector<std::string> problems = check.problems;
    report["layout"] = check.directoryLayout ? "directory" : "raw";

    std::optional<StoredOrder> order;
    try {
        // An error here does not end the inspection. The order stays empty, the device, file size
        // and page code keys are left out, and the packets are still reported.
        order = ReadStoredOrder(buffer, bytesRead);
    } catch (const CommandError& error) {
        problems.push_back(std::string("the wizard cannot open it: ") + error.what());
    }

    // The order may have been read and still hold no directory entry; the key is then null, as it
    // is when the reading failed.
    if (order && order->entry) {
        report["directory"] = {{"name", Utf8(order->entry->name)},
                               {"extension", order->entry->extensionText},
                               {"default_name", order->entry->isDefaultName},
                               {"page_count", order->entry->pageCount},
                               {"write_protected", order->writeProtected}};
    } else {
        report["directory"] = nullptr;
    }
    if (order) {
        report["device"] = {{"code", Utf8(order->deviceCode)},
                            {"row", NameOrNull(order->deviceText)}};
        report["file_size"] = FileSizeReport(order->fileSize);
        Report codes = Report::array();
        // Taken by value, because the line end is removed from the copy and the order must stay as
        // it was read.
        for (ByteString code : order->pageCodes) {
            if (!code.empty() && code.back() == kLineEnd) {
                code.pop_back(); // the line's end, read with the code
            }
            codes.push_back(Utf8(code));
        }
        report["page_codes"] = codes;
    }
    Report packets = Report::array();
    for (const PacketCheck& packet : check.packets) {
        packets.push_back(PacketReport(packet));
    }
    report["packets"] = packets;
    // The last packet checked is taken as the info packet. The call is made only when the order
    // was read, and back() needs at least one packet in the list.
    report["order"] =
        order ? OrderReport(*order, InfoPacketData(bytes, check.packets.back())) : Report(nullptr);

    // Both sources count: an order the reader refused makes the file damaged even if the packet
    // check found nothing.
    if (problems.empty()) {
        report["verdict"] = kOk;
        report["reason"] = "every packet is whole and its CRC is right";
        const std::optional<std::string> code = FileCheckCode(bytes);
        // A file found to be in order may still give no code, and null is reported then.
        report["check_code"] = code ? Report(*code) : Report(nullptr);
    } else {
        report["check_code"] = nullptr; // a damaged order has no code to quote
        report["verdict"] = kDamaged;
        report["reason"] = JoinProblems(problems);
    }
    return report;
}

// Expects a report made by Inspect. The verdict and the reason are read as strings, which would
// throw if either were still null.
std::string TextSummary(const Report& report) {
    std::string text = report["file"].get<std::string>() + ": " +
                       report["verdict"].get<std::string>() + " (" +
                       report["reason"].get<std::string>() + ")\n";
    // The key is missing for unreadable input and for other kinds of file, and operator[] on a
    // constant report must not be used for a missing key. value() gives null instead, so those
    // reports end after the first line.
    const Report& order = report.value("order", Report());
    if (!order.is_object()) {
        return text;
    }
    auto line = [&](const std::string& label, const std::string& value) {
        text += "  " + label + ": " + value + "\n";
    };
    // Needs no test of its own: Inspect writes the device whenever it writes an order.
    const Report& device = report["device"];
    line("Device", (device["row"].is_string() ? device["row"].get<std::string>() : "none") +
                       " (code " + device["code"].get<std::string>() + ")");
    std::string layout = report["layout"].get<std::string>();
    // Without a directory entry the line holds the layout name alone. With one it reads, for
    // example, "directory, file ORDR.7, 2 data page(s)".
    if (report["directory"].is_object()) {
        const Report& entry = report["directory"];
        layout += ", file " + entry["name"].get<std::string>() + "." +
                  entry["extension"].get<std::string>() + ", " +
                  std::to_string(entry["page_count"].get<int>()) + " data page(s)" +
                  (entry["write_protected"].get<bool>() ? ", write-protected" : "");
    }
    line("Layout", layout);
    line("Company",
         order["company_name"].get<std::string>() + ", " + order["contact"].get<std::string>());
    const Report& serial = order["serial"];
    const Report& style = serial["counting_style"];
    line("Serial", std::to_string(serial["byte_count"].get<int>()) + " bytes, " +
                       (style.is_string() ? style.get<std::string>() : "no counting style") +
                       ", starting at " + serial["start_number"].get<std::string>());
    const Report& texts = order["text"];
    for (const char* key : {"text1", "text2"}) {
        // A text that is not stored is null in the report and gets no line, whereas a stored but
        // empty one does.
        if (texts[key].is_string()) {
            const std::string type =
                texts["type"].is_string() ? texts["type"].get<std::string>() : "no text type";
            // Turning one side into a std::string makes this compare the characters; two plain
            // pointers would compare addresses.
            line(key == std::string("text1") ? "Text 1" : "Text 2",
                 texts[key].get<std::string>() + " (" + type + ")");
        }
    }
    // The code is null for a damaged order, and the line is then left out.
    if (report.value("check_code", Report()).is_string()) {
        line("Check code", report["check_code"].get<std::string>());
    }
    // The version is read without a test because both values come from the same parsed stamp: if
    // the date is a string, so is the version.
    if (order["date_stamp"].is_string()) {
        line("Saved", order["date_stamp"].get<std::string>() + " by version " +
                          order["version"].get<std::string>());
    }
    return text;
}

} // namespace kelmark::inspect
