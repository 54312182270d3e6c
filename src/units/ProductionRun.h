#pragma once
// A production run: the device image of every unit of an order, each with
// its own serial number counted up from the order's start number. Every
// image is built by the core's file builder from the entries the order file
// holds, with the unit's number as the start number; no byte is patched.

#include "Inspection.h"
#include "StoredOrder.h"
#include "WizardEntries.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelmark::units {

// Why an order file gives no run: its verdict and the reason, in words.
class RunRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The digits of a number in base 10 or 16 (upper case), most significant
// first, plus addend: "0099" + 1 in base 10 is "100". The result has no
// leading zeros; zero is "0".
std::string AddToDigits(std::string_view digits, std::uint64_t addend, int base);

// The digits of a number without its leading zeros; 0 for zero.
std::size_t SignificantDigits(std::string_view digits);

// One unit of the run.
struct Unit {
    std::uint64_t number = 0;       // 1 for the unit with the start number
    ByteString serialText;          // the start number field's text for this unit
    ByteString file;                // the whole project file of this unit
    std::string_view Image() const; // its device image, the first 128 bytes
    // The stored CRC of the packet that begins on each image page; none
    // where no packet begins.
    std::array<std::optional<std::uint16_t>, 4> pageCrcs;
};

// A unit whose number needs more digits than the serial field holds.
struct Overflow {
    std::uint64_t unit = 0;   // the first such unit of the run
    ByteString number;        // the number it would carry
    ByteString largestNumber; // the largest number the field holds
    std::string Describe(const std::string& style, int byteCount) const;
};

class ProductionRun {
public:
    // The order of a file that kelmark-inspect finds ok and whose device
    // image is the one its entries build; otherwise RunRefused, its text
    // "VERDICT (REASON)".
    explicit ProductionRun(const inspect::Input& input);

    const StoredOrder& Order() const { return order_; }
    // The order's check code as kelmark-inspect and the wizard give it.
    const std::string& CheckCode() const { return checkCode_; }
    // The counting style's name, "Hexadecimal" where the order names none.
    std::string_view CountStyle() const;
    // Digits the serial field holds: n for "Decimal (ASCII)", 2n otherwise.
    int FieldDigits() const { return fieldDigits_; }
    // The start number field's text for a unit: the unit's number in the
    // style's digits. "Hexadecimal" gives 2n digits, "Decimal (BCD)" no
    // leading zeros, "Decimal (ASCII)" the digit count the order was typed
    // with (0099, 0100, ...).
    ByteString SerialText(std::uint64_t unit) const;
    // The serial number of a unit as a person reads it: SerialText, "0"
    // where that is empty.
    ByteString ShownSerial(std::uint64_t unit) const;
    bool Fits(std::uint64_t unit) const;
    // The first unit of first .. first + count - 1 that does not fit, if any.
    std::optional<Overflow> FirstOverflow(std::uint64_t first, std::uint64_t count) const;

    // The entries of a unit: the order's, with the unit's start number.
    WizardEntries UnitEntries(std::uint64_t unit) const;
    // The unit built by the core's file builder. The caller checks Fits
    // first; a unit that does not fit raises RunRefused.
    Unit BuildUnit(std::uint64_t unit) const;

private:
    ByteString SerialTextOf(std::string_view digits) const;

    StoredOrder order_;
    std::string checkCode_;
    WizardEntries entries_;
    StampTime stamp_;
    int base_ = 16;
    int fieldDigits_ = 0;
    std::size_t typedDigits_ = 0; // "Decimal (ASCII)": the start number's digit count
    std::string startDigits_;     // the start number's value in base_
};

} // namespace kelmark::units
