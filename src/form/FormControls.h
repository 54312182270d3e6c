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

// Each control is named for what it holds; the object name a view gives
// its widget (InfoOf(control).name, kept for tests, tools and screen
// readers) follows in the comment.
enum class Control : int {
    // The notebook: its selected item is the page shown, 0 to 5 (TabBook).
    Pages,
    // Page 1, "Address (1)", in the order of the tab chain.
    CompanyName,   // EditCompanyName
    Contact,       // EditContact
    StreetAddress, // EditStreetAddress
    MailStop,      // EditMailStop
    City,          // EditCity
    State,         // EditState
    Zip,           // EditZip
    Country,       // EditCountry
    PhoneAreaCode, // EditPAreaCode
    PhoneNumber,   // EditPNumber
    FaxAreaCode,   // EditFAreaCode
    FaxNumber,     // EditFNumber
    // Page 2, "Device (2)": the device chosen from the list (ComboBoxDeviceSelect).
    Device,
    // Page 3, "Global Specs (3)".
    FileSizeLargeDevice, // the file sizes of 1024-bit and larger devices (FileSize1024RadioGroup)
    FileSizeSmallDevice, // the file sizes of the 512-bit device (FileSize512RadioGroup)
    DefaultFileName,     // the name IDNR.0 chosen (RadioButtonIDNR)
    OwnFileName,         // a name of the person's own chosen (RadioButtonFileName)
    FileName,            // that name (EditFile2Name)
    FileExtension,       // its extension, a number (EditFile2Ext)
    WriteProtect,        // the file write-protected (CheckBoxWriteProtect)
    // Page 4, "Serialization (4)".
    SerialByteCount, // the serial field's byte count, stepped (EditNum)
    CountingStyle,   // hexadecimal, decimal BCD or decimal ASCII (ComboBoxCountStyle)
    HexSign,         // the "0x" shown before a hexadecimal start number (LabelHex)
    StartNumber,     // the serial start number (EditSerialStartNum)
    // Page 5, "Text (5)".
    TextSections,    // which text sections the file holds (RadioGroupTxtChoices)
    TextType,        // characters or hexadecimal digits (ComboBoxTextType)
    Text1Characters, // EditCText1
    Text2Characters, // EditCText2
    Text1Hex,        // MemoHText1
    Text2Hex,        // MemoHText2
    // The access-code dialog, shown or hidden (PasswordDlg), and the code
    // typed, a secret never put in a message or an announcement (Password).
    AccessCodeDialog,
    AccessCode,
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
    CountField,   // SerialByteCount: a read-only edit stepped up and down
    Label,        // shown or hidden
    Dialog,       // shown or hidden
    SecretEdit,   // Password: masked, never echoed
};

// The background an edit has where the program sets one: the window's
// (open for input) or its parent's (closed, grey). Standard: the kind's own.
enum class Colour { Standard, Window, Parent };

// The keys a field's characters come from, for a view's on-screen keyboard
// to offer: digits, a phone number's (digits, +, -, parentheses), hex
// digits, or any text.
enum class FieldKeys { Text, Digits, Phone, HexDigits };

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
// Every control in order (Pages first), for a view that binds them all.
const std::vector<Control>& AllControls();

// The caption of page index 0 to 5 ("Address (1)" ... "Save (6)").
std::string_view PageCaption(int page);
inline constexpr int kPageCount = 6;

} // namespace kelmark::form
