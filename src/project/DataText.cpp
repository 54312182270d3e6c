/*
 * Assembles the data text from the entries, with the serial field between the two texts, and
 * derives the settings record's form of the start number separately. The serial field depends on
 * the counting style, and its typed digits are not cut when they exceed the byte count.
 * FreeTextRoom therefore measures the assembled text instead of adding up the entered counts.
 */
#include "DataText.h"

#include "CommandErrors.h"
#include "HugeInts.h"

#include <iterator>

namespace kelmark {

namespace {
ByteString HexTextBytes(const ByteString& hex) {
    // Pairing needs an even number of digits, so ABC is read as 0A BC.
    if (hex.size() % 2 != 0) {
        ByteString padded = hex;
        AddLeadingZero(padded);
        return HexPairsToBytes(padded);
    }
    return HexPairsToBytes(hex);
}

// Padding goes in front before the reversal, so the zeros end up at the most significant end: 12
// 34 with n = 4 becomes 00 00 12 34, then 34 12 00 00. Input longer than n is reversed but keeps
// its length.
void PadToLittleEndian(ByteString& bytes, int n) {
    while (static_cast<int>(bytes.size()) < n) {
        AddLeadingNul(bytes);
    }
    ReverseText(bytes);
}
} // namespace

bool IsDecimalStyle(std::string_view style) {
    return style == kStyleDecimalBcd || style == kStyleDecimalAscii;
}

int StartNumberDigits(std::string_view style, int byteCount) {
    return style == kStyleDecimalAscii ? byteCount : 2 * byteCount;
}

ByteString SerialField(const WizardEntries& entries) {
    const int n = ParseInteger(entries.serialByteCount);
    ByteString field = entries.serialStartNumber;
    // These digits stay in reading order: "42" in four places becomes two spaces followed by 42.
    if (entries.countStyle == kStyleDecimalAscii) {
        while (static_cast<int>(field.size()) < n) {
            AddLeadingSpace(field);
        }
        return field;
    }
    field = HexTextBytes(field);
    PadToLittleEndian(field, n);
    return field;
}

ByteString BuildFileDataText(const WizardEntries& entries) {
    ParseInteger(entries.serialByteCount); // the count is checked before anything else is read
    ByteString text;
    text.reserve(kDataTextLeadBytes + 128);
    text.assign(kDataTextLeadBytes, '\0');
    text += entries.charText1;
    text += HexTextBytes(entries.hexText1);
    text += SerialField(entries);
    text += entries.charText2;
    text += HexTextBytes(entries.hexText2);
    return text;
}

ByteString TextSectionBytes(const WizardEntries& entries, int section) {
    return section == 1 ? entries.charText1 + HexTextBytes(entries.hexText1)
                        : entries.charText2 + HexTextBytes(entries.hexText2);
}

ByteString BuildRawDataText(const WizardEntries& entries) {
    return BuildFileDataText(entries);
}

ByteString SerialStartBytes(const WizardEntries& entries) {
    const int n = ParseInteger(entries.serialByteCount);
    // Decimal styles are converted to binary here, unlike in SerialField: 300 in two bytes gives
    // 2C 01, while the BCD field holds 00 03.
    if (IsDecimalStyle(entries.countStyle)) {
        HugeInt value{};
        DecimalToHuge(entries.serialStartNumber, value);
        // The copy below would run past the end of value if n were larger than the array.
        if (n > static_cast<int>(value.size())) {
            throw RangeError();
        }
        return n <= 0 ? ByteString() : ByteString(value.begin(), value.begin() + n);
    }
    ByteString digits = entries.serialStartNumber;
    if (digits.size() % 2 != 0) {
        AddLeadingZero(digits);
    }
    ByteString bytes = SerialHexToBytes(digits);
    PadToLittleEndian(bytes, n);
    return bytes;
}

int MaxFileBytes(int fileSize1024Index, int fileSize512Index) {
    auto inGroup = [](const auto& group, int index) {
        return index >= 0 && index < static_cast<int>(std::size(group))
                   ? group[static_cast<std::size_t>(index)].maxBytes
                   : 0;
    };
    // The 1024-bit group takes precedence; the other index counts only when the first yields 0. An
    // index outside its group, such as -1, also yields 0.
    const int bytes = inGroup(kFileSizes1024, fileSize1024Index);
    return bytes != 0 ? bytes : inGroup(kFileSizes512, fileSize512Index);
}

int MaxFileBytes(const WizardEntries& entries) {
    return MaxFileBytes(entries.fileSize1024Index, entries.fileSize512Index);
}

int FreeHexRoom(const WizardEntries& entries) {
    const int n = ParseInteger(entries.serialByteCount);
    // Room is counted in digits, two per byte: a limit of 16 bytes with n = 4 and 6 digits typed
    // leaves 32 - (6 + 8) = 18.
    return 2 * MaxFileBytes(entries) - (static_cast<int>(entries.hexText1.size()) +
                                        static_cast<int>(entries.hexText2.size()) + 2 * n);
}

int FreeTextRoom(const WizardEntries& entries) {
    // The lead bytes do not count against the file size limit.
    const int dataBytes = static_cast<int>(BuildFileDataText(entries).size()) - kDataTextLeadBytes;
    return MaxFileBytes(entries) - dataBytes;
}

} // namespace kelmark
