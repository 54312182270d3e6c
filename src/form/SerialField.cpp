/*
 * Steps the byte count and cuts the start number to the digits that the count and the counting
 * style leave. The start number lives twice: as shown in its control, and whole in startAsTyped_,
 * from which FitStartNumber cuts afresh each time, so a smaller count loses nothing. While
 * FitStartNumber writes, fittingStart_ is raised so that NoteStartNumber does not take the cut
 * text for a typed one. After a change of count or style, FitToCountAndStyle brings limit, hex
 * sign and text into line.
 */
#include "SerialField.h"

#include "DataText.h"
#include "FormText.h"
#include "StoredOrder.h"

#include <algorithm>
#include <cstdint>

namespace kelmark::form {

int SerialField::ByteCount() const {
    return ParseInteger(controls_.Bytes(Control::SerialByteCount));
}

void SerialField::StepCount(int step) {
    const int count = ByteCount();
    // A count already past the bound in the step's direction is neither stepped nor announced. Any
    // step that is not above zero goes down by one.
    if (step > 0 ? count < kMostSerialBytes : count > kFewestSerialBytes) {
        controls_.SetText(Control::SerialByteCount, std::to_string(count + (step > 0 ? 1 : -1)));
    } else if (count == (step > 0 ? kMostSerialBytes : kFewestSerialBytes)) {
        // A step the count cannot take is said, not only ignored.
        controls_.Say(
            step > 0 ? "The serial field has its most bytes: " + std::to_string(count) + "."
                     : "The serial field has its fewest bytes: " + std::to_string(count) + ".");
    }
}

void SerialField::FitToCountAndStyle() {
    if (controls_.HandlersHeld()) {
        return;
    }
    controls_.SetShown(Control::HexSign, false);
    if (controls_.Bytes(Control::SerialByteCount).empty()) {
        // Runs this rule once more, nested.
        controls_.SetText(Control::SerialByteCount, "0");
    }
    const auto n = static_cast<std::int16_t>(ByteCount());
    const std::string_view style = controls_.SelectedItem(Control::CountingStyle);
    const int digits = StartNumberDigits(style, n);
    controls_.SetLimit(Control::StartNumber, digits);
    controls_.SetEnabled(Control::StartNumber,
                         controls_.State(Control::CountingStyle).selected >= 0);
    if (style == kStyleHexadecimal) {
        controls_.SetShown(Control::HexSign, true);
    }
    if (style == kStyleHexadecimal || IsDecimalStyle(style)) {
        FitStartNumber(style, digits);
    }
}

void SerialField::NoteStartNumber(Control field, const ByteString& bytes) {
    if (field == Control::StartNumber && !fittingStart_) {
        startAsTyped_ = bytes;
    }
}

// The field shows the start number last typed, cut to the digits the count
// leaves; a decimal style sets aside a number with letters. What is cut or
// set aside comes back when the count or the style allows it again.
void SerialField::FitStartNumber(std::string_view style, int digits) {
    const ByteString& typed = startAsTyped_;
    // A negative digit count is raised to zero first, since as a size_t it would become huge and
    // keep the whole text. With 1234 typed and two digits left, this gives 12.
    ByteString fitted = typed.substr(0, static_cast<std::size_t>(std::max(0, digits)));
    const bool letters =
        !std::all_of(typed.begin(), typed.end(), [](char b) { return b >= '0' && b <= '9'; });
    // The letters are looked for in the whole typed number, not in the cut: 12AB with two digits
    // left is set aside, though 12 alone would pass.
    if (IsDecimalStyle(style) && letters) {
        fitted.clear();
    }
    if (fitted == controls_.Bytes(Control::StartNumber)) {
        return;
    }
    // typed refers to startAsTyped_ itself, so a note taken during this write would also change
    // the text the notices below are built from.
    fittingStart_ = true;
    controls_.SetText(Control::StartNumber, fitted);
    fittingStart_ = false;

    const std::string name(SpokenOf(Control::StartNumber));
    const std::string whole = FromFileBytes(typed);
    std::string notice;
    if (fitted.empty() && IsDecimalStyle(style) && letters) {
        notice = name + " " + whole + " put aside: " + std::string(style) +
                 " takes digits only. It comes back with " + std::string(kStyleHexadecimal) + ".";
    } else if (fitted.size() < typed.size()) {
        notice =
            name + " cut to " + (fitted.empty() ? std::string("nothing") : FromFileBytes(fitted)) +
            ": " + std::to_string(std::max(0, digits)) + " digits fit. " +
            FromFileBytes(typed.substr(fitted.size())) + " comes back if the count grows again.";
    } else {
        notice = name + " " + whole + " back.";
    }
    controls_.Say(std::move(notice));
}

void SerialField::Load(const StoredOrder& order) {
    controls_.SetShown(Control::HexSign, false);
    const int count = order.serialByteCount;
    controls_.SetText(Control::SerialByteCount, std::to_string(count));
    const std::string_view style = order.countStyle;
    // An order without a style leaves the selected style and the start number's limit as they are.
    if (!style.empty()) {
        controls_.Select(Control::CountingStyle, RowOf(kCountStyles, style));
        controls_.SetShown(Control::HexSign, style == kStyleHexadecimal);
        controls_.SetLimit(Control::StartNumber, StartNumberDigits(style, count));
    }
}

} // namespace kelmark::form
