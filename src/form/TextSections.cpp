/*
 * Opens the text fields that the section choice and the text type name, and moves texts between
 * the controls and kept_ as fields close and open. A change runs through ShowChosenSections:
 * closed fields are emptied, kept texts return into the room left, then ShareTextRoom sets the
 * limits. ShareTextRoom tells which hex memo grew from the lengths of its last run, which
 * LoadTexts and Reset also set. For a stored order LoadTextType comes before LoadTexts, which
 * reads the selected type to know which pair of fields to fill.
 */
#include "TextSections.h"

#include "DataText.h"
#include "FormText.h"

#include <algorithm>
#include <utility>

namespace kelmark::form {

// The selected row is taken as the enum's value, so the rows of the group and the numbers of
// TextChoice must stay in step.
TextChoice ChosenSections(const ControlStore& controls) {
    return static_cast<TextChoice>(controls.State(Control::TextSections).selected);
}

std::optional<TextSections::OpenFields> TextSections::FieldsChosen() const {
    const TextChoice choice = ChosenSections(controls_);
    const std::string_view type = controls_.SelectedItem(Control::TextType);
    const bool characters = type == kTextTypeCharacters;
    const bool hexadecimal = type == kTextTypeHexadecimal;
    // NoText needs no type and goes on to an answer with every field closed. Any other choice
    // waits for a type, and the empty answer means "change nothing", not "close all".
    if (choice == TextChoice::NotChosen ||
        (choice != TextChoice::NoText && !characters && !hexadecimal)) {
        return std::nullopt;
    }
    const int number = static_cast<int>(choice);
    OpenFields open{};
    for (std::size_t i = 0; i < open.size(); ++i) {
        const TextField& field = kTextFields[i];
        const bool sectionChosen = field.section == 1 ? HasText1(number) : HasText2(number);
        // A field opens only when its type and its section are both chosen: hexadecimal with the
        // first section alone opens just the hex field of section 1.
        open[i] =
            choice != TextChoice::NoText && (field.hex ? hexadecimal : characters) && sectionChosen;
    }
    return open;
}

void TextSections::ShowChosenSections() {
    const std::optional<OpenFields> open = FieldsChosen();
    // With the choice half made, the fields, their texts and their limits stay as they were.
    if (!open) {
        return;
    }
    for (const TextField& field : kTextFields) {
        controls_.OpenField(field.control, false);
    }
    for (std::size_t i = 0; i < open->size(); ++i) {
        if ((*open)[i]) {
            controls_.OpenField(kTextFields[i].control, true);
        }
    }
    // First every closed field gives its text up, so that the room a field
    // gets back is counted without them.
    std::vector<std::string> putAside, back, cut;
    PutClosedTextsAside(*open, putAside);
    BringKeptTextsBack(*open, back, cut);
    // One notice for the change.
    std::string notice;
    if (!putAside.empty()) {
        notice += JoinedNames(putAside);
        notice += " put aside until ";
        notice += putAside.size() > 1 ? "they are" : "it is";
        notice += " chosen again.";
    }
    if (!back.empty()) {
        notice += notice.empty() ? "" : " ";
        notice += JoinedNames(back);
        notice += " back.";
    }
    for (const std::string& part : cut) {
        notice += notice.empty() ? "" : " ";
        notice += part;
    }
    if (!notice.empty()) {
        controls_.Say(std::move(notice));
    }
    ShareTextRoom();
}

void TextSections::PutClosedTextsAside(const OpenFields& open, std::vector<std::string>& putAside) {
    for (std::size_t i = 0; i < open.size(); ++i) {
        const TextField& field = kTextFields[i];
        // An empty closed field is passed over, so a text put aside by an earlier change is not
        // overwritten with nothing when the rule runs again while the field is still closed.
        if (open[i] || controls_.Bytes(field.control).empty()) {
            continue;
        }
        // When the store is not telling, the text is cleared below without being kept or named.
        if (controls_.Telling()) {
            kept_[i] = controls_.Bytes(field.control);
            putAside.emplace_back(SpokenOf(field.control));
        }
        // Clearing an edit runs its change rule; emptying a memo does not.
        controls_.SetText(field.control, {}, !field.hex);
    }
}

void TextSections::BringKeptTextsBack(const OpenFields& open, std::vector<std::string>& back,
                                      std::vector<std::string>& cut) {
    for (std::size_t i = 0; i < open.size(); ++i) {
        const TextField& field = kTextFields[i];
        // A field that already holds text keeps it, and its kept text stays aside.
        if (!open[i] || !controls_.Bytes(field.control).empty() || kept_[i].empty()) {
            continue;
        }
        ByteString text;
        // The swap empties the slot, so a text comes back once. An end cut off below is not kept
        // again; the notice quotes it.
        text.swap(kept_[i]);
        // No more than the room left now (another page may have taken some).
        const WizardEntries now = controls_.Entries();
        // The entries are read anew for each field, so the second field to open gets only the room
        // the first one left.
        int room = std::max(0, field.hex ? FreeHexRoom(now) : FreeTextRoom(now));
        // With room for 5 digits and 8 kept, room drops to 4 and two whole bytes return. A kept
        // text with an odd count is cut at the room as it stands.
        if (field.hex && text.size() % 2 == 0) {
            room -= room % 2; // whole bytes stay whole
        }
        const std::string name(SpokenOf(field.control));
        if (static_cast<int>(text.size()) > room) {
            const std::size_t keep = static_cast<std::size_t>(room);
            std::string notice = name + (keep == 0 ? " stays empty" : " back without its end");
            notice += ": the file size has no room for \"";
            notice += FromFileBytes(text.substr(keep));
            notice += "\".";
            cut.push_back(std::move(notice));
            text.resize(keep);
        } else {
            back.push_back(name);
        }
        controls_.SetText(field.control, text);
    }
}

void TextSections::ShareTextRoom() {
    // The remembered lengths are left alone too, so the next run compares with the last one that
    // was not held.
    if (controls_.HandlersHeld()) {
        return;
    }
    const WizardEntries entries = controls_.Entries();
    int hexLength1 = static_cast<int>(entries.hexText1.size());
    int hexLength2 = static_cast<int>(entries.hexText2.size());
    const std::string_view type = controls_.SelectedItem(Control::TextType);
    if (type == kTextTypeCharacters) {
        // Each field may take all of the free room, not half of it: with lengths 10 and 5 and 20
        // free, the limits become 30 and 25. The next change works them out again.
        const int room = FreeTextRoom(entries);
        controls_.LimitField(Control::Text1Characters,
                             controls_.Length(Control::Text1Characters) + room);
        controls_.LimitField(Control::Text2Characters,
                             controls_.Length(Control::Text2Characters) + room);
    }
    if (type == kTextTypeHexadecimal) {
        const int freeRoom = FreeHexRoom(entries);
        controls_.LimitField(Control::Text1Hex, hexLength1 + freeRoom + 2);
        controls_.LimitField(Control::Text2Hex, hexLength2 + freeRoom);
        // A digit that used up the last room and left an odd count is
        // taken back again, from whichever memo it was typed into.
        if (freeRoom == 0 && ChosenSections(controls_) == TextChoice::BothTexts &&
            hexLength1 % 2 != 0) {
            if (hexLength1 > lastHexLength1_) {
                TakeBackLastDigit(Control::Text1Hex, hexLength1);
            }
            if (hexLength2 > lastHexLength2_) {
                TakeBackLastDigit(Control::Text2Hex, hexLength2);
            }
        }
    }
    // TakeBackLastDigit lowers these lengths through its reference, so what is remembered is the
    // length after the digit went.
    lastHexLength1_ = hexLength1;
    lastHexLength2_ = hexLength2;
}

void TextSections::TakeBackLastDigit(Control memo, int& length) {
    // The memo's text as if an odd count had a leading zero.
    const ByteString padded = (length % 2 != 0 ? "0" : "") + controls_.Bytes(memo);
    std::string notice = "The last digit of ";
    notice += SpokenOf(memo);
    notice += " was taken back: with no room left, the digits must make whole bytes.";
    controls_.Say(std::move(notice));
    --length;
    const ControlStore::Filling filling(controls_);
    controls_.SetText(memo, {}, false);
    // For the three digits ABC, padded is 0ABC, and the two characters from index 1 are AB.
    controls_.SetText(memo, padded.substr(1, padded.size() - 2));
}

void TextSections::LoadTextType(const StoredOrder& order) {
    if (order.textChoice <= 0) {
        // No text shows the type; the raw image's page code still names the
        // one chosen, and no field opens for it.
        if (const std::string_view type = NoTextType(order.pageCodes, order.directoryLayout);
            !type.empty() && controls_.SelectedItem(Control::TextType).empty()) {
            controls_.SetEnabled(Control::TextType, true);
            controls_.Select(Control::TextType, RowOf(kTextTypes, type));
        }
        return;
    }
    // Selects the text type and opens its fields for the sections that exist.
    auto openType = [&](std::string_view type, Control field1, Control field2) {
        controls_.Select(Control::TextType, RowOf(kTextTypes, type));
        if (HasText1(order.textChoice)) {
            controls_.OpenField(field1, true);
        }
        if (HasText2(order.textChoice)) {
            controls_.OpenField(field2, true);
        }
    };
    const PageTextTypes types = TextTypesOfPages(order.pageCodes, order.directoryLayout);
    if (types.characters) {
        openType(kTextTypeCharacters, Control::Text1Characters, Control::Text2Characters);
    }
    // The two tests are independent: pages that name both types open both pairs of fields, and
    // hexadecimal is selected last.
    if (types.hexadecimal) {
        openType(kTextTypeHexadecimal, Control::Text1Hex, Control::Text2Hex);
    }
}

void TextSections::LoadTexts(const StoredOrder& order) {
    if (controls_.SelectedItem(Control::TextType) == kTextTypeCharacters) {
        controls_.SetText(Control::Text1Characters, order.shownText1);
        controls_.SetText(Control::Text2Characters, order.shownText2);
        return;
    }
    auto place = [this](Control memo, const ByteString& hex, int& lastLength) {
        if (hex.empty()) {
            return;
        }
        // The limit is raised before the text is set, so a stored text longer than the memo's
        // present limit has its room.
        if (static_cast<int>(hex.size()) > controls_.State(memo).limit) {
            controls_.SetLimit(memo, static_cast<int>(hex.size()));
        }
        controls_.SetText(memo, hex);
        // Remembered here so that the next ShareTextRoom does not see the loaded digits as growth.
        lastLength = static_cast<int>(hex.size());
    };
    place(Control::Text1Hex, order.shownText1, lastHexLength1_);
    place(Control::Text2Hex, order.shownText2, lastHexLength2_);
    // A full file: no field takes more than it holds.
    if (FreeTextRoom(controls_.Entries()) <= 0) {
        controls_.SetLimit(Control::Text1Characters, static_cast<int>(order.texts.text1.size()));
        controls_.SetLimit(Control::Text2Characters, static_cast<int>(order.texts.text2.size()));
        controls_.SetLimit(Control::Text1Hex, static_cast<int>(order.shownText1.size()));
        controls_.SetLimit(Control::Text2Hex, static_cast<int>(order.shownText2.size()));
    }
}

void TextSections::Reset() {
    for (const TextField& field : kTextFields) {
        controls_.SetText(field.control, {}, !field.hex);
        controls_.OpenField(field.control, false);
        // The room of a new window: what a full file allowed before does
        // not hold for the next order.
        controls_.LimitField(field.control, field.hex ? kMemoStartLimit : kTextStartLimit);
    }
    // A length left from the former order would hide growth in the next one: after 40 digits, a
    // memo going from 2 to 3 would not count as grown.
    lastHexLength1_ = 0;
    lastHexLength2_ = 0;
    // Without this, the first field opened in the new order would bring back a text of the former
    // one.
    kept_ = {};
}

} // namespace kelmark::form
