#include "FormRules.h"

#include "DataText.h"
#include "FormText.h"

#include <algorithm>
#include <cstdint>

namespace kelmark::form {

void WizardForm::Rules::Start() {
    ControlState& book = S(Control::Pages);
    for (int page = 0; page < kPageCount; ++page) {
        book.items.emplace_back(PageCaption(page));
    }
    book.selected = 0;
    for (const AddressField& field : kAddressFields) {
        S(field.control).limit = field.limit;
    }
    S(Control::Device).items = Strings(DeviceRows(DeviceList::Default));
    S(Control::FileSizeLargeDevice).items = Captions(kFileSizes1024);
    S(Control::FileSizeSmallDevice).items = Captions(kFileSizes512);
    S(Control::FileSizeSmallDevice).shown = false;
    S(Control::FileSizeSmallDevice).enabled = false;
    for (Control c : {Control::FileName, Control::FileExtension}) {
        S(c).enabled = false;
        S(c).colour = Colour::Parent;
    }
    S(Control::FileName).limit = 4;
    S(Control::FileExtension).limit = 2;
    S(Control::SerialByteCount).readOnly = true;
    S(Control::SerialByteCount).limit = 2;
    S(Control::CountingStyle).items = Strings(kCountStyles);
    S(Control::HexSign).shown = false;
    S(Control::HexSign).text.assign(1, '$');
    S(Control::StartNumber).limit = 48;
    S(Control::TextSections).items = Strings(kTextChoices);
    S(Control::TextType).items = Strings(kTextTypes);
    for (const TextField& field : kTextFields) {
        S(field.control).enabled = false;
        S(field.control).colour = Colour::Parent;
        S(field.control).limit = field.hex ? kMemoStartLimit : kTextStartLimit;
    }
    S(Control::AccessCodeDialog).shown = false;
    // The count of a new order; the start number waits for a style.
    SetText(Control::SerialByteCount, ByteString(kDefaultSerialByteCount));
}

void WizardForm::Rules::DeviceSelectChange() {
    if (HandlersHeld()) {
        return;
    }
    SetEnabled(Control::FileSizeSmallDevice, false);
    Select(Control::FileSizeSmallDevice, -1);
    SetEnabled(Control::FileSizeLargeDevice, true);
}

void WizardForm::Rules::SelectFileSize() {
    const bool noFileName = IsSizeWithoutFileName(S(Control::FileSizeLargeDevice).selected,
                                                  S(Control::FileSizeSmallDevice).selected);
    SetEnabled(Control::DefaultFileName, !noFileName);
    SetEnabled(Control::OwnFileName, !noFileName);
    if (noFileName) {
        PutNameAside();
        SetChecked(Control::DefaultFileName, false);
        SetChecked(Control::OwnFileName, false);
        SetText(Control::FileName, {});
        SetText(Control::FileExtension, {});
        OpenNameFields(false);
        SetChecked(Control::WriteProtect, false);
    }
    SetEnabled(Control::WriteProtect, !noFileName);
    if (!noFileName) {
        BringNameBack();
    }
}

void WizardForm::Rules::OpenNameFields(bool open) {
    OpenField(Control::FileName, open);
    OpenField(Control::FileExtension, open);
}

std::string WizardForm::Rules::TypedFileName() const {
    if (Bytes(Control::FileName).empty() && Bytes(Control::FileExtension).empty()) {
        return {};
    }
    return S(Control::FileName).text + "." + S(Control::FileExtension).text;
}

std::vector<std::string> WizardForm::Rules::NameParts(const NameAside& aside) const {
    std::vector<std::string> parts;
    if (aside.defaultName) {
        parts.emplace_back(SpokenOf(Control::DefaultFileName));
    }
    if (!aside.name.empty() || !aside.extension.empty()) {
        parts.push_back("the name " + FromFileBytes(aside.name) + "." +
                        FromFileBytes(aside.extension));
    } else if (aside.specifiedName) {
        parts.emplace_back(SpokenOf(Control::OwnFileName));
    }
    if (aside.writeProtect) {
        parts.emplace_back("write protection");
    }
    return parts;
}

// A size without a file name clears the name's choice, its fields and
// write protection; what they held waits for a size with a file name.
void WizardForm::Rules::PutNameAside() {
    NameAside aside;
    aside.defaultName = S(Control::DefaultFileName).checked;
    aside.specifiedName = S(Control::OwnFileName).checked;
    aside.writeProtect = S(Control::WriteProtect).checked;
    aside.name = Bytes(Control::FileName);
    aside.extension = Bytes(Control::FileExtension);
    const std::vector<std::string> parts = NameParts(aside);
    if (!Telling() || parts.empty()) {
        return;
    }
    aside.held = true;
    nameAside_ = aside;
    const Control group = S(Control::FileSizeSmallDevice).selected >= 0
                              ? Control::FileSizeSmallDevice
                              : Control::FileSizeLargeDevice;
    std::string notice = Capitalised(JoinedNames(parts));
    notice += " put aside: \"";
    notice += SelectedItem(group);
    notice += "\" has no file name. ";
    notice += parts.size() > 1 ? "They come" : "It comes";
    notice += " back with a size that has one.";
    Say(std::move(notice));
}

void WizardForm::Rules::BringNameBack() {
    if (!nameAside_.held) {
        return;
    }
    const NameAside aside = nameAside_;
    nameAside_ = {};
    if (aside.defaultName) {
        SetChecked(Control::DefaultFileName, true);
    }
    SetText(Control::FileName, aside.name);
    SetText(Control::FileExtension, aside.extension);
    if (aside.specifiedName) {
        SetChecked(Control::OwnFileName, true);
    }
    SetChecked(Control::WriteProtect, aside.writeProtect);
    Say(Capitalised(JoinedNames(NameParts(aside))) + " back.");
}

void WizardForm::Rules::TellNameInUse(bool inUse) {
    const std::string name = TypedFileName();
    if (name.empty()) {
        return;
    }
    std::string notice = "The name " + name;
    if (inUse) {
        notice += " is used again.";
    } else {
        notice += " is kept but not used: the file is named IDNR.0. It comes back with \"";
        notice += SpokenOf(Control::OwnFileName);
        notice += "\".";
    }
    Say(std::move(notice));
}

void WizardForm::Rules::StepCount(int step) {
    const int count = SerialByteCount();
    if (step > 0 ? count < kMostSerialBytes : count > kFewestSerialBytes) {
        SetText(Control::SerialByteCount, std::to_string(count + (step > 0 ? 1 : -1)));
    } else if (count == (step > 0 ? kMostSerialBytes : kFewestSerialBytes)) {
        // A step the count cannot take is said, not only ignored.
        Say(step > 0 ? "The serial field has its most bytes: " + std::to_string(count) + "."
                     : "The serial field has its fewest bytes: " + std::to_string(count) + ".");
    }
}

void WizardForm::Rules::OnPg4Change() {
    if (HandlersHeld()) {
        return;
    }
    SetShown(Control::HexSign, false);
    if (Bytes(Control::SerialByteCount).empty()) {
        SetText(Control::SerialByteCount, "0"); // runs this handler once more, nested
    }
    const auto n = static_cast<std::int16_t>(SerialByteCount());
    const std::string_view style = SelectedItem(Control::CountingStyle);
    const int digits = StartNumberDigits(style, n);
    SetLimit(Control::StartNumber, digits);
    SetEnabled(Control::StartNumber, S(Control::CountingStyle).selected >= 0);
    if (style == kStyleHexadecimal) {
        SetShown(Control::HexSign, true);
    }
    if (style == kStyleHexadecimal || IsDecimalStyle(style)) {
        FitStartNumber(style, digits);
    }
}

// The field shows the start number last typed, cut to the digits the count
// leaves; a decimal style sets aside a number with letters. What is cut or
// set aside comes back when the count or the style allows it again.
void WizardForm::Rules::FitStartNumber(std::string_view style, int digits) {
    const ByteString& typed = startAsTyped_;
    ByteString fitted = typed.substr(0, static_cast<std::size_t>(std::max(0, digits)));
    const bool letters =
        !std::all_of(typed.begin(), typed.end(), [](char b) { return b >= '0' && b <= '9'; });
    if (IsDecimalStyle(style) && letters) {
        fitted.clear();
    }
    if (fitted == Bytes(Control::StartNumber)) {
        return;
    }
    fittingStart_ = true;
    SetText(Control::StartNumber, fitted);
    fittingStart_ = false;

    const std::string name(SpokenOf(Control::StartNumber));
    const std::string whole = FromFileBytes(typed);
    std::string notice;
    if (fitted.empty() && IsDecimalStyle(style) && letters) {
        notice = name + " " + whole + " put aside: " + std::string(style) +
                 " takes digits only. It comes back with " + std::string(kStyleHexadecimal) + ".";
    } else if (fitted.size() < typed.size()) {
        notice =
            name + " cut to " + (fitted.empty() ? std::string("nothing") : FromFileBytes(fitted)) +
            ": " + std::to_string(std::max(0, digits)) + " digits fit. " +
            FromFileBytes(typed.substr(fitted.size())) + " comes back if the count grows again.";
    } else {
        notice = name + " " + whole + " back.";
    }
    Say(std::move(notice));
}

void WizardForm::Rules::SelectText() {
    const int choice = TextChoice();
    const std::string_view type = SelectedItem(Control::TextType);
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
    // A field the choice or the type closes keeps its text aside, and gets
    // it back when it opens again: first every closed field gives its text
    // up, so that the room a field gets back is counted without them.
    std::vector<std::string> putAside, back, cut;
    for (std::size_t i = 0; i < 4; ++i) {
        const TextField& field = kTextFields[i];
        if (open[i] || Bytes(field.control).empty()) {
            continue;
        }
        if (Telling()) {
            kept_[i] = Bytes(field.control);
            putAside.emplace_back(SpokenOf(field.control));
        }
        // Clearing an edit runs its change handler; emptying a memo does not.
        SetText(field.control, {}, !field.hex);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const TextField& field = kTextFields[i];
        if (!open[i] || !Bytes(field.control).empty() || kept_[i].empty()) {
            continue;
        }
        ByteString text;
        text.swap(kept_[i]);
        // No more than the room left now (another page may have taken some).
        const WizardEntries now = f_.Entries();
        int room = std::max(0, field.hex ? FreeHexRoom(now) : FreeTextRoom(now));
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
        SetText(field.control, text);
    }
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
        Say(std::move(notice));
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
    const std::string_view type = SelectedItem(Control::TextType);
    if (type == kTextTypeCharacters) {
        const int room = FreeTextRoom(entries);
        LimitField(Control::Text1Characters, Length(Control::Text1Characters) + room);
        LimitField(Control::Text2Characters, Length(Control::Text2Characters) + room);
    }
    if (type == kTextTypeHexadecimal) {
        const int freeRoom = FreeHexRoom(entries);
        LimitField(Control::Text1Hex, hexLength1 + freeRoom + 2);
        LimitField(Control::Text2Hex, hexLength2 + freeRoom);
        // A digit that used up the last room and left an odd count is
        // taken back again, from whichever memo it was typed into.
        if (freeRoom == 0 && TextChoice() == 3 && hexLength1 % 2 != 0) {
            auto dropLastDigit = [this](Control memo, int& length) {
                // The memo's text as if an odd count had a leading zero.
                const ByteString padded = (length % 2 != 0 ? "0" : "") + Bytes(memo);
                std::string notice = "The last digit of ";
                notice += SpokenOf(memo);
                notice += " was taken back: with no room left, the digits must make whole bytes.";
                Say(std::move(notice));
                --length;
                const Filling filling(*this);
                SetText(memo, {}, false);
                SetText(memo, padded.substr(1, padded.size() - 2));
            };
            if (hexLength1 > lastHexLen1_) {
                dropLastDigit(Control::Text1Hex, hexLength1);
            }
            if (hexLength2 > lastHexLen2_) {
                dropLastDigit(Control::Text2Hex, hexLength2);
            }
        }
    }
    lastHexLen1_ = hexLength1;
    lastHexLen2_ = hexLength2;
}

namespace {
// Text in double quotes. Appended piece by piece: g++ 12 at -O3 takes the
// temporaries of a chain of + for overlapping copies (a false -Wrestrict).
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

// How a notice names a character: printable ones in quotes, the rest by
// what they are.
std::string CharacterName(char32_t c) {
    switch (c) {
    case U' ':
        return "space";
    case U'\t':
        return "tab";
    case U'\n':
    case U'\r':
    case U'\u2028':
    case U'\u2029':
        return "line break";
    default:
        break;
    }
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
        return "control character";
    }
    if (c == 0xA0) {
        return "no-break space";
    }
    return Quoted(Utf8(std::u32string(1, c)));
}

// Why a field refuses a character its set lacks.
std::string RefusalReason(Control c, std::string_view countStyle, bool several) {
    switch (c) {
    case Control::PhoneAreaCode:
    case Control::PhoneNumber:
    case Control::FaxAreaCode:
    case Control::FaxNumber:
        return "it takes digits, (, ), + and - only";
    case Control::FileName:
        return "it takes letters A to Z and digits only";
    case Control::FileExtension:
        return "it takes digits only";
    case Control::Text1Hex:
    case Control::Text2Hex:
        return "it takes hex digits 0 to 9 and A to F only";
    case Control::StartNumber:
        if (countStyle == kStyleHexadecimal) {
            return "Hexadecimal takes hex digits 0 to 9 and A to F only";
        }
        if (IsDecimalStyle(countStyle)) {
            return std::string(countStyle) + " takes digits only";
        }
        break;
    default:
        break;
    }
    return several ? "a project file cannot hold them" : "a project file cannot hold it";
}
} // namespace

