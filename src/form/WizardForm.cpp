#include "WizardForm.h"

#include "CommandErrors.h"
#include "DataText.h"
#include "FormText.h"
#include "OrderEntries.h"
#include "ProjectFile.h"
#include "ProjectReader.h"
#include "StoredOrder.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace kelmark::form {

namespace {
using C = Control;

constexpr int kFewestSerialBytes = 2;
constexpr int kMostSerialBytes = 24;
constexpr int kTextStartLimit = 121;
constexpr int kMemoStartLimit = 100;

const std::vector<std::string_view> kCountStyles = {kStyleHexadecimal, kStyleDecimalBcd,
                                                    kStyleDecimalAscii};
const std::vector<std::string_view> kTextTypes = {kTextTypeCharacters, kTextTypeHexadecimal};
const std::vector<std::string_view> kTextChoices = {
    "Omit additional text.", "Define a text section preceding the serialization field (Text 1).",
    "Define a text section following the serialization field (Text 2).",
    "Define both text sections."};

// The address fields in the order of the tab chain, with their limits and
// where the entries keep them.
struct AddressField {
    Control control;
    int limit;
    bool phone; // a phone or fax part: the phone set, else the address set
    ByteString WizardEntries::*entry;
};
const AddressField kAddressFields[] = {
    {C::EditCompanyName, 40, false, &WizardEntries::companyName},
    {C::EditContact, 40, false, &WizardEntries::contact},
    {C::EditStreetAddress, 40, false, &WizardEntries::streetAddress},
    {C::EditMailStop, 10, false, &WizardEntries::mailStop},
    {C::EditCity, 30, false, &WizardEntries::city},
    {C::EditState, 10, false, &WizardEntries::state},
    {C::EditZip, 10, false, &WizardEntries::zip},
    {C::EditCountry, 20, false, &WizardEntries::country},
    {C::EditPAreaCode, 10, true, &WizardEntries::phoneAreaCode},
    {C::EditPNumber, 10, true, &WizardEntries::phoneNumber},
    {C::EditFAreaCode, 10, true, &WizardEntries::faxAreaCode},
    {C::EditFNumber, 10, true, &WizardEntries::faxNumber},
};

// The four text fields of page 5: section 1 or 2, characters or hex digits.
struct TextField {
    Control control;
    int section;
    bool hex;
    const char* spoken; // how an announcement names it
};
const TextField kTextFields[] = {
    {C::EditCText1, 1, false, "Text 1 (characters)"},
    {C::EditCText2, 2, false, "Text 2 (characters)"},
    {C::MemoHText1, 1, true, "Text 1 (hexadecimal)"},
    {C::MemoHText2, 2, true, "Text 2 (hexadecimal)"},
};

std::vector<std::string> Strings(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}

bool IsTextControl(Control c) {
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
bool IsEntry(Control c) {
    return c != C::TabBook && c != C::PasswordDlg && c != C::Password && c != C::LabelHex;
}
} // namespace

// Who is changing the controls: a person (the order is modified), the
// program on a person's behalf (Save's defaults: handlers run, the order is
// not modified), or the program filling the pages from a file (the change
// handlers hold back).
enum class Actor { Person, Program, Filling };

class WizardForm::Rules {
public:
    explicit Rules(WizardForm& form) : f_(form) {}

    // ---- The act in progress ----
    Outcome* out = nullptr;
    Actor actor = Actor::Person;

    // Runs one act: collects what it changed; a core error ends it with an
    // error message, leaving what it changed so far.
    Outcome Act(Actor who, const std::function<void()>& body) {
        Outcome outcome;
        Outcome* outerOutcome = out;
        const Actor outerActor = actor;
        out = &outcome;
        actor = who;
        ClearTouched();
        try {
            body();
        } catch (const CommandError& error) {
            outcome.messages.push_back({MessageKind::Error, FromFileBytes(error.what())});
        }
        // A control changed and changed back is not reported.
        for (Control control : touched_) {
            if (before_[static_cast<std::size_t>(control)] != S(control)) {
                outcome.changed.push_back(control);
            }
        }
        ClearTouched();
        out = outerOutcome;
        actor = outerActor;
        return outcome;
    }

