/*
 * Builds the two keyed records that describe a project, one for the device, page codes and serial
 * settings, one for the address, phones and date stamp. Both builders grow a buffer line by line
 * and hand it to CheckedRecord before returning it. The smaller functions each derive one value
 * from the entries and share no state.
 */
#include "Records.h"

#include "CommandErrors.h"
#include "DataPages.h"
#include "DataText.h"
#include "DeviceSizing.h"
#include "ProgramVersion.h"

#include <string>

namespace kelmark {

namespace {
void AppendLine(ByteString& record, std::string_view key, std::string_view value) {
    record += key;
    record += value;
    record += kLineEnd;
}

// Exactly 512 bytes still pass. A longer record is refused whole with RangeError, not cut in the
// middle of a value.
ByteString CheckedRecord(ByteString record) {
    if (record.size() > kMaxRecordLength) {
        throw RangeError();
    }
    return record;
}
} // namespace

// Text 1 precedes the serial field, so its character and hex bytes plus the lead bytes give the
// position. With a directory the data runs in stretches of 28 bytes from offsets 33, 65 and 97,
// four bytes apart: index 27 gives 60, index 28 gives 65.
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

// Both decimal styles share the count code DEC, so this code tells them apart: BIN for BCD, ASC
// for ASCII.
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
    ByteString text;
    text.reserve(20);
    auto two = [&](int value) {
        // Keeps the last two digits: 2024 becomes 24, and 7 is written as 07.
        value %= 100;
        if (value < 0) { // never from a clock; written as printf's %02d would
            text += std::to_string(value);
            return;
        }
        text += static_cast<char>('0' + value / 10);
        text += static_cast<char>('0' + value % 10);
    };
    two(time.month);
    two(time.day);
    two(time.year);
    text += ' ';
    two(time.hour);
    text += ':';
    two(time.minute);
    text += ':';
    two(time.second);
    text += ' ';
    text += kProgramVersion;
    return text;
}

ByteString BuildSettingsRecord(const WizardEntries& entries) {
    return BuildSettingsRecord(entries, ImageSize(entries));
}

ByteString BuildSettingsRecord(const WizardEntries& entries, int imageSize) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const std::uint8_t code = DeviceCode(entries);
    const char deviceCode[] = {kDigits[code >> 4], kDigits[code & 0x0F], '\0'};
    const auto codes = PageCodes(entries, imageSize);

    ByteString record;
    record.reserve(kMaxRecordLength);
    // The line order matters: CheckHits in SaveCheck.cpp accepts the keys only in InfoKey order,
    // which these lines and then the contact record's follow.
    AppendLine(record, "DV:", deviceCode);
    AppendLine(record, "P0:", codes[0]);
    AppendLine(record, "P1:", codes[1]);
    AppendLine(record, "P2:", codes[2]);
    AppendLine(record, "P3:", codes[3]);
    record += "SESTA:";
    // This value and the LEN value already end in kLineEnd, so AppendLine would add a second one.
    record += SerialStartValue(entries);
    record += "LEN:";
    record += SerialLengthValue(entries);
    AppendLine(record, "CNT:", CountStyleCode(entries));
    AppendLine(record, "COD:", SerialCodingCode(entries));
    AppendLine(record, "START#:", SerialStartBytes(entries));
    AppendLine(record, "CN:", entries.companyName);
    AppendLine(record, "CT:", entries.contact);
    return CheckedRecord(std::move(record));
}

ByteString BuildContactRecord(const WizardEntries& entries, const StampTime& time) {
    ByteString record;
    record.reserve(kMaxRecordLength);
    AppendLine(record, "AD:", entries.streetAddress);
    AppendLine(record, "MS:", entries.mailStop);
    AppendLine(record, "CI:", entries.city);
    AppendLine(record, "ST:", entries.state);
    AppendLine(record, "ZI:", entries.zip);
    AppendLine(record, "CO:", entries.country);
    const auto appendPhone = [&](std::string_view key, const ByteString& area,
                                 const ByteString& number) {
        record += key;
        record += area;
        // Written even when both parts are empty, because SplitPhoneNumber divides the value at
        // the first space.
        record += ' ';
        record += number;
        record += kLineEnd;
    };
    appendPhone("PH:", entries.phoneAreaCode, entries.phoneNumber);
    appendPhone("FX:", entries.faxAreaCode, entries.faxNumber);
    AppendLine(record, "DC:", DateVersionStamp(time));
    return CheckedRecord(std::move(record));
}

} // namespace kelmark
