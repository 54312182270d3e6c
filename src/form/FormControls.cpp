/*
 * Keeps the form's fixed facts about its controls in one constant table and answers lookups from
 * it. A control's enum value is its row number, so finding its row needs no search, while the way
 * back from an object name goes through the rows one by one. That indexing holds only while the
 * rows stand in the enum's order, which is checked at compile time. The names handed out are views
 * of string literals, so they stay valid for the whole run.
 */
#include "FormControls.h"

#include <array>

namespace kelmark::form {

namespace {
using K = ControlKind;

// A new control needs its row at the same place here as in the enum. The array takes its size from
// kControlCount, so a surplus row does not compile.
constexpr std::array<ControlInfo, kControlCount> kControls = {{
    {Control::Pages, "TabBook", K::Notebook, -1, false, "Pages"},
    {Control::CompanyName, "EditCompanyName", K::Edit, 0, true, "Company name"},
    {Control::Contact, "EditContact", K::Edit, 0, true, "Contact"},
    {Control::StreetAddress, "EditStreetAddress", K::Edit, 0, true, "Street address"},
    {Control::MailStop, "EditMailStop", K::Edit, 0, false, "Mail stop"},
    {Control::City, "EditCity", K::Edit, 0, true, "City"},
    {Control::State, "EditState", K::Edit, 0, false, "State"},
    {Control::Zip, "EditZip", K::Edit, 0, true, "ZIP"},
    {Control::Country, "EditCountry", K::Edit, 0, true, "Country"},
    {Control::PhoneAreaCode, "EditPAreaCode", K::Edit, 0, true, "Phone area code"},
    {Control::PhoneNumber, "EditPNumber", K::Edit, 0, true, "Phone number"},
    {Control::FaxAreaCode, "EditFAreaCode", K::Edit, 0, false, "Fax area code"},
    {Control::FaxNumber, "EditFNumber", K::Edit, 0, false, "Fax number"},
    {Control::Device, "ComboBoxDeviceSelect", K::DropDownList, 1, true, "Device"},
    {Control::FileSizeLargeDevice, "FileSize1024RadioGroup", K::RadioGroup, 2, true, "File size"},
    {Control::FileSizeSmallDevice, "FileSize512RadioGroup", K::RadioGroup, 2, true,
     "File size (512-bit device)"},
    {Control::DefaultFileName, "RadioButtonIDNR", K::RadioButton, 2, false,
     "Default Name of IDNR.0"},
    {Control::OwnFileName, "RadioButtonFileName", K::RadioButton, 2, false, "Specify desired name"},
    {Control::FileName, "EditFile2Name", K::Edit, 2, false, "File name"},
    {Control::FileExtension, "EditFile2Ext", K::Edit, 2, false, "File extension"},
    {Control::WriteProtect, "CheckBoxWriteProtect", K::CheckBox, 2, false, "Write protection"},
    {Control::SerialByteCount, "EditNum", K::CountField, 3, false,
     "Number of bytes for serialization"},
    {Control::CountingStyle, "ComboBoxCountStyle", K::DropDownList, 3, true, "Counting style"},
    {Control::HexSign, "LabelHex", K::Label, 3, false, "Hexadecimal sign"},
    {Control::StartNumber, "EditSerialStartNum", K::Edit, 3, false,
     "Serialization starting number"},
    {Control::TextSections, "RadioGroupTxtChoices", K::RadioGroup, 4, true, "Text sections"},
    {Control::TextType, "ComboBoxTextType", K::DropDownList, 4, false, "Text type"},
    {Control::Text1Characters, "EditCText1", K::Edit, 4, false, "Text 1 (characters)"},
    {Control::Text2Characters, "EditCText2", K::Edit, 4, false, "Text 2 (characters)"},
    {Control::Text1Hex, "MemoHText1", K::Memo, 4, false, "Text 1 (hexadecimal)"},
    {Control::Text2Hex, "MemoHText2", K::Memo, 4, false, "Text 2 (hexadecimal)"},
    {Control::AccessCodeDialog, "PasswordDlg", K::Dialog, -1, false, "Device Selection Password"},
    {Control::AccessCode, "Password", K::SecretEdit, -1, false, "Password"},
}};

// Indexed from 0, while the number in a caption counts from 1: index 2 is "Global Specs (3)".
constexpr std::array<std::string_view, kPageCount> kPageCaptions = {
    "Address (1)", "Device (2)", "Global Specs (3)", "Serialization (4)", "Text (5)", "Save (6)"};

// Catches a forgotten row as well as a misplaced one. A missing row leaves the last element
// zeroed, and its control then reads as Pages, value 0, which matches index 0 alone.
constexpr bool InOrder() {
    for (int i = 0; i < kControlCount; ++i) {
        if (static_cast<int>(kControls[static_cast<std::size_t>(i)].control) != i) {
            return false;
        }
    }
    return true;
}
static_assert(InOrder(), "the table lists the controls in their order");
} // namespace

// Control::None equals the table's size, so at() throws std::out_of_range for it; callers that may
// hold None must test for it first.
const ControlInfo& InfoOf(Control control) {
    return kControls.at(static_cast<std::size_t>(control));
}

std::string_view NameOf(Control control) {
    return control == Control::None ? std::string_view() : InfoOf(control).name;
}

// The match is exact, case included. The empty name that NameOf gives for None matches no row and
// yields std::nullopt.
std::optional<Control> ControlNamed(std::string_view name) {
    for (const ControlInfo& info : kControls) {
        if (info.name == name) {
            return info.control;
        }
    }
    return std::nullopt;
}

// The list is built on the first call and shared by later ones, so the reference stays valid. None
// has no row and is not in it.
const std::vector<Control>& AllControls() {
    static const std::vector<Control> controls = [] {
        std::vector<Control> all;
        for (const ControlInfo& info : kControls) {
            all.push_back(info.control);
        }
        return all;
    }();
    return controls;
}

// An index outside 0 to 5 throws; a negative one turns into a huge unsigned value and throws too.
std::string_view PageCaption(int page) {
    return kPageCaptions.at(static_cast<std::size_t>(page));
}

} // namespace kelmark::form