    // Holds the change handlers back while the program fills controls, and
    // gives the outer actor back however the scope ends.
    class [[nodiscard]] Filling {
    public:
        explicit Filling(Rules& rules) : rules_(rules), outer_(rules.actor) {
            rules_.actor = Actor::Filling;
        }
        ~Filling() { rules_.actor = outer_; }
        Filling(const Filling&) = delete;
        Filling& operator=(const Filling&) = delete;

    private:
        Rules& rules_;
        Actor outer_;
    };
    bool HandlersHeld() const { return actor == Actor::Filling; }

    // ---- Control state, each change reported ----
    ControlState& S(Control c) { return f_.states_[static_cast<std::size_t>(c)]; }
    const ControlState& S(Control c) const { return f_.states_[static_cast<std::size_t>(c)]; }
    const ByteString& Bytes(Control c) const { return bytes_[static_cast<std::size_t>(c)]; }
    int Length(Control c) const { return static_cast<int>(Bytes(c).size()); }

    // Before a control changes: keeps its state as the act found it.
    void Touch(Control c, bool valueChanged) {
        const auto index = static_cast<std::size_t>(c);
        if (!touchedNow_[index]) {
            touchedNow_[index] = true;
            touched_.push_back(c);
            before_[index] = S(c); // into kept room: no allocation once warm
        }
        if (valueChanged && actor == Actor::Person && IsEntry(c)) {
            f_.modified_ = true;
        }
    }

    // Sets a field's text as the program does: an edit's change event runs
    // its handler when the text differs; raise false empties a memo, which
    // raises nothing.
    void SetText(Control c, const ByteString& bytes, bool raise = true) {
        auto& stored = bytes_[static_cast<std::size_t>(c)];
        if (stored == bytes) {
            return;
        }
        stored = bytes;
        Touch(c, true);
        S(c).text = FromFileBytes(bytes);
        if (raise) {
            TextChanged(c);
        }
    }
    // The text a person's edit left: as SetText.
    void SetTypedText(Control c, std::string_view utf8, const ByteString& bytes) {
        auto& stored = bytes_[static_cast<std::size_t>(c)];
        if (stored == bytes && S(c).text == utf8) {
            return;
        }
        stored = bytes;
        Touch(c, true);
        S(c).text = std::string(utf8);
        TextChanged(c);
    }
    void TextChanged(Control c) {
        switch (c) {
        case C::EditNum:
            OnPg4Change();
            break;
        case C::EditCText1:
        case C::EditCText2:
        case C::MemoHText1:
        case C::MemoHText2:
            OnPg5Change();
            break;
        default:
            break;
        }
    }
    void SetEnabled(Control c, bool enabled) {
        if (S(c).enabled != enabled) {
            Touch(c, false);
            S(c).enabled = enabled;
        }
    }
    // An edit opened for input has the window's background, a closed one
    // its parent's.
    void OpenField(Control c, bool open) {
        SetEnabled(c, open);
        const Colour colour = open ? Colour::Window : Colour::Parent;
        if (S(c).colour != colour) {
            Touch(c, false);
            S(c).colour = colour;
        }
    }
    void SetShown(Control c, bool shown) {
        if (S(c).shown != shown) {
            Touch(c, false);
            S(c).shown = shown;
        }
    }
    void SetLimit(Control c, int limit) {
        if (S(c).limit != limit) {
            Touch(c, false);
            S(c).limit = limit;
        }
    }
    // A limit of 0 takes no character: the field is read-only then.
    void LimitField(Control c, int limit) {
        SetLimit(c, limit);
        if (S(c).readOnly != (limit == 0)) {
            Touch(c, false);
            S(c).readOnly = limit == 0;
        }
    }
    // A drop-down list's selection: the program's raises no event.
    void Select(Control c, int index) {
        if (index < -1 || index >= static_cast<int>(S(c).items.size())) {
            index = -1;
        }
        if (S(c).selected != index) {
            Touch(c, true);
            S(c).selected = index;
        }
    }
    void SetItems(Control c, const std::vector<std::string_view>& items) {
        Touch(c, true);
        S(c).items = Strings(items);
        S(c).selected = -1;
    }
    // A radio group's item: the group's click handler runs whenever an
    // item becomes selected; none raises nothing.
    void SetItemIndex(Control c, int index) {
        if (S(c).selected == index) {
            return;
        }
        Select(c, index);
        if (S(c).selected >= 0) {
            GroupClicked(c);
        }
    }
    void GroupClicked(Control c) {
        if (c == C::FileSize1024RadioGroup || c == C::FileSize512RadioGroup) {
            SelectFileSize();
        } else if (c == C::RadioGroupTxtChoices) {
            SelectText();
        }
    }
    // A radio button's handler runs when it becomes checked; checking one
    // name button clears the other; clearing raises nothing.
    void SetChecked(Control c, bool checked) {
        if (S(c).checked == checked) {
            return;
        }
        Touch(c, true);
        S(c).checked = checked;
        if (!checked) {
            return;
        }
        if (c == C::RadioButtonIDNR || c == C::RadioButtonFileName) {
            const Control other =
                c == C::RadioButtonIDNR ? C::RadioButtonFileName : C::RadioButtonIDNR;
            if (S(other).checked) {
                Touch(other, true);
                S(other).checked = false;
            }
            OpenNameFields(c == C::RadioButtonFileName);
        }
    }
    std::string_view SelectedItem(Control c) const {
        const ControlState& s = S(c);
        return s.selected >= 0 ? std::string_view(s.items[static_cast<std::size_t>(s.selected)])
                               : std::string_view();
    }
    int FindItem(Control c, std::string_view text) const {
        const auto& items = S(c).items;
        const auto it = std::find(items.begin(), items.end(), text);
        return it == items.end() ? -1 : static_cast<int>(it - items.begin());
    }

