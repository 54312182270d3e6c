#include "FormRules.h"

#include "DataText.h"
#include "FormText.h"

#include <algorithm>
#include <cstdint>

namespace kelmark::form {

void WizardForm::Rules::Start() {
    ControlState& book = S(C::TabBook);
    for (int page = 0; page < kPageCount; ++page) {
        book.items.emplace_back(PageCaption(page));
    }
    book.selected = 0;
    for (const AddressField& field : kAddressFields) {
        S(field.control).limit = field.limit;
    }
    S(C::ComboBoxDeviceSelect).items = Strings(DeviceRows(DeviceList::Default));
    S(C::FileSize1024RadioGroup).items = Captions(kFileSizes1024);
    S(C::FileSize512RadioGroup).items = Captions(kFileSizes512);
    S(C::FileSize512RadioGroup).shown = false;
    S(C::FileSize512RadioGroup).enabled = false;
    for (Control c : {C::EditFile2Name, C::EditFile2Ext}) {
        S(c).enabled = false;
        S(c).colour = Colour::Parent;
    }
    S(C::EditFile2Name).limit = 4;
    S(C::EditFile2Ext).limit = 2;
    S(C::EditNum).readOnly = true;
    S(C::EditNum).limit = 2;
    S(C::ComboBoxCountStyle).items = Strings(kCountStyles);
    S(C::LabelHex).shown = false;
    S(C::LabelHex).text.assign(1, '$');
    S(C::EditSerialStartNum).limit = 48;
    S(C::RadioGroupTxtChoices).items = Strings(kTextChoices);
    S(C::ComboBoxTextType).items = Strings(kTextTypes);
    for (const TextField& field : kTextFields) {
        S(field.control).enabled = false;
        S(field.control).colour = Colour::Parent;
        S(field.control).limit = field.hex ? kMemoStartLimit : kTextStartLimit;
    }
    S(C::PasswordDlg).shown = false;
    // The count of a new order; the start number waits for a style.
    SetText(C::EditNum, ByteString(kDefaultSerialByteCount));
}

void WizardForm::Rules::DeviceSelectChange() {
    if (HandlersHeld()) {
        return;
    }
    SetEnabled(C::FileSize512RadioGroup, false);
    Select(C::FileSize512RadioGroup, -1);
    SetEnabled(C::FileSize1024RadioGroup, true);
}

void WizardForm::Rules::SelectFileSize() {
    const bool noFileName = IsSizeWithoutFileName(S(C::FileSize1024RadioGroup).selected,
                                                  S(C::FileSize512RadioGroup).selected);
    SetEnabled(C::RadioButtonIDNR, !noFileName);
    SetEnabled(C::RadioButtonFileName, !noFileName);
    if (noFileName) {
        SetChecked(C::RadioButtonIDNR, false);
        SetChecked(C::RadioButtonFileName, false);
        SetText(C::EditFile2Name, {});
        SetText(C::EditFile2Ext, {});
        OpenNameFields(false);
        SetChecked(C::CheckBoxWriteProtect, false);
    }
    SetEnabled(C::CheckBoxWriteProtect, !noFileName);
}

void WizardForm::Rules::OpenNameFields(bool open) {
    OpenField(C::EditFile2Name, open);
    OpenField(C::EditFile2Ext, open);
}

void WizardForm::Rules::StepCount(int step) {
    const int count = SerialByteCount();
    if (step > 0 ? count < kMostSerialBytes : count > kFewestSerialBytes) {
        SetText(C::EditNum, std::to_string(count + (step > 0 ? 1 : -1)));
    }
}

void WizardForm::Rules::OnPg4Change() {
    if (HandlersHeld()) {
        return;
    }
    SetShown(C::LabelHex, false);
    if (Bytes(C::EditNum).empty()) {
        SetText(C::EditNum, "0"); // runs this handler once more, nested
    }
    const auto n = static_cast<std::int16_t>(SerialByteCount());
    const std::string_view style = SelectedItem(C::ComboBoxCountStyle);
    const int digits = StartNumberDigits(style, n);
    SetLimit(C::EditSerialStartNum, digits);
    SetEnabled(C::EditSerialStartNum, S(C::ComboBoxCountStyle).selected >= 0);

    auto cutTo = [this](int length) {
        if (Length(C::EditSerialStartNum) > length) {
            SetText(C::EditSerialStartNum,
                    Bytes(C::EditSerialStartNum).substr(0, static_cast<std::size_t>(length)));
        }
    };
    auto clearUnlessDecimal = [this] {
        const ByteString& start = Bytes(C::EditSerialStartNum);
        if (!std::all_of(start.begin(), start.end(), [](char b) { return b >= '0' && b <= '9'; })) {
            SetText(C::EditSerialStartNum, {});
        }
    };
    if (style == kStyleHexadecimal) {
        SetShown(C::LabelHex, true);
        cutTo(digits);
    } else if (IsDecimalStyle(style)) {
        cutTo(digits);
        clearUnlessDecimal();
    }
}

void WizardForm::Rules::SelectText() {
    const int choice = TextChoice();
    const std::string_view type = SelectedItem(C::ComboBoxTextType);
    const bool characters = type == kTextTypeCharacters;
    const bool hexadecimal = type == kTextTypeHexadecimal;
    if (choice < 0 || (choice > 0 && !characters && !hexadecimal)) {
        return;
    }
    auto sectionKept = [choice](int section) {
        return section == 1 ? HasText1(choice) : HasText2(choice);
    };
    bool open[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const TextField& field = kTextFields[i];
        open[i] =
            choice > 0 && (field.hex ? hexadecimal : characters) && sectionKept(field.section);
    }
    for (const TextField& field : kTextFields) {
        OpenField(field.control, false);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (open[i]) {
            OpenField(kTextFields[i].control, true);
        }
    }
    // A field closed because the other type was chosen keeps its text
    // aside and gets it back when its type is chosen again; one closed
    // by the choice is emptied. Either way it is said.
    const bool telling = actor != Actor::Filling;
    std::vector<std::string> emptied, keptAside;
    for (std::size_t i = 0; i < 4; ++i) {
        const TextField& field = kTextFields[i];
        const bool typeInUse = field.hex ? hexadecimal : characters;
        if (!open[i]) {
            if (!Bytes(field.control).empty()) {
                if (!typeInUse && telling) {
                    kept_[i] = Bytes(field.control);
                    keptAside.emplace_back(field.spoken);
                } else {
                    emptied.emplace_back(field.spoken);
                }
            }
            // Clearing an edit runs its change handler; emptying a memo
            // does not.
            SetText(field.control, {}, !field.hex);
        } else if (Bytes(field.control).empty() && !kept_[i].empty()) {
            ByteString text;
            text.swap(kept_[i]);
            // No more than the room left now (another page may have
            // taken some).
            const WizardEntries now = f_.Entries();
            const int room = field.hex ? FreeHexRoom(now) : FreeTextRoom(now);
            const auto length = static_cast<int>(text.size());
            if (length > room) {
                text.resize(static_cast<std::size_t>(std::max(0, room)));
            }
            SetText(field.control, text);
        }
    }
    if (telling && out != nullptr && (!emptied.empty() || !keptAside.empty())) {
        auto joined = [](const std::vector<std::string>& names) {
            std::string text;
            for (const std::string& name : names) {
                if (!text.empty()) {
                    text += " and ";
                }
                text += name;
            }
            return text;
        };
        // Appended piece by piece: g++ 12 at -O3 takes the temporaries of
        // a chain of + for overlapping copies (a false -Wrestrict).
        std::string notice;
        if (!emptied.empty()) {
            notice += joined(emptied);
            notice += " emptied.";
        }
        if (!keptAside.empty()) {
            if (!notice.empty()) {
                notice += ' ';
            }
            notice += joined(keptAside);
            notice += " emptied; the text comes back when ";
            notice += characters ? kTextTypeHexadecimal : kTextTypeCharacters;
            notice += " is chosen again.";
        }
        out->announcements.push_back(notice);
    }
    OnPg5Change();
}

void WizardForm::Rules::OnPg5Change() {
    if (HandlersHeld()) {
        return;
    }
    const WizardEntries entries = f_.Entries();
    int hexLength1 = static_cast<int>(entries.hexText1.size());
    int hexLength2 = static_cast<int>(entries.hexText2.size());
    const std::string_view type = SelectedItem(C::ComboBoxTextType);
    if (type == kTextTypeCharacters) {
        const int room = FreeTextRoom(entries);
        LimitField(C::EditCText1, Length(C::EditCText1) + room);
        LimitField(C::EditCText2, Length(C::EditCText2) + room);
    }
    if (type == kTextTypeHexadecimal) {
        const int freeRoom = FreeHexRoom(entries);
        LimitField(C::MemoHText1, hexLength1 + freeRoom + 2);
        LimitField(C::MemoHText2, hexLength2 + freeRoom);
        // A digit that used up the last room and left an odd count is
        // taken back again, from whichever memo it was typed into.
        if (freeRoom == 0 && TextChoice() == 3 && hexLength1 % 2 != 0) {
            auto dropLastDigit = [this](Control memo, int& length) {
                // The memo's text as if an odd count had a leading zero.
                const ByteString padded = (length % 2 != 0 ? "0" : "") + Bytes(memo);
                --length;
                const Filling filling(*this);
                SetText(memo, {}, false);
                SetText(memo, padded.substr(1, padded.size() - 2));
            };
            if (hexLength1 > lastHexLen1_) {
                dropLastDigit(C::MemoHText1, hexLength1);
            }
            if (hexLength2 > lastHexLen2_) {
                dropLastDigit(C::MemoHText2, hexLength2);
            }
        }
    }
    lastHexLen1_ = hexLength1;
    lastHexLen2_ = hexLength2;
}

bool WizardForm::Rules::Accepts(Control c, char32_t ch) const {
    switch (c) {
    case C::EditPAreaCode:
    case C::EditPNumber:
    case C::EditFAreaCode:
    case C::EditFNumber:
        return IsPhoneCharacter(ch);
    case C::EditFile2Name:
        return IsNameCharacter(ch);
    case C::EditFile2Ext:
        return IsDigit(ch);
    case C::MemoHText1:
    case C::MemoHText2:
        return IsHexDigit(ch);
    case C::EditSerialStartNum:
        return IsStartNumberCharacter(ch, SelectedItem(C::ComboBoxCountStyle));
    case C::EditCText1:
    case C::EditCText2:
    case C::EditNum:
        return IsStorableCharacter(ch);
    case C::Password:
        return ch >= 0x20 && ch != 0x7F;
    default:
        break;
    }
    return InfoOf(c).page == 0 ? IsAddressCharacter(ch) : false;
}

WizardForm::WizardForm(const AccessCodeCheck* codes)
    : codes_(codes), rules_(std::make_unique<Rules>(*this)) {
    rules_->Act(Actor::Filling, [this] { rules_->Start(); });
    // Start() runs the count's handler as the window's creation does.
    rules_->Act(Actor::Program, [this] { rules_->OnPg4Change(); });
    modified_ = false;
}

WizardForm::~WizardForm() = default;

const ControlState& WizardForm::State(Control control) const {
    return states_.at(static_cast<std::size_t>(control));
}

namespace {
// Whether after is before with one run of characters taken out (a delete,
// a backspace, a cut): such an edit never brings a character in.
bool IsDeletion(std::u32string_view before, std::u32string_view after) {
    if (after.size() > before.size()) {
        return false;
    }
    std::size_t prefix = 0;
    while (prefix < after.size() && before[prefix] == after[prefix]) {
        ++prefix;
    }
    const std::size_t rest = after.size() - prefix;
    return before.substr(before.size() - rest) == after.substr(prefix);
}
} // namespace

namespace {
// The field a person typed into is always redrawn: a handler may have taken
// back what the view already shows.
Outcome WithField(Outcome outcome, Control field) {
    if (outcome.accepted &&
        std::find(outcome.changed.begin(), outcome.changed.end(), field) == outcome.changed.end()) {
        outcome.changed.insert(outcome.changed.begin(), field);
    }
    return outcome;
}
} // namespace

Outcome WizardForm::EditText(Control field, std::string_view utf8) {
    if (State(field).text == utf8) {
        return {}; // the view shows what the form holds
    }
    return WithField(rules_->Act(Actor::Person,
                                 [&] {
                                     Outcome& out = *rules_->out;
                                     if (!IsTextControl(field)) {
                                         out.accepted = false;
                                         return;
                                     }
                                     if (field == Control::Password) {
                                         rules_->SetTypedText(field, utf8, ByteString(utf8));
                                         return;
                                     }
                                     const ControlState& s = State(field);
                                     const auto bytes = ToFileBytes(utf8);
                                     if (!s.enabled || s.readOnly || !bytes ||
                                         !(IsDeletion(CodePoints(s.text), CodePoints(utf8)) ||
                                           Keeps(field, utf8))) {
                                         out.accepted = s.text == utf8;
                                         return;
                                     }
                                     rules_->SetTypedText(field, utf8, *bytes);
                                 }),
                     field);
}

Outcome WizardForm::TypeText(Control field, int selectionStart, int selectionEnd,
                             std::string_view offeredUtf8) {
    return WithField(
        rules_->Act(
            Actor::Person,
            [&] {
                Outcome& out = *rules_->out;
                const ControlState& s = State(field);
                if (!IsTextControl(field) || !s.enabled || s.readOnly) {
                    out.accepted = false;
                    return;
                }
                const std::u32string text = CodePoints(s.text);
                const auto length = static_cast<int>(text.size());
                const int start = std::clamp(std::min(selectionStart, selectionEnd), 0, length);
                const int end = std::clamp(std::max(selectionStart, selectionEnd), 0, length);
                const std::string inserted = Insertable(field, offeredUtf8, length - (end - start));
                if (inserted.empty()) {
                    out.accepted = false;
                    out.caret = start;
                    return;
                }
                const std::u32string insertedPoints = CodePoints(inserted);
                std::u32string after = text.substr(0, static_cast<std::size_t>(start));
                after += insertedPoints;
                after += text.substr(static_cast<std::size_t>(end));
                const std::string afterUtf8 = Utf8(after);
                if (field == Control::Password) {
                    rules_->SetTypedText(field, afterUtf8, ByteString(afterUtf8));
                } else {
                    rules_->SetTypedText(field, afterUtf8, *ToFileBytes(afterUtf8));
                }
                out.inserted = inserted;
                // A handler may have taken characters back.
                out.caret = std::min(start + static_cast<int>(insertedPoints.size()),
                                     CharacterCount(State(field).text));
            }),
        field);
}

Outcome WizardForm::ChooseItem(Control control, int index) {
    return rules_->Act(Actor::Person, [&] {
        Outcome& out = *rules_->out;
        const ControlState& s = State(control);
        const ControlKind kind = InfoOf(control).kind;
        if ((kind != ControlKind::DropDownList && kind != ControlKind::RadioGroup) || !s.enabled ||
            index < 0 || index >= static_cast<int>(s.items.size())) {
            out.accepted = false;
            return;
        }
        if (kind == ControlKind::RadioGroup) {
            // A click on the item already selected changes nothing.
            rules_->SetItemIndex(control, index);
            return;
        }
        // A drop-down list's change event follows every pick.
        rules_->Select(control, index);
        switch (control) {
        case Control::ComboBoxDeviceSelect:
            rules_->DeviceSelectChange();
            break;
        case Control::ComboBoxCountStyle:
            rules_->OnPg4Change();
            break;
        case Control::ComboBoxTextType:
            rules_->SelectText();
            break;
        default:
            break;
        }
    });
}

Outcome WizardForm::Enter(Control control) {
    return rules_->Act(Actor::Person, [&] {
        if (control == Control::RadioGroupTxtChoices && State(control).enabled) {
            rules_->SelectText();
        }
    });
}

Outcome WizardForm::Check(Control control, bool checked) {
    return rules_->Act(Actor::Person, [&] {
        const ControlKind kind = InfoOf(control).kind;
        const bool button = kind == ControlKind::RadioButton;
        // A radio button is cleared only by checking its partner.
        if ((!button && kind != ControlKind::CheckBox) || !State(control).enabled ||
            (button && !checked)) {
            rules_->out->accepted = false;
            return;
        }
        rules_->SetChecked(control, checked);
    });
}

Outcome WizardForm::StepCount(int step) {
    return rules_->Act(Actor::Person, [&] {
        if (step != 0) {
            rules_->StepCount(step);
        }
    });
}

Outcome WizardForm::RequestPage(int index) {
    return rules_->Act(Actor::Person, [&] {
        Outcome& out = *rules_->out;
        const int leaving = PageShown();
        if (index == leaving || index < 0 || index >= kPageCount) {
            out.accepted = false;
            return;
        }
        if (!PageComplete(leaving)) {
            out.accepted = false;
            out.messages.push_back({MessageKind::Message,
                                    "You have not filled out all required fields for this page."});
            out.focus = FirstMissingInput(leaving);
            return;
        }
        rules_->Select(Control::TabBook, index);
    });
}

Outcome WizardForm::ShowPage(int index) {
    return rules_->Act(Actor::Program, [&] {
        if (index < 0 || index >= kPageCount) {
            rules_->out->accepted = false;
            return;
        }
        rules_->Select(Control::TabBook, index);
    });
}

bool WizardForm::PageComplete(int page) const {
    return FirstMissingInput(page) == Control::None;
}

Control WizardForm::FirstMissingInput(int page) const {
    switch (page) {
    case 0:
        for (const AddressField& field : kAddressFields) {
            if (InfoOf(field.control).required && State(field.control).text.empty()) {
                return field.control;
            }
        }
        return Control::None;
    case 1:
        return State(Control::ComboBoxDeviceSelect).selected < 0 ? Control::ComboBoxDeviceSelect
                                                                 : Control::None;
    case 2: {
        const ControlState& size1024 = State(Control::FileSize1024RadioGroup);
        const ControlState& size512 = State(Control::FileSize512RadioGroup);
        if (IsSizeWithoutFileName(size1024.selected, size512.selected)) {
            return Control::None;
        }
        if (size1024.selected < 0 && size512.selected < 0) {
            return size512.enabled && size512.shown ? Control::FileSize512RadioGroup
                                                    : Control::FileSize1024RadioGroup;
        }
        if (State(Control::RadioButtonIDNR).checked ||
            State(Control::RadioButtonFileName).checked) {
            return Control::None;
        }
        return Control::RadioButtonIDNR;
    }
    case 3:
        return State(Control::ComboBoxCountStyle).selected < 0 ? Control::ComboBoxCountStyle
                                                               : Control::None;
    case 4:
        return rules_->TextChoice() < 0 ? Control::RadioGroupTxtChoices : Control::None;
    default:
        return Control::None;
    }
}

std::string WizardForm::Insertable(Control field, std::string_view offeredUtf8,
                                   int lengthAfterRemovingSelection) const {
    std::u32string accepted;
    for (char32_t c : CodePoints(offeredUtf8)) {
        if (Accepts(field, c)) {
            accepted.push_back(c);
        }
    }
    const int room = State(field).limit - lengthAfterRemovingSelection;
    if (room <= 0) {
        return {};
    }
    return Utf8(accepted.substr(0, static_cast<std::size_t>(room)));
}

bool WizardForm::Keeps(Control field, std::string_view utf8) const {
    const std::u32string points = CodePoints(utf8);
    if (!std::all_of(points.begin(), points.end(), [&](char32_t c) { return Accepts(field, c); })) {
        return false;
    }
    const ControlState& s = State(field);
    return static_cast<int>(points.size()) <= std::max(s.limit, CharacterCount(s.text));
}

bool WizardForm::Accepts(Control field, char32_t character) const {
    return rules_->Accepts(field, character);
}

} // namespace kelmark::form
