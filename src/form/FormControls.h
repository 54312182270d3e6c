#pragma once
// The controls of the order form: every control of the six pages and of the
// access-code dialog that holds something a person sees change, under its
// own name, with what a view shows of it.
//
// Texts at this boundary are UTF-8: a control's text, its items and every
// message. Only the entries the file builders take (WizardEntries) and the
// bytes of an opened file are Windows-1252 byte strings. Lengths and limits
// count characters (one character is one byte of the file), never UTF-8
// bytes. Plain values only, so a thin binding (embind, Qt) can expose them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmark::form {

enum class Control : int {
    // The window: the notebook's selected item is the page shown (0 to 5).
    TabBook,
    // Page 1, "Address (1)", in the order of the tab chain.
    EditCompanyName,
    EditContact,
    EditStreetAddress,
    EditMailStop,
    EditCity,
    EditState,
    EditZip,
    EditCountry,
    EditPAreaCode,
    EditPNumber,
    EditFAreaCode,
    EditFNumber,
    // Page 2, "Device (2)".
    ComboBoxDeviceSelect,
    // Page 3, "Global Specs (3)".
    FileSize1024RadioGroup,
    FileSize512RadioGroup,
    RadioButtonIDNR,
    RadioButtonFileName,
    EditFile2Name,
    EditFile2Ext,
    CheckBoxWriteProtect,
    // Page 4, "Serialization (4)". EditNum's text is the serial byte count.
    EditNum,
    ComboBoxCountStyle,
    LabelHex,
    EditSerialStartNum,
    // Page 5, "Text (5)".
    RadioGroupTxtChoices,
    ComboBoxTextType,
    EditCText1,
    EditCText2,
    MemoHText1,
    MemoHText2,
    // The access-code dialog: shown or hidden, and its secret field (whose
    // text is never put in a message or an announcement).
    PasswordDlg,
    Password,
    // Not a control: "none" where an act names no control (no focus).
    None
};
inline constexpr int kControlCount = static_cast<int>(Control::None);

enum class ControlKind {
    Notebook,     // items: the tab captions; selected: the page shown
    Edit,         // one-line edit: text, limit, read-only
    Memo,         // multi-line edit of hex digits without line breaks
    DropDownList, // items, selected (-1 none); picked, never typed into
    RadioGroup,   // items, selected (-1 none)
    RadioButton,  // checked
    CheckBox,     // checked
    CountField,   // EditNum: a read-only edit stepped up and down
    Label,        // shown or hidden
    Dialog,       // shown or hidden
    SecretEdit,   // Password: masked, never echoed
};

// The background an edit has where the program sets one: the window's
// (open for input) or its parent's (closed, grey). Standard: the kind's own.
enum class Colour { Standard, Window, Parent };

struct ControlInfo {
    Control control;
    std::string_view name; // the object name a view gives the widget
    ControlKind kind;
    int page;                // 0 to 5; -1 for the dialog's controls
    bool required;           // a page that holds it cannot be left while it is empty
    std::string_view spoken; // how a notice names it ("Phone number")
};

// A character limit no field reaches: the field takes any length.
inline constexpr int kNoLimit = 32767;

struct ControlState {
    std::string text; // UTF-8
    bool checked = false;
    int selected = -1; // item index, -1 for none
    std::vector<std::string> items;
    bool enabled = true;
    bool shown = true;
    // Further characters are refused once the text has this many; a limit
    // of 0 or below takes none. Setting a limit never shortens a text.
    int limit = kNoLimit;
    bool readOnly = false;
    Colour colour = Colour::Standard;

    bool operator==(const ControlState&) const = default;
};

const ControlInfo& InfoOf(Control control);
std::string_view NameOf(Control control);
// The control of an object name; std::nullopt for a name the form has not.
std::optional<Control> ControlNamed(std::string_view name);
// Every control in order (TabBook first), for a view that binds them all.
const std::vector<Control>& AllControls();

// The caption of page index 0 to 5 ("Address (1)" ... "Save (6)").
std::string_view PageCaption(int page);
inline constexpr int kPageCount = 6;

} // namespace kelmark::form