std::string WizardForm::Rules::LeftOutNotice(Control c, std::string_view offeredUtf8,
                                             int lengthAfterRemovingSelection) const {
    if (InfoOf(c).kind == ControlKind::SecretEdit || !IsTextControl(c)) {
        return {};
    }
    std::vector<std::string> refused;
    std::u32string accepted;
    for (char32_t ch : CodePoints(offeredUtf8)) {
        if (Accepts(c, ch)) {
            accepted.push_back(ch);
            continue;
        }
        std::string name = CharacterName(ch);
        if (std::find(refused.begin(), refused.end(), name) == refused.end()) {
            refused.push_back(std::move(name));
        }
    }
    const int room = std::max(0, S(c).limit - lengthAfterRemovingSelection);
    const std::u32string overflow = static_cast<int>(accepted.size()) > room
                                        ? accepted.substr(static_cast<std::size_t>(room))
                                        : std::u32string();
    const std::string field(SpokenOf(c));
    std::string notice;
    if (!refused.empty()) {
        constexpr std::size_t kNamed = 8;
        const std::size_t more = refused.size() > kNamed ? refused.size() - kNamed : 0;
        if (more > 0) {
            refused.resize(kNamed);
            refused.push_back(std::to_string(more) + " more");
        }
        notice += JoinedNames(refused);
        notice += " left out of ";
        notice += field;
        notice += ": ";
        notice += RefusalReason(c, SelectedItem(Control::CountingStyle), refused.size() > 1);
        notice += ".";
    }
    if (!overflow.empty()) {
        if (!notice.empty()) {
            notice += ' ';
        }
        constexpr std::size_t kQuoted = 24;
        if (overflow.size() <= kQuoted) {
            notice += Quoted(Utf8(overflow));
        } else {
            notice += std::to_string(overflow.size());
            notice += " characters (";
            notice += Quoted(Utf8(overflow.substr(0, kQuoted)) + "…");
            notice += ")";
        }
        notice += " left out of ";
        notice += field;
        const bool text = std::any_of(std::begin(kTextFields), std::end(kTextFields),
                                      [c](const TextField& f) { return f.control == c; });
        if (text) {
            notice += ": the file size has no more room.";
        } else if (S(c).limit <= 0) {
            notice += ": it has no room.";
        } else {
            notice += ": it holds " + std::to_string(S(c).limit) + " characters at most.";
        }
    }
    return notice;
}

