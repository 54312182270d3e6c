#pragma once
// The form's tables and small helpers, shared by the control store and the
// rule units: the page numbers, the address and text fields, the items of
// the lists the form fills, the text choice, and how notices join names.
// Private to the form.

#include "FormControls.h"
#include "WizardEntries.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace kelmark::form {

// The pages by index, where a rule names one.
inline constexpr int kAddressPage = 0;
inline constexpr int kDevicePage = 1;
inline constexpr int kFileSizePage = 2;
inline constexpr int kSerialPage = 3;
inline constexpr int kTextPage = 4;

// The room a text field and a hex memo have before the file size shares it.
inline constexpr int kTextStartLimit = 121;
inline constexpr int kMemoStartLimit = 100;

inline const std::vector<std::string_view> kCountStyles = {kStyleHexadecimal, kStyleDecimalBcd,
                                                           kStyleDecimalAscii};
inline const std::vector<std::string_view> kTextTypes = {kTextTypeCharacters, kTextTypeHexadecimal};

// The items of the text sections' radio group, in this order: the item's
// index is the choice's number in a project file.
enum class TextChoice : int {
    NotChosen = -1, // no item selected yet
    NoText = 0,     // "Omit additional text."
    Text1 = 1,      // the section before the serial field
    Text2 = 2,      // the section after it
    BothTexts = 3,
};
inline const std::vector<std::string_view> kTextChoices = {
    "Omit additional text.", "Define a text section preceding the serialization field (Text 1).",
    "Define a text section following the serialization field (Text 2).",
    "Define both text sections."};

// The address fields in the order of the tab chain, with their limits and
// where the entries keep them.
struct AddressField {
    Control control;
    int limit;
    ByteString WizardEntries::*entry;
};
inline const AddressField kAddressFields[] = {
    {Control::CompanyName, 40, &WizardEntries::companyName},
    {Control::Contact, 40, &WizardEntries::contact},
    {Control::StreetAddress, 40, &WizardEntries::streetAddress},
    {Control::MailStop, 10, &WizardEntries::mailStop},
    {Control::City, 30, &WizardEntries::city},
    {Control::State, 10, &WizardEntries::state},
    {Control::Zip, 10, &WizardEntries::zip},
    {Control::Country, 20, &WizardEntries::country},
    {Control::PhoneAreaCode, 10, &WizardEntries::phoneAreaCode},
    {Control::PhoneNumber, 10, &WizardEntries::phoneNumber},
    {Control::FaxAreaCode, 10, &WizardEntries::faxAreaCode},
    {Control::FaxNumber, 10, &WizardEntries::faxNumber},
};

// The four text fields of the text page: section 1 or 2, characters or hex
// digits.
struct TextField {
    Control control;
    int section;
    bool hex;
};
inline const TextField kTextFields[] = {
    {Control::Text1Characters, 1, false},
    {Control::Text2Characters, 2, false},
    {Control::Text1Hex, 1, true},
    {Control::Text2Hex, 2, true},
};
inline bool IsTextField(Control c) {
    return std::any_of(std::begin(kTextFields), std::end(kTextFields),
                       [c](const TextField& field) { return field.control == c; });
}

// The controls a person types into.
inline bool IsTextControl(Control c) {
    switch (InfoOf(c).kind) {
    case ControlKind::Edit:
    case ControlKind::Memo:
    case ControlKind::CountField:
    case ControlKind::SecretEdit:
        return true;
    default:
        return false;
    }
}

// Controls whose value is part of the order (a change marks it modified).
inline bool IsEntry(Control c) {
    return c != Control::Pages && c != Control::AccessCodeDialog && c != Control::AccessCode &&
           c != Control::HexSign;
}

// How a notice names a control ("Phone number").
inline std::string_view SpokenOf(Control c) {
    return InfoOf(c).spoken;
}

// Names joined as a sentence lists them: "a", "a and b", "a, b and c".
inline std::string JoinedNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += i + 1 == names.size() ? " and " : ", ";
        }
        text += names[i];
    }
    return text;
}
// A sentence's first letter in upper case.
inline std::string Capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

// An item's row in a list of items; -1 for an item the list has not.
inline int RowOf(const std::vector<std::string_view>& items, std::string_view item) {
    const auto found = std::find(items.begin(), items.end(), item);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

} // namespace kelmark::form
