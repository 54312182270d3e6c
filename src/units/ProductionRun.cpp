/*
 * Counts serial numbers as strings of digits and builds the project file of any unit from the
 * order's entries. The constructor does the checking: it inspects the file, reads the order,
 * settles base, field width and typed digit count, and rebuilds unit 1 to prove that the entries
 * give the file's own image. After that nothing in the object changes, so units can be asked for
 * in any order. Each unit's number is the start digits plus unit - 1, shaped for the counting
 * style by SerialTextOf.
 */
#include "ProductionRun.h"

#include "CommandErrors.h"
#include "DataText.h"
#include "FileCheck.h"
#include "OrderEntries.h"
#include "ProjectFile.h"
#include "ProjectReader.h"

#include <algorithm>

namespace kelmark::units {

namespace {

// Accepts hexadecimal digits whatever the base, so callers must also compare the result with their
// base; -1 means no digit at all.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

char DigitChar(int value) {
    return "0123456789ABCDEF"[value];
}

std::string HexByte(unsigned char byte) {
    return {DigitChar(byte >> 4), DigitChar(byte & 0x0F)};
}

// Why the entries do not rebuild the file's own image and start number.
std::string RebuildProblem(const WizardEntries& entries, const StampTime& stamp,
                           std::string_view file, const ByteString& storedStart) {
    WizardEntries built = entries;
    ByteString rebuilt;
    try {
        rebuilt = BuildProjectFile(built, stamp);
    } catch (const CommandError& error) {
        return std::string("its entries cannot be built: ") + error.what();
    }
    for (std::size_t i = 0; i < kImageBytes; ++i) {
        // The size test comes first, so a file shorter than the image is reported as holding
        // "nothing" at that byte instead of being read past its end.
        if (i >= file.size() || rebuilt[i] != file[i]) {
            return "byte " + std::to_string(i) + " of its device image holds " +
                   (i < file.size() ? HexByte(static_cast<unsigned char>(file[i])) : "nothing") +
                   ", its entries give " + HexByte(static_cast<unsigned char>(rebuilt[i]));
        }
    }
    // The loop compares only the first kImageBytes bytes, so the start number the file stores is
    // compared on its own.
    if (SerialStartBytes(entries) != storedStart) {
        return "its START# value is not the number its serial field holds";
    }
    return {};
}

} // namespace

// Adds as on paper, from the right, so the number may have more digits than 64 bits can hold. "7"
// + 25 in base 10: 7 + 5 is 12, leaving 2 and a carry of 2 + 1; the 3 goes in front, giving "32".
std::string AddToDigits(std::string_view digits, std::uint64_t addend, int base) {
    std::string sum(digits);
    std::uint64_t carry = addend;
    for (std::size_t i = sum.size(); i-- > 0 && carry != 0;) {
        const int digit = DigitValue(sum[i]);
        if (digit < 0 || digit >= base) {
            throw ConversionError(std::string(digits));
        }
        // Only the lowest digit of the carry is added, so place stays below twice the base and
        // cannot overflow even with the largest addend.
        const std::uint64_t place = static_cast<std::uint64_t>(digit) + carry % base;
        sum[i] = DigitChar(static_cast<int>(place % base));
        carry = carry / base + place / base;
    }
    std::string higher;
    // What is left of the carry belongs to places beyond the leftmost digit.
    for (; carry != 0; carry /= base) {
        higher.insert(higher.begin(), DigitChar(static_cast<int>(carry % base)));
    }
    sum.insert(0, higher);
    // The adding loop stops once the carry is zero, so digits further left are not yet checked or
    // in upper case. This pass covers them, also for an addend of 0.
    for (char& c : sum) {
        const int digit = DigitValue(c);
        if (digit < 0 || digit >= base) {
            throw ConversionError(std::string(digits));
        }
        c = DigitChar(digit); // upper case
    }
    const std::size_t first = sum.find_first_not_of('0');
    // An empty string and a string of zeros both come out as "0".
    return first == std::string::npos ? "0" : sum.substr(first);
}

std::size_t SignificantDigits(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? 0 : digits.size() - first;
}

// The view points into file: it is valid only while this Unit exists and file is unchanged.
std::string_view Unit::Image() const {
    return std::string_view(file).substr(0, kImageBytes);
}

std::string Overflow::Describe(const std::string& style, int byteCount) const {
    std::string text = "unit " + std::to_string(unit) + " would carry the serial number " + number +
                       ", more than the " + std::to_string(byteCount) + "-byte " + style +
                       " field holds; the largest number that fits is " + largestNumber;
    // Unit 1 has no unit before it to name.
    if (unit > 1) {
        text += " (unit " + std::to_string(unit - 1) + ")";
    }
    return text;
}

ProductionRun::ProductionRun(const inspect::Input& input) {
    const inspect::Report report = inspect::Inspect(input);
    if (report["verdict"] != inspect::kOk) {
        throw RunRefused(report["verdict"].get<std::string>() + " (" +
                         report["reason"].get<std::string>() + ")");
    }
    if (report["check_code"].is_string()) {
        checkCode_ = report["check_code"].get<std::string>();
    }
    const std::string_view file = input.bytes;
    const ReadBuffer buffer(file);
    order_ = ReadStoredOrder(buffer, static_cast<int>(std::min(file.size(), kMaxBytesRead)));
    const FileCheck check = CheckProjectFile(file);
    // A missing or unreadable stamp leaves the default one. Every unit is built with this same
    // stamp.
    if (const auto text = DateStampText(InfoPacketData(file, check.packets.back()))) {
        if (const auto stamp = ParseDateStamp(*text)) {
            stamp_ = stamp->time;
        }
    }
    entries_ = EntriesOfStoredOrder(order_);

    const int n = order_.serialByteCount;
    const bool ascii = order_.countStyle == kStyleDecimalAscii;
    base_ = IsDecimalStyle(order_.countStyle) ? 10 : 16;
    fieldDigits_ = StartNumberDigits(order_.countStyle, n);
    // An order without a start number counts from zero.
    startDigits_ = order_.startNumber.empty() ? "0" : order_.startNumber;
    // DigitValue takes A to F as digits, so the comparison with base_ is what refuses "1A" in a
    // decimal style.
    if (std::any_of(startDigits_.begin(), startDigits_.end(),
                    [&](char c) { return DigitValue(c) < 0 || DigitValue(c) >= base_; })) {
        throw RunRefused("ok, but its start number " + startDigits_ + " cannot be counted up");
    }
    const ByteString storedStart = StartNumberBytes(buffer, n);

    // "Decimal (ASCII)" writes the digits as typed, and the order read back
    // shows them where the image holds them; a foreign file may not: the
    // digit count is the one whose image is the file's own.
    const std::size_t significant = SignificantDigits(startDigits_);
    typedDigits_ = std::max<std::size_t>(significant, 1);
    // UnitEntries(1) already uses startDigits_, base_, fieldDigits_ and typedDigits_, so all four
    // must be set before this trial.
    const std::string problem = RebuildProblem(UnitEntries(1), stamp_, file, storedStart);
    if (problem.empty()) {
        return;
    }
    if (ascii) {
        // Tries longer zero padding until the image matches: for 99 in a 4-byte field, "99",
        // "099", then "0099". For zero it begins with no digits, an empty field. The length that
        // matches stays in typedDigits_ for the whole run.
        for (std::size_t digits = significant; digits <= static_cast<std::size_t>(n); ++digits) {
            typedDigits_ = digits;
            if (RebuildProblem(UnitEntries(1), stamp_, file, storedStart).empty()) {
                return;
            }
        }
    }
    // The reason reported is that of the first trial, not of the last padding tried.
    throw RunRefused("ok, but " + problem);
}

std::string_view ProductionRun::CountStyle() const {
    return order_.countStyle.empty() ? kStyleHexadecimal : order_.countStyle;
}

ByteString ProductionRun::SerialTextOf(std::string_view digits) const {
    ByteString text(digits);
    // For the digit 7 in a field of 4 digits, base 16 gives "0007", "Decimal (BCD)" gives "7", and
    // "Decimal (ASCII)" with 2 typed digits gives "07".
    if (base_ == 16) {
        if (text.size() < static_cast<std::size_t>(fieldDigits_)) {
            text.insert(0, static_cast<std::size_t>(fieldDigits_) - text.size(), '0');
        }
        return text;
    }
    if (order_.countStyle != kStyleDecimalAscii) {
        return text;
    }
    // Zero arrives as "0". Clearing it first lets a typed count of 0 give an empty text, and a
    // count of 3 give "000".
    if (SignificantDigits(text) == 0) {
        text.clear();
    }
    if (text.size() < typedDigits_) {
        text.insert(0, typedDigits_ - text.size(), '0');
    }
    return text;
}

ByteString ProductionRun::SerialText(std::uint64_t unit) const {
    // Unit 1 carries the start number itself. A unit of 0 would wrap to the largest addend, so
    // units must begin at 1.
    return SerialTextOf(AddToDigits(startDigits_, unit - 1, base_));
}

ByteString ProductionRun::ShownSerial(std::uint64_t unit) const {
    const ByteString text = SerialText(unit);
    return text.empty() ? "0" : text;
}

bool ProductionRun::Fits(std::uint64_t unit) const {
    // Leading zeros do not count: with 2 digits in base 16, FF fits and 100 does not.
    return SignificantDigits(AddToDigits(startDigits_, unit - 1, base_)) <=
           static_cast<std::size_t>(fieldDigits_);
}

std::optional<Overflow> ProductionRun::FirstOverflow(std::uint64_t first,
                                                     std::uint64_t count) const {
    // The sum may wrap on the way and still be right: first 1 with count UINT64_MAX gives
    // UINT64_MAX. A count of 0 is answered before last is used.
    const std::uint64_t last = first + count - 1;
    if (count == 0 || Fits(last)) {
        return std::nullopt;
    }
    // The numbers grow with the unit: the first that does not fit is found
    // by halving.
    std::uint64_t low = first;
    std::uint64_t high = last;
    // Units below low fit and high does not. From 95 in two decimal digits over units 1 to 10, the
    // middles 5, 8, 7 and 6 lead to unit 6, which would carry 100.
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (Fits(middle)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    Overflow overflow;
    overflow.unit = low;
    overflow.number = AddToDigits(startDigits_, low - 1, base_);
    // A field without digits can hold no nines or Fs, so its largest number is given as "0".
    overflow.largestNumber = fieldDigits_ <= 0 ? "0"
                                               : ByteString(static_cast<std::size_t>(fieldDigits_),
                                                            base_ == 10 ? '9' : 'F');
    return overflow;
}

WizardEntries ProductionRun::UnitEntries(std::uint64_t unit) const {
    WizardEntries entries = entries_;
    entries.serialStartNumber = SerialText(unit);
    return entries;
}

Unit ProductionRun::BuildUnit(std::uint64_t unit) const {
    const std::string digits = AddToDigits(startDigits_, unit - 1, base_);
    // The same test as Fits, made on digits already computed. Since it failed, FirstOverflow for
    // this one unit surely has a value to dereference.
    if (SignificantDigits(digits) > static_cast<std::size_t>(fieldDigits_)) {
        throw RunRefused(
            FirstOverflow(unit, 1)->Describe(std::string(CountStyle()), order_.serialByteCount));
    }
    Unit built;
    built.number = unit;
    built.serialText = SerialTextOf(digits);
    WizardEntries entries = entries_;
    entries.serialStartNumber = built.serialText;
    built.file = BuildProjectFile(entries, stamp_);
    const FileCheck check = CheckProjectFile(built.file);
    // The built file is checked again, so a unit with a damaged packet is refused here and not
    // handed to the caller.
    if (!check.Sound()) {
        throw RunRefused("unit " + std::to_string(unit) +
                         " does not build whole: " + check.problems.front());
    }
    for (const PacketCheck& packet : check.packets) {
        // Packets that begin outside pages 0 to 3 have no slot in the array and are passed over.
        if (packet.page >= 0 && packet.page < 4) {
            built.pageCrcs[static_cast<std::size_t>(packet.page)] = packet.storedCrc;
        }
    }
    return built;
}

} // namespace kelmark::units