bool WizardForm::Rules::Accepts(Control c, char32_t ch) const {
    switch (c) {
    case Control::PhoneAreaCode:
    case Control::PhoneNumber:
    case Control::FaxAreaCode:
    case Control::FaxNumber:
        return IsPhoneCharacter(ch);
    case Control::FileName:
        return IsNameCharacter(ch);
    case Control::FileExtension:
        return IsDigit(ch);
    case Control::Text1Hex:
    case Control::Text2Hex:
        return IsHexDigit(ch);
    case Control::StartNumber:
        return IsStartNumberCharacter(ch, SelectedItem(Control::CountingStyle));
    case Control::Text1Characters:
    case Control::Text2Characters:
    case Control::SerialByteCount:
        return IsStorableCharacter(ch);
    case Control::AccessCode:
        return ch >= 0x20 && ch != 0x7F;
    default:
        break;
    }
    return InfoOf(c).page == 0 ? IsAddressCharacter(ch) : false;
}

void Join(Outcome& into, const Outcome& later) {
    for (Control control : later.changed) {
        if (std::find(into.changed.begin(), into.changed.end(), control) == into.changed.end()) {
            into.changed.push_back(control);
        }
    }
    into.messages.insert(into.messages.end(), later.messages.begin(), later.messages.end());
    into.announcements.insert(into.announcements.end(), later.announcements.begin(),
                              later.announcements.end());
    if (later.focus != Control::None) {
        into.focus = later.focus;
    }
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
                                     if (field == Control::AccessCode) {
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
                if (std::string notice =
                        rules_->LeftOutNotice(field, offeredUtf8, length - (end - start));
                    !notice.empty()) {
                    rules_->Say(std::move(notice));
                }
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
                if (field == Control::AccessCode) {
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
        case Control::Device:
            rules_->DeviceSelectChange();
            break;
        case Control::CountingStyle:
            rules_->OnPg4Change();
            break;
        case Control::TextType:
            rules_->SelectText();
            break;
        default:
            break;
        }
    });
}

