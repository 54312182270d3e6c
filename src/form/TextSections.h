#pragma once
// The text sections' rules (the text page): the choice and the type open the
// fields they name and close the others; a closed field keeps its text aside
// until it opens again; the open fields share the room the file size leaves
// for text. Private to the form.

#include "ControlStore.h"
#include "StoredOrder.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kelmark::form {

// The text choice selected in the text sections' group.
TextChoice ChosenSections(const ControlStore& controls);

class TextSections {
public:
    explicit TextSections(ControlStore& controls) : controls_(controls) {}

    // The choice or the type changed: opens the fields they name and closes
    // the others, puts the closed fields' texts aside and brings back those
    // of the fields opened again (one notice says what moved), and shares
    // the room anew.
    void ShowChosenSections();
    // A text changed: every open field may take what is left of the room.
    // A hex digit that used up the last room and left an odd count is
    // taken back.
    void ShareTextRoom();

    // Shows a stored order's text type and opens its fields.
    void LoadTextType(const StoredOrder& order);
    // Shows a stored order's texts.
    void LoadTexts(const StoredOrder& order);
    // A new order: each field has the room of a new window, nothing is
    // kept aside.
    void Reset();

private:
    using OpenFields = std::array<bool, 4>; // in the order of kTextFields
    // Which fields the choice and the type open; none when they name no
    // fields yet.
    std::optional<OpenFields> FieldsChosen() const;
    // The texts of the fields that close go aside (named in putAside).
    void PutClosedTextsAside(const OpenFields& open, std::vector<std::string>& putAside);
    // The texts kept for the fields that open again come back, cut to the
    // room left (named in back, or described in cut).
    void BringKeptTextsBack(const OpenFields& open, std::vector<std::string>& back,
                            std::vector<std::string>& cut);
    // A hex memo's last digit taken back, and said.
    void TakeBackLastDigit(Control memo, int& length);

    ControlStore& controls_;
    // The texts of the fields a text choice or type closed, kept for when
    // they open again.
    std::array<ByteString, 4> kept_;
    // The hex memos' lengths after the last change, to see which one grew.
    int lastHexLength1_ = 0;
    int lastHexLength2_ = 0;
};

} // namespace kelmark::form