    // ---- The start state ----
    void Start() {
        ControlState& book = S(C::TabBook);
        for (int page = 0; page < kPageCount; ++page) {
            book.items.emplace_back(PageCaption(page));
        }
        book.selected = 0;
        for (const AddressField& field : kAddressFields) {
            S(field.control).limit = field.limit;
        }
        S(C::ComboBoxDeviceSelect).items = Strings(DeviceRows(DeviceList::Default));
        S(C::FileSize1024RadioGroup).items =
            Strings({std::begin(kFileSizes1024), std::end(kFileSizes1024)});
        S(C::FileSize512RadioGroup).items =
            Strings({std::begin(kFileSizes512), std::end(kFileSizes512)});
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
        S(C::LabelHex).text = "$";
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

    // ---- Page 2 to 4 ----
    void DeviceSelectChange() {
        if (HandlersHeld()) {
            return;
        }
        SetEnabled(C::FileSize512RadioGroup, false);
        Select(C::FileSize512RadioGroup, -1);
        SetEnabled(C::FileSize1024RadioGroup, true);
    }

    void SelectFileSize() {
        const bool noFileName = S(C::FileSize512RadioGroup).selected == kRawSize512Index ||
                                S(C::FileSize1024RadioGroup).selected == kRawSize1024Index;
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

    void OpenNameFields(bool open) {
        OpenField(C::EditFile2Name, open);
        OpenField(C::EditFile2Ext, open);
    }

    int SerialByteCount() const { return ParseInteger(Bytes(C::EditNum)); }

    void StepCount(int step) {
        const int count = SerialByteCount();
        if (step > 0 ? count < kMostSerialBytes : count > kFewestSerialBytes) {
            SetText(C::EditNum, std::to_string(count + (step > 0 ? 1 : -1)));
        }
    }

    void OnPg4Change() {
        if (HandlersHeld()) {
            return;
        }
        SetShown(C::LabelHex, false);
        if (Bytes(C::EditNum).empty()) {
            SetText(C::EditNum, "0"); // runs this handler once more, nested
        }
        const auto n = static_cast<std::int16_t>(SerialByteCount());
        SetLimit(C::EditSerialStartNum, 2 * n);
        SetEnabled(C::EditSerialStartNum, S(C::ComboBoxCountStyle).selected >= 0);

        const std::string_view style = SelectedItem(C::ComboBoxCountStyle);
        auto cutTo = [this](int length) {
            if (Length(C::EditSerialStartNum) > length) {
                SetText(C::EditSerialStartNum,
                        Bytes(C::EditSerialStartNum).substr(0, static_cast<std::size_t>(length)));
            }
        };
        auto clearUnlessDecimal = [this] {
            const ByteString& start = Bytes(C::EditSerialStartNum);
            if (!std::all_of(start.begin(), start.end(),
                             [](char b) { return b >= '0' && b <= '9'; })) {
                SetText(C::EditSerialStartNum, {});
            }
        };
        if (style == kStyleHexadecimal) {
            SetShown(C::LabelHex, true);
            SetLimit(C::EditSerialStartNum, 2 * n);
            cutTo(2 * n);
        } else if (style == kStyleDecimalBcd) {
            SetLimit(C::EditSerialStartNum, 2 * n);
            cutTo(2 * n);
            clearUnlessDecimal();
        } else if (style == kStyleDecimalAscii) {
            SetLimit(C::EditSerialStartNum, n);
            cutTo(n);
            clearUnlessDecimal();
        }
    }

    // ---- Page 5 ----
    int TextChoice() const { return S(C::RadioGroupTxtChoices).selected; }

    // The choice or the type changed: opens the fields they name. A field
    // of the type not chosen keeps its text aside until its type is chosen
    // again; a section the choice drops is emptied. Either is said.
    void SelectText() {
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
                    text += (text.empty() ? "" : " and ") + name;
                }
                return text;
            };
            std::string notice;
            if (!emptied.empty()) {
                notice = joined(emptied) + " emptied.";
            }
            if (!keptAside.empty()) {
                notice += (notice.empty() ? "" : " ") + joined(keptAside) +
                          " emptied; the text comes back when " +
                          std::string(characters ? kTextTypeHexadecimal : kTextTypeCharacters) +
                          " is chosen again.";
            }
            out->announcements.push_back(notice);
        }
        OnPg5Change();
    }

