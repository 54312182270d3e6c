#include "Records.h"

#include "ArithmeticErrors.h"
#include "DataPages.h"
#include "DataText.h"
#include "DeviceSizing.h"

#include <cstdio>

namespace kelmark {

namespace {
ByteString Line(std::string_view key, std::string_view value) {
    ByteString line(key);
    line += value;
    line += kLineEnd;
    return line;
}

ByteString CheckedRecord(ByteString record) {
    if (record.size() > kMaxRecordLength) {
        throw RangeError();
    }
    return record;
}
} // namespace

ByteString SerialStartValue(const WizardEntries& entries) {
    const int textOneBytes =
        static_cast<int>(entries.charText1.size()) + HexByteCount(entries.hexText1.size());
    const int dataIndex = textOneBytes + kDataTextLeadBytes;
    int address = 0;
    if (!HasDirectory(entries)) {
        address = dataIndex + 1;
    } else if (dataIndex < 28) {
        address = 33 + dataIndex;
    } else if (dataIndex < 56) {
        address = 65 + (dataIndex - 28);
    } else {
        address = 97 + (dataIndex - 56);
    }
    return ByteString{'\0', static_cast<char>(address & 0xFF), kLineEnd};
}

ByteString SerialLengthValue(const WizardEntries& entries) {
    return ByteString{static_cast<char>(ParseInteger(entries.serialByteCount) & 0xFF), kLineEnd};
}

ByteString CountStyleCode(const WizardEntries& entries) {
    if (entries.countStyle == kStyleHexadecimal) {
        return "HEX";
    }
    if (entries.countStyle == kStyleDecimalBcd || entries.countStyle == kStyleDecimalAscii) {
        return "DEC";
    }
    return {};
}

ByteString SerialCodingCode(const WizardEntries& entries) {
    const ByteString style = CountStyleCode(entries);
    if (style == "HEX") {
        return "BIN";
    }
    if (style == "DEC") {
        return entries.countStyle == kStyleDecimalBcd ? "BIN" : "ASC";
    }
    return {};
}

ByteString DateVersionStamp(const StampTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d%02d %02d:%02d:%02d 4.00", time.month % 100,
                  time.day % 100, time.year % 100, time.hour % 100, time.minute % 100,
                  time.second % 100);
    return text;
}

ByteString BuildSettingsRecord(const WizardEntries& entries) {
    const int imageSize = ImageSize(entries);
    char deviceCode[3];
    std::snprintf(deviceCode, sizeof deviceCode, "%02X", DeviceCode(entries));
    const auto codes = PageCodes(entries, imageSize);

    ByteString record = Line("DV:", deviceCode);
    record += Line("P0:", codes[0]);
    record += Line("P1:", codes[1]);
    record += Line("P2:", codes[2]);
    record += Line("P3:", codes[3]);
    record += "SESTA:" + SerialStartValue(entries);
    record += "LEN:" + SerialLengthValue(entries);
    record += Line("CNT:", CountStyleCode(entries));
    record += Line("COD:", SerialCodingCode(entries));
    record += Line("START#:", SerialStartBytes(entries));
    record += Line("CN:", entries.companyName);
    record += Line("CT:", entries.contact);
    return CheckedRecord(std::move(record));
}

ByteString BuildContactRecord(const WizardEntries& entries, const StampTime& time) {
    ByteString record = Line("AD:", entries.streetAddress);
    record += Line("MS:", entries.mailStop);
    record += Line("CI:", entries.city);
    record += Line("ST:", entries.state);
    record += Line("ZI:", entries.zip);
    record += Line("CO:", entries.country);
    record += Line("PH:", entries.phoneAreaCode + " " + entries.phoneNumber);
    record += Line("FX:", entries.faxAreaCode + " " + entries.faxNumber);
    record += Line("DC:", DateVersionStamp(time));
    return CheckedRecord(std::move(record));
}

} // namespace kelmark