Outcome WizardForm::FocusEntered(Control control) {
    return rules_->Act(Actor::Person, [&] {
        if (control == Control::TextSections && State(control).enabled) {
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
        const bool newChoice = button && !State(control).checked;
        rules_->SetChecked(control, checked);
        if (newChoice) {
            rules_->TellNameInUse(control == Control::OwnFileName);
        }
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
        rules_->Select(Control::Pages, index);
    });
}

Outcome WizardForm::TurnToPage(int index) {
    return rules_->Act(Actor::Program, [&] {
        if (index < 0 || index >= kPageCount) {
            rules_->out->accepted = false;
            return;
        }
        rules_->Select(Control::Pages, index);
    });
}

bool WizardForm::PageComplete(int page) const {
    return FirstMissingInput(page) == Control::None;
}

Control WizardForm::FirstInput(int page) const {
    for (Control control : AllControls()) {
        const ControlInfo& info = InfoOf(control);
        const ControlState& state = State(control);
        if (info.page != page || !state.enabled || !state.shown || state.readOnly) {
            continue;
        }
        switch (info.kind) {
        case ControlKind::Edit:
        case ControlKind::Memo:
        case ControlKind::DropDownList:
        case ControlKind::RadioGroup:
        case ControlKind::RadioButton:
        case ControlKind::CheckBox:
            return control;
        default:
            break;
        }
    }
    return Control::None;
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
        return State(Control::Device).selected < 0 ? Control::Device : Control::None;
    case 2: {
        const ControlState& size1024 = State(Control::FileSizeLargeDevice);
        const ControlState& size512 = State(Control::FileSizeSmallDevice);
        if (IsSizeWithoutFileName(size1024.selected, size512.selected)) {
            return Control::None;
        }
        if (size1024.selected < 0 && size512.selected < 0) {
            return size512.enabled && size512.shown ? Control::FileSizeSmallDevice
                                                    : Control::FileSizeLargeDevice;
        }
        if (State(Control::DefaultFileName).checked || State(Control::OwnFileName).checked) {
            return Control::None;
        }
        return Control::DefaultFileName;
    }
    case 3:
        return State(Control::CountingStyle).selected < 0 ? Control::CountingStyle : Control::None;
    case 4:
        return rules_->TextChoice() < 0 ? Control::TextSections : Control::None;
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

std::string WizardForm::LeftOutNotice(Control field, std::string_view offeredUtf8,
                                      int lengthAfterRemovingSelection) const {
    return rules_->LeftOutNotice(field, offeredUtf8, lengthAfterRemovingSelection);
}

bool WizardForm::Accepts(Control field, char32_t character) const {
    return rules_->Accepts(field, character);
}

} // namespace kelmark::form
