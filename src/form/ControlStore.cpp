/*
 * Holds each control's state and text bytes in arrays indexed by the control's number, and works
 * out what one act really changed. Act installs an outcome and an actor, then runs a body. Inside
 * it, a setter calls Touch while the old state is still in place, writes the new value and in some
 * cases raises an event, whose handler may call further setters. When the body ends, Act compares
 * every touched control with its snapshot and lists those that differ.
 */
#include "ControlStore.h"

#include "CommandErrors.h"
#include "FormText.h"

#include <algorithm>
#include <utility>

namespace kelmark::form {

// The view points into the stored item, so it lasts only until the items are replaced. A caller
// that needs the text across SetItems must copy it first.
std::string_view ControlStore::SelectedItem(Control c) const {
    const ControlState& s = State(c);
    return s.selected >= 0 ? std::string_view(s.items[static_cast<std::size_t>(s.selected)])
                           : std::string_view();
}

int ControlStore::FindItem(Control c, std::string_view text) const {
    const auto& items = State(c).items;
    const auto it = std::find(items.begin(), items.end(), text);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

WizardEntries ControlStore::Entries() const {
    WizardEntries entries;
    // Each table row pairs a control with a pointer to a member of WizardEntries, which .*
    // resolves on this object.
    for (const AddressField& field : kAddressFields) {
        entries.*field.entry = Bytes(field.control);
    }
    entries.deviceText = ByteString(SelectedItem(Control::Device));
    // Sizes are passed as row numbers, with -1 for no selection, while the device and the two
    // styles are passed as item text.
    entries.fileSize1024Index = State(Control::FileSizeLargeDevice).selected;
    entries.fileSize512Index = State(Control::FileSizeSmallDevice).selected;
    entries.defaultNameChecked = State(Control::DefaultFileName).checked;
    entries.specifiedNameChecked = State(Control::OwnFileName).checked;
    entries.fileName = Bytes(Control::FileName);
    entries.fileExtension = Bytes(Control::FileExtension);
    entries.writeProtect = State(Control::WriteProtect).checked;
    entries.serialByteCount = Bytes(Control::SerialByteCount);
    entries.countStyle = ByteString(SelectedItem(Control::CountingStyle));
    entries.serialStartNumber = Bytes(Control::StartNumber);
    entries.textType = ByteString(SelectedItem(Control::TextType));
    entries.charText1 = Bytes(Control::Text1Characters);
    entries.charText2 = Bytes(Control::Text2Characters);
    entries.hexText1 = Bytes(Control::Text1Hex);
    entries.hexText2 = Bytes(Control::Text2Hex);
    return entries;
}

Outcome ControlStore::Act(Actor who, const std::function<void()>& body) {
    Outcome outcome;
    Outcome* const outerOutcome = outcome_;
    const Actor outerActor = actor_;
    outcome_ = &outcome;
    actor_ = who;
    ClearTouched();
    try {
        body();
    } catch (const CommandError& error) {
        outcome.messages.push_back({MessageKind::Error, FromFileBytes(error.what())});
    }
    for (Control control : touched_) {
        // A box that was checked, cleared and checked again is in the touched list once, yet
        // equals its snapshot and is not reported.
        if (before_[static_cast<std::size_t>(control)] != State(control)) {
            outcome.changed.push_back(control);
        }
    }
    ClearTouched();
    outcome_ = outerOutcome;
    actor_ = outerActor;
    return outcome;
}

void ControlStore::Say(std::string text) {
    // Telling also covers the case of no act in progress, when outcome_ is null.
    if (Telling()) {
        outcome_->announcements.push_back(std::move(text));
    }
}

// Must run before the write it announces, or the snapshot would already hold the new value. Only
// the first call in an act stores one: a limit going from 5 to 8 to 3 keeps 5 as its earlier
// state.
void ControlStore::Touch(Control c, bool valueChanged) {
    const auto index = static_cast<std::size_t>(c);
    if (!touchedNow_[index]) {
        touchedNow_[index] = true;
        touched_.push_back(c);
        before_[index] = State(c); // into kept room: no allocation once warm
    }
    if (valueChanged && actor_ == Actor::Person && IsEntry(c)) {
        modified_ = true;
    }
}

void ControlStore::ClearTouched() {
    // Resets just the flags of the listed controls, which relies on touched_ and touchedNow_ being
    // changed together. Old snapshots may remain, since Touch overwrites one before it is read
    // again.
    for (Control c : touched_) {
        touchedNow_[static_cast<std::size_t>(c)] = false;
    }
    touched_.clear();
}

void ControlStore::SetText(Control c, const ByteString& bytes, bool raise) {
    // Raised ahead of the equality test, so the handler hears of a text even when nothing will
    // change.
    events_.TextComing(c, bytes);
    auto& stored = bytes_[static_cast<std::size_t>(c)];
    if (stored == bytes) {
        return;
    }
    stored = bytes;
    Touch(c, true);
    Mutable(c).text = FromFileBytes(bytes);
    if (raise) {
        // Bytes and text are both updated by now, so a handler reads the new value in either form.
        events_.TextChanged(c);
    }
}

void ControlStore::SetTypedText(Control c, std::string_view utf8, const ByteString& bytes) {
    events_.TextComing(c, bytes);
    auto& stored = bytes_[static_cast<std::size_t>(c)];
    // Both forms are compared, because equal bytes alone do not show that the UTF-8 text is equal
    // too. The person's own UTF-8 is stored rather than converted back from the bytes.
    if (stored == bytes && State(c).text == utf8) {
        return;
    }
    stored = bytes;
    Touch(c, true);
    Mutable(c).text = std::string(utf8);
    events_.TextChanged(c);
}

void ControlStore::SetCaption(Control c, std::string_view utf8) {
    if (State(c).text != utf8) {
        // Passing false marks a change of appearance, which never sets modified_.
        Touch(c, false);
        Mutable(c).text = std::string(utf8);
    }
}

void ControlStore::SetEnabled(Control c, bool enabled) {
    if (State(c).enabled != enabled) {
        Touch(c, false);
        Mutable(c).enabled = enabled;
    }
}

void ControlStore::OpenField(Control c, bool open) {
    SetEnabled(c, open);
    const Colour colour = open ? Colour::Window : Colour::Parent;
    // Checked apart from the enabled flag, since a control may already be enabled and still have
    // the other colour.
    if (State(c).colour != colour) {
        Touch(c, false);
        Mutable(c).colour = colour;
    }
}

void ControlStore::SetShown(Control c, bool shown) {
    if (State(c).shown != shown) {
        Touch(c, false);
        Mutable(c).shown = shown;
    }
}

void ControlStore::SetReadOnly(Control c, bool readOnly) {
    if (State(c).readOnly != readOnly) {
        Touch(c, false);
        Mutable(c).readOnly = readOnly;
    }
}

void ControlStore::SetLimit(Control c, int limit) {
    if (State(c).limit != limit) {
        Touch(c, false);
        Mutable(c).limit = limit;
    }
}

void ControlStore::LimitField(Control c, int limit) {
    SetLimit(c, limit);
    SetReadOnly(c, limit == 0);
}

void ControlStore::Select(Control c, int index) {
    // Normalised before the comparison: with three items, index 3 becomes -1, and if nothing was
    // selected the control is not even touched.
    if (index < -1 || index >= static_cast<int>(State(c).items.size())) {
        index = -1;
    }
    if (State(c).selected != index) {
        Touch(c, true);
        Mutable(c).selected = index;
    }
}

void ControlStore::SetItems(Control c, const std::vector<std::string_view>& items) {
    // Touches without comparing, so under Actor::Person new items for an entry mark the order
    // modified even if they equal the old ones.
    Touch(c, true);
    Mutable(c).items.assign(items.begin(), items.end());
    Mutable(c).selected = -1;
}

void ControlStore::ClickItem(Control c, int index) {
    if (State(c).selected == index) {
        return;
    }
    Select(c, index);
    // Read again because Select may have turned an index outside the items into -1, which must
    // raise no click.
    if (State(c).selected >= 0) {
        events_.ItemClicked(c);
    }
}

void ControlStore::SetChecked(Control c, bool checked) {
    if (State(c).checked == checked) {
        return;
    }
    Touch(c, true);
    Mutable(c).checked = checked;
    // Raising the event only for checking lets a handler clear the opposite button without setting
    // off another event.
    if (checked) {
        events_.ButtonChecked(c);
    }
}

} // namespace kelmark::form
