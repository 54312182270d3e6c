#pragma once
// The serial field's rules (the serialization page): the byte count stepped
// within its bounds, and the start number fitted to the count and the
// counting style, its own characters kept aside until they fit again.
// Private to the form.

#include "ControlStore.h"
#include "StoredOrder.h"

namespace kelmark::form {

class SerialField {
public:
    explicit SerialField(ControlStore& controls) : controls_(controls) {}

    int ByteCount() const;
    // One step up (+1) or down (-1); a step past the bounds is said.
    void StepCount(int step);
    // The count or the style changed: the start number's limit, whether it
    // is open, the hex sign, and the start number fitted to them.
    void FitToCountAndStyle();
    // A start number set by anything but the fitting itself is the one
    // "as typed" that the field shows what fits of.
    void NoteStartNumber(Control field, const ByteString& bytes);
    // Shows the count and the style of a stored order.
    void Load(const StoredOrder& order);
    // A new order: the number as typed is forgotten.
    void Forget() { startAsTyped_.clear(); }

private:
    // Shows what the count and the style leave of the number as typed:
    // cut to the digits the count holds, set aside while the style cannot
    // take its characters; said when it changes.
    void FitStartNumber(std::string_view style, int digits);

    ControlStore& controls_;
    // The start number as last typed, opened or filled in.
    ByteString startAsTyped_;
    bool fittingStart_ = false;
};

} // namespace kelmark::form