    // A text changed: every open field may take what is left of the room.
    void OnPg5Change() {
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

    // ---- Devices and access codes ----
    void InstallDeviceList(DeviceList list) { SetItems(C::ComboBoxDeviceSelect, DeviceRows(list)); }

    // ---- Reset and Open ----
    void Reset() {
        const Filling filling(*this);
        for (const AddressField& field : kAddressFields) {
            SetText(field.control, {});
        }
        InstallDeviceList(DeviceList::Default);
        Select(C::FileSize512RadioGroup, -1);
        Select(C::FileSize1024RadioGroup, -1);
        SetChecked(C::RadioButtonIDNR, false);
        SetChecked(C::RadioButtonFileName, false);
        for (Control c : {C::EditFile2Name, C::EditFile2Ext}) {
            SetText(c, {});
            OpenField(c, false);
        }
        SetChecked(C::CheckBoxWriteProtect, false);
        SetText(C::EditNum, ByteString(kDefaultSerialByteCount));
        SetItems(C::ComboBoxCountStyle, kCountStyles);
        SetText(C::EditSerialStartNum, {});
        Select(C::RadioGroupTxtChoices, -1);
        SetItems(C::ComboBoxTextType, kTextTypes);
        for (const TextField& field : kTextFields) {
            SetText(field.control, {}, !field.hex);
            OpenField(field.control, false);
            // The room of a new window: what a full file allowed before
            // does not hold for the next order.
            LimitField(field.control, field.hex ? kMemoStartLimit : kTextStartLimit);
        }
        lastHexLen1_ = 0;
        lastHexLen2_ = 0;
        for (ByteString& aside : kept_) {
            aside.clear();
        }
    }

    // Shows one step of reading a file, as the reading gives it.
    void Load(OrderStage stage, const StoredOrder& order) {
        switch (stage) {
        case OrderStage::Directory:
            LoadDirectory(*order.entry);
            break;
        case OrderStage::Contact:
            LoadContact(order);
            break;
        case OrderStage::Serial:
            LoadSerial(order);
            break;
        case OrderStage::Texts:
            // Runs SelectText, as a click would.
            SetItemIndex(C::RadioGroupTxtChoices, order.textChoice);
            // The start number is open before its own step: a step that
            // fails leaves it usable for the style shown.
            SetEnabled(C::EditSerialStartNum, true);
            break;
        case OrderStage::Start:
            SetEnabled(C::EditSerialStartNum, true);
            SetText(C::EditSerialStartNum, order.startNumber);
            break;
        case OrderStage::PageCodes:
            LoadTextType(order);
            break;
        case OrderStage::Shown:
            LoadTexts(order);
            // A raw image has no directory to protect.
            if (!order.directoryLayout) {
                SetChecked(C::CheckBoxWriteProtect, false);
                SetEnabled(C::CheckBoxWriteProtect, false);
            }
            break;
        }
    }

    void LoadDirectory(const DirectoryEntry& entry) {
        if (entry.isDefaultName) {
            SetChecked(C::RadioButtonIDNR, true);
            return;
        }
        OpenField(C::EditFile2Name, true);
        SetText(C::EditFile2Name, entry.name);
        OpenField(C::EditFile2Ext, true);
        SetText(C::EditFile2Ext, entry.extensionText);
        SetChecked(C::RadioButtonFileName, true);
        SetEnabled(C::RadioButtonFileName, true);
    }

    void LoadContact(const StoredOrder& order) {
        WizardEntries stored;
        CopyAddress(order, stored);
        for (const AddressField& field : kAddressFields) {
            SetText(field.control, stored.*field.entry);
        }
        // The 8K-bit and switch devices are offered by the extended list only.
        if (order.deviceRow.list == DeviceListChoice::Extended) {
            InstallDeviceList(DeviceList::C);
        }
        Select(C::ComboBoxDeviceSelect, order.deviceRow.row);

        const FileSizeChoice& size = order.fileSize;
        const Control chosen =
            size.use512Group ? C::FileSize512RadioGroup : C::FileSize1024RadioGroup;
        const Control other =
            size.use512Group ? C::FileSize1024RadioGroup : C::FileSize512RadioGroup;
        SetEnabled(chosen, true);
        if (size.use512Group || size.item >= 0) {
            SetItemIndex(chosen, size.item);
        }
        SetEnabled(other, false);
        SetItemIndex(other, -1);
        if (order.writeProtected) {
            SetEnabled(C::CheckBoxWriteProtect, true);
            SetChecked(C::CheckBoxWriteProtect, true);
        }
        if (!order.settingsTextType.empty()) {
            SetEnabled(C::ComboBoxTextType, true);
            Select(C::ComboBoxTextType, order.settingsTextType == kTextTypeCharacters ? 0 : 1);
        }
    }

    void LoadSerial(const StoredOrder& order) {
        SetShown(C::LabelHex, false);
        const int count = order.serialByteCount;
        SetText(C::EditNum, std::to_string(count));
        const std::string_view style = order.countStyle;
        if (style == kStyleHexadecimal) {
            Select(C::ComboBoxCountStyle, 0);
            SetShown(C::LabelHex, true);
            SetLimit(C::EditSerialStartNum, 2 * count);
        } else if (!style.empty()) {
            const bool binary = style == kStyleDecimalBcd;
            Select(C::ComboBoxCountStyle, binary ? 1 : 2);
            SetLimit(C::EditSerialStartNum, binary ? 2 * count : count);
        }
    }

    void LoadTextType(const StoredOrder& order) {
        if (order.textChoice <= 0) {
            return;
        }
        // Selects the text type and opens its fields for the sections that exist.
        auto openType = [&](int type, Control field1, Control field2) {
            Select(C::ComboBoxTextType, type);
            if (HasText1(order.textChoice)) {
                OpenField(field1, true);
            }
            if (HasText2(order.textChoice)) {
                OpenField(field2, true);
            }
        };
        const PageTextTypes types = TextTypesOfPages(order.pageCodes, order.directoryLayout);
        if (types.characters) {
            openType(0, C::EditCText1, C::EditCText2);
        }
        if (types.hexadecimal) {
            openType(1, C::MemoHText1, C::MemoHText2);
        }
    }

    void LoadTexts(const StoredOrder& order) {
        if (S(C::ComboBoxTextType).selected == 0) {
            SetText(C::EditCText1, order.shownText1);
            SetText(C::EditCText2, order.shownText2);
            return;
        }
        auto place = [this](Control memo, const ByteString& hex, int& lastLength) {
            if (hex.empty()) {
                return;
            }
            if (static_cast<int>(hex.size()) > S(memo).limit) {
                SetLimit(memo, static_cast<int>(hex.size()));
            }
            SetText(memo, hex);
            lastLength = static_cast<int>(hex.size());
        };
        place(C::MemoHText1, order.shownText1, lastHexLen1_);
        place(C::MemoHText2, order.shownText2, lastHexLen2_);
        // A full file: no field takes more than it holds.
        if (FreeTextRoom(f_.Entries()) <= 0) {
            SetLimit(C::EditCText1, static_cast<int>(order.texts.text1.size()));
            SetLimit(C::EditCText2, static_cast<int>(order.texts.text2.size()));
            SetLimit(C::MemoHText1, static_cast<int>(order.shownText1.size()));
            SetLimit(C::MemoHText2, static_cast<int>(order.shownText2.size()));
        }
    }

    // ---- The fields' character sets ----
    bool Accepts(Control c, char32_t ch) const {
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

    int lastHexLen1_ = 0;
    int lastHexLen2_ = 0;

private:
    WizardForm& f_;
    std::array<ByteString, kControlCount> bytes_;
    // The controls the act in progress changed, in the order they first
    // changed, and each one's state as the act found it.
    std::vector<Control> touched_;
    std::array<bool, kControlCount> touchedNow_{};
    std::array<ControlState, kControlCount> before_;
    void ClearTouched() {
        for (Control c : touched_) {
            touchedNow_[static_cast<std::size_t>(c)] = false;
        }
        touched_.clear();
    }
    // The texts of the type not chosen, kept for when it is chosen again.
    std::array<ByteString, 4> kept_;
};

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

Outcome WizardForm::ShowAccessCodeDialog() {
    return rules_->Act(Actor::Person, [&] { rules_->SetShown(Control::PasswordDlg, true); });
}

Outcome WizardForm::ConfirmAccessCode() {
    return AccessCodeChecked(codes_ != nullptr ? codes_->Check(State(Control::Password).text)
                                               : AccessCodeAnswer{});
}

Outcome WizardForm::AccessCodeChecked(const AccessCodeAnswer& answer) {
    return rules_->Act(Actor::Person, [&] {
        Outcome& out = *rules_->out;
        if (!answer.readable) {
            out.messages.push_back({MessageKind::Message, answer.reason});
            rules_->SetShown(Control::PasswordDlg, false);
            return;
        }
        for (DeviceList list : answer.granted) {
            out.messages.push_back({MessageKind::Information,
                                    "Password has been verified and changes have taken affect."});
            rules_->SetShown(Control::PasswordDlg, false);
            const Rules::Filling filling(*rules_); // a new list is no change of the order
            rules_->InstallDeviceList(list);
        }
        if (answer.granted.empty()) {
            // The dialog stays for another try, the code ready to be typed over.
            out.messages.push_back({MessageKind::Message, "Password is not a valid password."});
            out.focus = Control::Password;
        }
    });
}

Outcome WizardForm::CancelAccessCode() {
    return rules_->Act(Actor::Person, [&] {
        rules_->SetTypedText(Control::Password, "", ByteString());
        rules_->SetShown(Control::PasswordDlg, false);
    });
}

Outcome WizardForm::InstallDeviceList(DeviceList list) {
    return rules_->Act(Actor::Filling, [&] { rules_->InstallDeviceList(list); });
}

Outcome WizardForm::Reset() {
    return rules_->Act(Actor::Filling, [&] { rules_->Reset(); });
}

Outcome WizardForm::Open(std::string_view fileBytes, int bytesRead) {
    return rules_->Act(Actor::Filling, [&] {
        Outcome& out = *rules_->out;
        const ReadBuffer buffer(fileBytes);
        if (!LooksLikeProjectFile(buffer)) {
            out.accepted = false;
            out.messages.push_back({MessageKind::Message, "This is not a valid Kelmark file."});
            return;
        }
        rules_->Reset();
        modified_ = false;
        // Each step is shown as soon as it is read: an error that ends the
        // reading leaves what was read before it in place.
        ReadStoredOrder(buffer, bytesRead, [this](OrderStage stage, const StoredOrder& order) {
            rules_->Load(stage, order);
        });
    });
}

WizardEntries WizardForm::Entries() const {
    const Rules& r = *rules_;
    WizardEntries entries;
    for (const AddressField& field : kAddressFields) {
        entries.*field.entry = r.Bytes(field.control);
    }
    entries.deviceText = ByteString(r.SelectedItem(Control::ComboBoxDeviceSelect));
    entries.fileSize1024Index = State(Control::FileSize1024RadioGroup).selected;
    entries.fileSize512Index = State(Control::FileSize512RadioGroup).selected;
    entries.defaultNameChecked = State(Control::RadioButtonIDNR).checked;
    entries.specifiedNameChecked = State(Control::RadioButtonFileName).checked;
    entries.fileName = r.Bytes(Control::EditFile2Name);
    entries.fileExtension = r.Bytes(Control::EditFile2Ext);
    entries.writeProtect = State(Control::CheckBoxWriteProtect).checked;
    entries.serialByteCount = r.Bytes(Control::EditNum);
    entries.countStyle = ByteString(r.SelectedItem(Control::ComboBoxCountStyle));
    entries.serialStartNumber = r.Bytes(Control::EditSerialStartNum);
    entries.textType = ByteString(r.SelectedItem(Control::ComboBoxTextType));
    entries.charText1 = r.Bytes(Control::EditCText1);
    entries.charText2 = r.Bytes(Control::EditCText2);
    entries.hexText1 = r.Bytes(Control::MemoHText1);
    entries.hexText2 = r.Bytes(Control::MemoHText2);
    return entries;
}

WizardEntries WizardForm::EntriesAsSaved() const {
    const auto& devices = State(Control::ComboBoxDeviceSelect).items;
    return WithSaveDefaults(Entries(), devices.size() > 1 ? devices[1] : ByteString(),
                            rules_->TextChoice() >= 0);
}

Outcome WizardForm::ShowSaveDefaults() {
    const WizardEntries saved = EntriesAsSaved();
    return rules_->Act(Actor::Program, [&] {
        Rules& r = *rules_;
        if (State(Control::ComboBoxDeviceSelect).selected < 0) {
            r.Select(Control::ComboBoxDeviceSelect,
                     r.FindItem(Control::ComboBoxDeviceSelect, saved.deviceText));
        }
        if (State(Control::FileSize1024RadioGroup).selected < 0) {
            r.SetItemIndex(Control::FileSize1024RadioGroup, saved.fileSize1024Index);
        }
        if (!State(Control::RadioButtonFileName).checked) {
            r.SetChecked(Control::RadioButtonIDNR, saved.defaultNameChecked);
        }
        if (State(Control::ComboBoxCountStyle).selected < 0) {
            r.Select(Control::ComboBoxCountStyle,
                     r.FindItem(Control::ComboBoxCountStyle, saved.countStyle));
        }
        if (r.Bytes(Control::EditSerialStartNum).empty()) {
            r.SetText(Control::EditSerialStartNum, saved.serialStartNumber);
        }
        if (r.TextChoice() < 0) {
            r.SetItemIndex(Control::RadioGroupTxtChoices, 0); // omit: closes and empties the texts
        }
    });
}

Outcome WizardForm::ShowWrittenEntries(const WizardEntries& written) {
    return rules_->Act(Actor::Program, [&] {
        if (State(Control::RadioButtonFileName).checked) {
            rules_->SetText(Control::EditFile2Name, written.fileName);
            rules_->SetText(Control::EditFile2Ext, written.fileExtension);
        }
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
        if (size1024.selected == kRawSize1024Index || size512.selected == kRawSize512Index) {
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
