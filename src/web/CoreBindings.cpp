// The page's way into the core: what Save builds, the name it proposes,
// what Open reads, the receiving side's check and the memory map, each as a
// plain JavaScript value. Texts cross as JavaScript strings; the core sees
// Windows-1252 bytes (WebText).
#include "CommandErrors.h"
#include "DirectoryPage.h"
#include "FileCheck.h"
#include "ImageMap.h"
#include "OrderEntries.h"
#include "ProjectFile.h"
#include "ProjectReader.h"
#include "SaveCheck.h"
#include "StoredOrder.h"
#include "WebText.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

using emscripten::val;
using namespace kelmark;

namespace {

// The bytes as a Uint8Array the page owns (a copy, not a view of the heap).
val ToUint8Array(std::string_view bytes) {
    const val view(emscripten::typed_memory_view(
        bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
    val copy = val::global("Uint8Array").new_(bytes.size());
    copy.call<void>("set", view);
    return copy;
}

ByteString Text(const val& object, const char* key) {
    const val value = object[key];
    return value.isString() ? ToFileBytes(value.as<std::string>()) : ByteString();
}

int Index(const val& object, const char* key) {
    const val value = object[key];
    return value.isNumber() ? value.as<int>() : -1;
}

bool Checked(const val& object, const char* key) {
    const val value = object[key];
    return value.isTrue();
}

void SetText(val& object, const char* key, const ByteString& bytes) {
    object.set(key, FromFileBytes(bytes));
}

// The order's entries as the page's plain object holds them.
WizardEntries EntriesOf(const val& object) {
    WizardEntries entries;
    entries.companyName = Text(object, "companyName");
    entries.contact = Text(object, "contact");
    entries.streetAddress = Text(object, "streetAddress");
    entries.mailStop = Text(object, "mailStop");
    entries.city = Text(object, "city");
    entries.state = Text(object, "state");
    entries.zip = Text(object, "zip");
    entries.country = Text(object, "country");
    entries.phoneAreaCode = Text(object, "phoneAreaCode");
    entries.phoneNumber = Text(object, "phoneNumber");
    entries.faxAreaCode = Text(object, "faxAreaCode");
    entries.faxNumber = Text(object, "faxNumber");
    entries.deviceText = Text(object, "deviceText");
    entries.fileSize1024Index = Index(object, "fileSize1024Index");
    entries.fileSize512Index = Index(object, "fileSize512Index");
    entries.defaultNameChecked = Checked(object, "defaultNameChecked");
    entries.specifiedNameChecked = Checked(object, "specifiedNameChecked");
    entries.fileName = Text(object, "fileName");
    entries.fileExtension = Text(object, "fileExtension");
    entries.writeProtect = Checked(object, "writeProtect");
    if (object["serialByteCount"].isString()) {
        entries.serialByteCount = Text(object, "serialByteCount");
    }
    entries.countStyle = Text(object, "countStyle");
    entries.serialStartNumber = Text(object, "serialStartNumber");
    entries.textType = Text(object, "textType");
    entries.charText1 = Text(object, "charText1");
    entries.charText2 = Text(object, "charText2");
    entries.hexText1 = Text(object, "hexText1");
    entries.hexText2 = Text(object, "hexText2");
    return entries;
}

val ObjectOf(const WizardEntries& entries) {
    val object = val::object();
    SetText(object, "companyName", entries.companyName);
    SetText(object, "contact", entries.contact);
    SetText(object, "streetAddress", entries.streetAddress);
    SetText(object, "mailStop", entries.mailStop);
    SetText(object, "city", entries.city);
    SetText(object, "state", entries.state);
    SetText(object, "zip", entries.zip);
    SetText(object, "country", entries.country);
    SetText(object, "phoneAreaCode", entries.phoneAreaCode);
    SetText(object, "phoneNumber", entries.phoneNumber);
    SetText(object, "faxAreaCode", entries.faxAreaCode);
    SetText(object, "faxNumber", entries.faxNumber);
    SetText(object, "deviceText", entries.deviceText);
    object.set("fileSize1024Index", entries.fileSize1024Index);
    object.set("fileSize512Index", entries.fileSize512Index);
    object.set("defaultNameChecked", entries.defaultNameChecked);
    object.set("specifiedNameChecked", entries.specifiedNameChecked);
    SetText(object, "fileName", entries.fileName);
    SetText(object, "fileExtension", entries.fileExtension);
    object.set("writeProtect", entries.writeProtect);
    SetText(object, "serialByteCount", entries.serialByteCount);
    SetText(object, "countStyle", entries.countStyle);
    SetText(object, "serialStartNumber", entries.serialStartNumber);
    SetText(object, "textType", entries.textType);
    SetText(object, "charText1", entries.charText1);
    SetText(object, "charText2", entries.charText2);
    SetText(object, "hexText1", entries.hexText1);
    SetText(object, "hexText2", entries.hexText2);
    return object;
}

StampTime StampOf(const val& object) {
    StampTime time;
    time.year = object["year"].as<int>();
    time.month = object["month"].as<int>();
    time.day = object["day"].as<int>();
    time.hour = object["hour"].as<int>();
    time.minute = object["minute"].as<int>();
    time.second = object["second"].as<int>();
    return time;
}

// The name Save proposes for the entries: "IDNR.0", "AB.7", ...
std::string ProposedFileName(const val& entries) {
    return FromFileBytes(DefaultSaveName(EntriesOf(entries)));
}

// Save's bytes, or the message that stops it: { bytes, entries } or
// { message }. entries are those written (a default name filled in).
val BuildFile(const val& entriesObject, const val& stamp) {
    val result = val::object();
    WizardEntries entries = EntriesOf(entriesObject);
    try {
        const ByteString file = BuildProjectFile(entries, StampOf(stamp));
        if (const auto problem = ReadBackProblem(file, entries)) {
            result.set("message", FromFileBytes(*problem));
            return result;
        }
        result.set("bytes", ToUint8Array(file));
        result.set("entries", ObjectOf(entries));
    } catch (const CommandError& error) {
        result.set("message", std::string(error.what()));
    }
    return result;
}

// The entries Save builds from, each choice not made made as Save makes it.
val WithDefaults(const val& entries, const std::string& defaultDevice, bool textChoiceMade) {
    return ObjectOf(WithSaveDefaults(EntriesOf(entries), ToFileBytes(defaultDevice), textChoiceMade));
}

// What Open reads from a file's bytes: { entries, order } when it reads to
// the end; { message } for a file that is no project file; { entries,
// order, error } when an error ends the reading (what was read is kept).
val ReadOrder(const std::string& fileBytes) {
    val result = val::object();
    const std::string_view firstBytes =
        std::string_view(fileBytes).substr(0, std::min(fileBytes.size(), kMaxBytesRead));
    const ReadBuffer buffer(firstBytes);
    if (!LooksLikeProjectFile(buffer)) {
        result.set("message", std::string("This is not a valid Kelmark file."));
        return result;
    }
    StoredOrder read;
    try {
        read = ReadStoredOrder(buffer, static_cast<int>(firstBytes.size()),
                               [&read](OrderStage, const StoredOrder& order) { read = order; });
    } catch (const CommandError& error) {
        result.set("error", std::string(error.what()));
    }
    result.set("entries", ObjectOf(EntriesOfStoredOrder(read)));
    val order = val::object();
    order.set("directoryLayout", read.directoryLayout);
    order.set("textChoice", read.textChoice);
    order.set("deviceCode", FromFileBytes(read.deviceCode));
    result.set("order", order);
    return result;
}

// The receiving side's check: { sound, problems: [text, ...] }.
val CheckFile(const std::string& fileBytes) {
    const FileCheck check = CheckProjectFile(fileBytes);
    val result = val::object();
    result.set("sound", check.Sound());
    result.set("directoryLayout", check.directoryLayout);
    val problems = val::array();
    for (const std::string& problem : check.problems) {
        problems.call<void>("push", problem);
    }
    result.set("problems", problems);
    return result;
}

// The memory map of the entries: one role number per byte (0 unused, 1
// length, 2 directory, 3 lead, 4 Text 1, 5 serial, 6 Text 2, 7 link, 8 CRC),
// the role names, the description and whether it fits.
val MapOf(const val& entries, const val& stamp) {
    val result = val::object();
    try {
        const ImageMap map = MapImage(EntriesOf(entries), StampOf(stamp));
        std::string roles;
        for (ByteRole role : map.roles) {
            roles.push_back(static_cast<char>(role));
        }
        result.set("roles", ToUint8Array(roles));
        result.set("fits", map.fits);
        result.set("description", DescribeImage(map));
        val names = val::array();
        for (int role = 0; role < kByteRoleCount; ++role) {
            names.call<void>("push", std::string(RoleName(static_cast<ByteRole>(role))));
        }
        result.set("roleNames", names);
    } catch (const CommandError& error) {
        result.set("message", std::string(error.what()));
    }
    return result;
}

} // namespace

EMSCRIPTEN_BINDINGS(kelmark_core) {
    emscripten::function("proposedFileName", &ProposedFileName);
    emscripten::function("buildFile", &BuildFile);
    emscripten::function("withSaveDefaults", &WithDefaults);
    emscripten::function("readOrder", &ReadOrder);
    emscripten::function("checkFile", &CheckFile);
    emscripten::function("mapImage", &MapOf);
}
