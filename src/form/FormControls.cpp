#include "FormControls.h"

#include <array>

namespace kelmark::form {

namespace {
using K = ControlKind;
using C = Control;

constexpr std::array<ControlInfo, kControlCount> kControls = {{
    {C::TabBook, "TabBook", K::Notebook, -1, false, "Pages"},
    {C::EditCompanyName, "EditCompanyName", K::Edit, 0, true, "Company name"},
    {C::EditContact, "EditContact", K::Edit, 0, true, "Contact"},
    {C::EditStreetAddress, "EditStreetAddress", K::Edit, 0, true, "Street address"},
    {C::EditMailStop, "EditMailStop", K::Edit, 0, false, "Mail stop"},
    {C::EditCity, "EditCity", K::Edit, 0, true, "City"},
    {C::EditState, "EditState", K::Edit, 0, false, "State"},
    {C::EditZip, "EditZip", K::Edit, 0, true, "ZIP"},
    {C::EditCountry, "EditCountry", K::Edit, 0, true, "Country"},
    {C::EditPAreaCode, "EditPAreaCode", K::Edit, 0, true, "Phone area code"},
    {C::EditPNumber, "EditPNumber", K::Edit, 0, true, "Phone number"},
    {C::EditFAreaCode, "EditFAreaCode", K::Edit, 0, false, "Fax area code"},
    {C::EditFNumber, "EditFNumber", K::Edit, 0, false, "Fax number"},
    {C::ComboBoxDeviceSelect, "ComboBoxDeviceSelect", K::DropDownList, 1, true, "Device"},
    {C::FileSize1024RadioGroup, "FileSize1024RadioGroup", K::RadioGroup, 2, true, "File size"},
    {C::FileSize512RadioGroup, "FileSize512RadioGroup", K::RadioGroup, 2, true,
     "File size (512-bit device)"},
    {C::RadioButtonIDNR, "RadioButtonIDNR", K::RadioButton, 2, false, "Default Name of IDNR.0"},
    {C::RadioButtonFileName, "RadioButtonFileName", K::RadioButton, 2, false,
     "Specify desired name"},
    {C::EditFile2Name, "EditFile2Name", K::Edit, 2, false, "File name"},
    {C::EditFile2Ext, "EditFile2Ext", K::Edit, 2, false, "File extension"},
    {C::CheckBoxWriteProtect, "CheckBoxWriteProtect", K::CheckBox, 2, false, "Write protection"},
    {C::EditNum, "EditNum", K::CountField, 3, false, "Number of bytes for serialization"},
    {C::ComboBoxCountStyle, "ComboBoxCountStyle", K::DropDownList, 3, true, "Counting style"},
    {C::LabelHex, "LabelHex", K::Label, 3, false, "Hexadecimal sign"},
    {C::EditSerialStartNum, "EditSerialStartNum", K::Edit, 3, false,
     "Serialization starting number"},
    {C::RadioGroupTxtChoices, "RadioGroupTxtChoices", K::RadioGroup, 4, true, "Text sections"},
    {C::ComboBoxTextType, "ComboBoxTextType", K::DropDownList, 4, false, "Text type"},
    {C::EditCText1, "EditCText1", K::Edit, 4, false, "Text 1 (characters)"},
    {C::EditCText2, "EditCText2", K::Edit, 4, false, "Text 2 (characters)"},
    {C::MemoHText1, "MemoHText1", K::Memo, 4, false, "Text 1 (hexadecimal)"},
    {C::MemoHText2, "MemoHText2", K::Memo, 4, false, "Text 2 (hexadecimal)"},
    {C::PasswordDlg, "PasswordDlg", K::Dialog, -1, false, "Device Selection Password"},
    {C::Password, "Password", K::SecretEdit, -1, false, "Password"},
}};

constexpr std::array<std::string_view, kPageCount> kPageCaptions = {
    "Address (1)", "Device (2)", "Global Specs (3)", "Serialization (4)", "Text (5)", "Save (6)"};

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

const ControlInfo& InfoOf(Control control) {
    return kControls.at(static_cast<std::size_t>(control));
}

std::string_view NameOf(Control control) {
    return control == Control::None ? std::string_view() : InfoOf(control).name;
}

std::optional<Control> ControlNamed(std::string_view name) {
    for (const ControlInfo& info : kControls) {
        if (info.name == name) {
            return info.control;
        }
    }
    return std::nullopt;
}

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

std::string_view PageCaption(int page) {
    return kPageCaptions.at(static_cast<std::size_t>(page));
}

} // namespace kelmark::form
