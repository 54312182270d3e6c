// The bytes the desktop's Save writes for an order, for the browser tests to
// compare a download with: reads the entries as JSON (texts in UTF-8, the
// WizardEntries fields by name, and "stamp": [year, month, day, hour,
// minute, second]) on standard input and writes the file to standard output.
#include "FormText.h"
#include "ProjectFile.h"

#include <nlohmann/json.hpp>

#include <iostream>

using namespace kelmark;

namespace {

// Looks up one text and converts its UTF-8 to the file's bytes. A missing key yields the fallback,
// but a key holding null or a number makes value() throw instead, so a wrong type is never taken
// for an absent entry.
ByteString Text(const nlohmann::json& order, const char* key, const char* otherwise = "") {
    const std::string utf8 = order.value(key, std::string(otherwise));
    const auto bytes = form::ToFileBytes(utf8);
    if (!bytes) {
        // Stopping here keeps a text that can't be converted from ending up as wrong expected
        // bytes; the key tells which entry it was.
        throw std::runtime_error(std::string("no Windows-1252 text: ") + key);
    }
    return *bytes;
}

} // namespace

// Output is written only once the whole file is built, so bad input leaves standard output empty
// and ends with 2.
int main() {
    try {
        const nlohmann::json order = nlohmann::json::parse(std::cin);
        WizardEntries entries;
        entries.companyName = Text(order, "companyName");
        entries.contact = Text(order, "contact");
        entries.streetAddress = Text(order, "streetAddress");
        entries.mailStop = Text(order, "mailStop");
        entries.city = Text(order, "city");
        entries.state = Text(order, "state");
        entries.zip = Text(order, "zip");
        entries.country = Text(order, "country");
        entries.phoneAreaCode = Text(order, "phoneAreaCode");
        entries.phoneNumber = Text(order, "phoneNumber");
        entries.faxAreaCode = Text(order, "faxAreaCode");
        entries.faxNumber = Text(order, "faxNumber");
        entries.deviceText = Text(order, "deviceText");
        // -1 keeps a missing index distinct from an explicit 0.
        entries.fileSize1024Index = order.value("fileSize1024Index", -1);
        entries.fileSize512Index = order.value("fileSize512Index", -1);
        entries.defaultNameChecked = order.value("defaultNameChecked", false);
        entries.specifiedNameChecked = order.value("specifiedNameChecked", false);
        entries.fileName = Text(order, "fileName");
        entries.fileExtension = Text(order, "fileExtension");
        entries.writeProtect = order.value("writeProtect", false);
        // Only a missing key gives "4"; an explicit empty string stays empty.
        entries.serialByteCount = Text(order, "serialByteCount", "4");
        entries.countStyle = Text(order, "countStyle");
        entries.serialStartNumber = Text(order, "serialStartNumber");
        entries.textType = Text(order, "textType");
        entries.charText1 = Text(order, "charText1");
        entries.charText2 = Text(order, "charText2");
        entries.hexText1 = Text(order, "hexText1");
        entries.hexText2 = Text(order, "hexText2");
        // Unlike the entries, the stamp has no fallback: at() throws when it is missing.
        const auto stamp = order.at("stamp");
        // Elements are taken by position, so order matters; with five elements, at(5) throws,
        // while a seventh would be ignored.
        const StampTime time{stamp.at(0), stamp.at(1), stamp.at(2),
                             stamp.at(3), stamp.at(4), stamp.at(5)};
        const ByteString file = BuildProjectFile(entries, time);
        // Writing by length keeps zero bytes, which would end a C string early.
        std::cout.write(file.data(), static_cast<std::streamsize>(file.size()));
        return std::cout.good() ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "expected_bytes: " << error.what() << '\n';
        return 2;
    }
}
