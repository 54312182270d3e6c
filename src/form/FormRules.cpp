/*
 * Fills the controls of a new form and then passes each kind of change on to the rule unit that
 * answers it. The control store reports changes through the Events overrides, while a picked list
 * row comes in by a direct call to ItemPicked. The rule units share the one store and are mostly
 * told only that something changed, not the new value.
 */
#include "FormRules.h"

namespace kelmark::form {

namespace {
// The captions of a file size group's items.
template <std::size_t N> std::vector<std::string_view> Captions(const FileSize (&sizes)[N]) {
    // The views refer to the captions in the table and hold no copy of them.
    std::vector<std::string_view> captions;
    for (const FileSize& size : sizes) {
        captions.emplace_back(size.caption);
    }
    return captions;
}
} // namespace

// The body runs after the store and the rule units are constructed, so the rules can already be
// called from here.
FormRules::FormRules() {
    controls.Act(Actor::Filling, [this] { Start(); });
    // Start() runs the count's rule as the window's creation does.
    controls.Act(Actor::Program, [this] { serial.FitToCountAndStyle(); });
    // Comes last, so that the filling above does not count as a change to the order.
    controls.MarkUnmodified();
}

void FormRules::Start() {
    std::vector<std::string_view> pages;
    for (int page = 0; page < kPageCount; ++page) {
        pages.push_back(PageCaption(page));
    }
    controls.SetItems(Control::Pages, pages);
    controls.Select(Control::Pages, kAddressPage);
    for (const AddressField& field : kAddressFields) {
        controls.SetLimit(field.control, field.limit);
    }
    devices.Install(DeviceList::Default);
    controls.SetItems(Control::FileSizeLargeDevice, Captions(kFileSizes1024));
    controls.SetItems(Control::FileSizeSmallDevice, Captions(kFileSizes512));
    // Both size groups have their items from the start, but only the larger devices' group is
    // visible at first.
    controls.SetShown(Control::FileSizeSmallDevice, false);
    controls.SetEnabled(Control::FileSizeSmallDevice, false);
    for (Control c : {Control::FileName, Control::FileExtension}) {
        controls.OpenField(c, false);
    }
    controls.SetLimit(Control::FileName, 4);
    controls.SetLimit(Control::FileExtension, 2);
    controls.SetReadOnly(Control::SerialByteCount, true);
    controls.SetLimit(Control::SerialByteCount, 2);
    controls.SetItems(Control::CountingStyle, kCountStyles);
    controls.SetShown(Control::HexSign, false);
    controls.SetCaption(Control::HexSign, "$");
    controls.SetLimit(Control::StartNumber, 48);
    controls.SetItems(Control::TextSections, kTextChoices);
    controls.SetItems(Control::TextType, kTextTypes);
    // These limits hold only until the room is shared. A memo's 100 hex digits make 50 bytes, a
    // character field's 121 characters make 121.
    for (const TextField& field : kTextFields) {
        controls.OpenField(field.control, false);
        controls.SetLimit(field.control, field.hex ? kMemoStartLimit : kTextStartLimit);
    }
    controls.SetShown(Control::AccessCodeDialog, false);
    // The count of a new order; the start number waits for a style.
    controls.SetText(Control::SerialByteCount, ByteString(kDefaultSerialByteCount));
}

// Fields are not sorted out here; the serial unit gets the field's identity along with the bytes.
void FormRules::TextComing(Control field, const ByteString& bytes) {
    serial.NoteStartNumber(field, bytes);
}

void FormRules::TextChanged(Control field) {
    if (field == Control::SerialByteCount) {
        serial.FitToCountAndStyle();
    } else if (IsTextField(field)) {
        texts.ShareTextRoom();
    }
}

// Loading a stored order comes this way too: its ClickItem on TextSections shows the sections as a
// click would.
void FormRules::ItemClicked(Control group) {
    if (group == Control::FileSizeLargeDevice || group == Control::FileSizeSmallDevice) {
        fileName.SizeChosen();
    } else if (group == Control::TextSections) {
        texts.ShowChosenSections();
    }
}

void FormRules::ButtonChecked(Control button) {
    fileName.NameButtonChecked(button);
}

// The rules are not given the row, so it must be selected in the store before this call. Selecting
// alone does not come through here: LoadContact sets the device without running DeviceChosen.
void FormRules::ItemPicked(Control list) {
    switch (list) {
    case Control::Device:
        fileName.DeviceChosen();
        break;
    case Control::CountingStyle:
        serial.FitToCountAndStyle();
        break;
    // Section and type together decide which fields apply: Text 1 with hexadecimal digits means
    // Text1Hex.
    case Control::TextType:
        texts.ShowChosenSections();
        break;
    default:
        break;
    }
}

} // namespace kelmark::form
