#pragma once
// The order form's rules (WizardForm::Rules), shared by the files that
// define them: the pages' rules (WizardForm.cpp), opening an order and
// Save's entries (WizardFormOrder.cpp), the access codes
// (WizardFormAccessCodes.cpp). Private to the form.

#include "WizardForm.h"

#include "CommandErrors.h"
#include "FormText.h"
#include "StoredOrder.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace kelmark::form {

inline constexpr int kTextStartLimit = 121;
inline constexpr int kMemoStartLimit = 100;

inline const std::vector<std::string_view> kCountStyles = {kStyleHexadecimal, kStyleDecimalBcd,
                                                           kStyleDecimalAscii};
inline const std::vector<std::string_view> kTextTypes = {kTextTypeCharacters, kTextTypeHexadecimal};
inline const std::vector<std::string_view> kTextChoices = {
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
inline const AddressField kAddressFields[] = {
    {Control::CompanyName, 40, false, &WizardEntries::companyName},
    {Control::Contact, 40, false, &WizardEntries::contact},
    {Control::StreetAddress, 40, false, &WizardEntries::streetAddress},
    {Control::MailStop, 10, false, &WizardEntries::mailStop},
    {Control::City, 30, false, &WizardEntries::city},
    {Control::State, 10, false, &WizardEntries::state},
    {Control::Zip, 10, false, &WizardEntries::zip},
    {Control::Country, 20, false, &WizardEntries::country},
    {Control::PhoneAreaCode, 10, true, &WizardEntries::phoneAreaCode},
    {Control::PhoneNumber, 10, true, &WizardEntries::phoneNumber},
    {Control::FaxAreaCode, 10, true, &WizardEntries::faxAreaCode},
    {Control::FaxNumber, 10, true, &WizardEntries::faxNumber},
};

// The four text fields of page 5: section 1 or 2, characters or hex digits.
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

inline std::vector<std::string> Strings(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}
// An item's row in a list of items; -1 for an item the list has not.
inline int RowOf(const std::vector<std::string_view>& items, std::string_view item) {
    const auto found = std::find(items.begin(), items.end(), item);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}
// The captions of a file size group's items.
template <std::size_t N> std::vector<std::string> Captions(const FileSize (&sizes)[N]) {
    std::vector<std::string> captions;
    for (const FileSize& size : sizes) {
        captions.emplace_back(size.caption);
    }
    return captions;
}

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

    // Tells the person of a change they did not make themselves (a field
    // a choice put aside or brought back, characters left out): once, in
    // the act's outcome, which a view shows on the page and to a screen
    // reader. Filling the pages from a file tells nothing.
    void Say(std::string text) {
        if (out != nullptr && actor != Actor::Filling) {
            out->announcements.push_back(std::move(text));
        }
    }
    bool Telling() const { return out != nullptr && actor != Actor::Filling; }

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
        KeepStartNumber(c, bytes);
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
        KeepStartNumber(c, bytes);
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
        case Control::SerialByteCount:
            OnPg4Change();
            break;
        case Control::Text1Characters:
        case Control::Text2Characters:
        case Control::Text1Hex:
        case Control::Text2Hex:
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
        if (c == Control::FileSizeLargeDevice || c == Control::FileSizeSmallDevice) {
            SelectFileSize();
        } else if (c == Control::TextSections) {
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
        if (c == Control::DefaultFileName || c == Control::OwnFileName) {
            const Control other =
                c == Control::DefaultFileName ? Control::OwnFileName : Control::DefaultFileName;
            if (S(other).checked) {
                Touch(other, true);
                S(other).checked = false;
            }
            OpenNameFields(c == Control::OwnFileName);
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
    void Start();

    // ---- Page 2 to 4 ----
    void DeviceSelectChange();
    void SelectFileSize();
    void OpenNameFields(bool open);
    // The name typed, "ABCD.7", or empty when neither part is.
    std::string TypedFileName() const;
    // A person's choice between the default name and their own: a typed
    // name the default puts out of use is said, and so is its return.
    void TellNameInUse(bool inUse);

    int SerialByteCount() const { return ParseInteger(Bytes(Control::SerialByteCount)); }

    void StepCount(int step);
    void OnPg4Change();
    // The start number a count or a style leaves of the one last typed
    // (or opened, or filled in by Save): cut to the digits the count
    // holds, set aside while the style cannot take its characters.
    void FitStartNumber(std::string_view style, int digits);
    void KeepStartNumber(Control c, const ByteString& bytes) {
        if (c == Control::StartNumber && !fittingStart_) {
            startAsTyped_ = bytes;
        }
    }

    // ---- Page 5 ----
    int TextChoice() const { return S(Control::TextSections).selected; }

    // The choice or the type changed: opens the fields they name. A field
    // of the type not chosen keeps its text aside until its type is chosen
    // again; a section the choice drops is emptied. Either is said.
    void SelectText();

    // A text changed: every open field may take what is left of the room.
    void OnPg5Change();

    // ---- Devices and access codes ----
    void InstallDeviceList(DeviceList list) { SetItems(Control::Device, DeviceRows(list)); }
    // A list granted by an access code: the device chosen stays chosen
    // where the new list offers it too; otherwise it is cleared, and said.
    void GrantDeviceList(DeviceList list);

    // ---- Typing ----
    // What typing offered into a field would leave out, and why, naming
    // the characters; empty when everything goes in (and for secrets).
    std::string LeftOutNotice(Control c, std::string_view offeredUtf8,
                              int lengthAfterRemovingSelection) const;

    // ---- Reset and Open ----
    void Reset();

    // Shows one step of reading a file, as the reading gives it.
    void Load(OrderStage stage, const StoredOrder& order);
    void LoadDirectory(const DirectoryEntry& entry);
    void LoadContact(const StoredOrder& order);
    void LoadSerial(const StoredOrder& order);
    void LoadTextType(const StoredOrder& order);
    void LoadTexts(const StoredOrder& order);

    // ---- The fields' character sets ----
    bool Accepts(Control c, char32_t ch) const;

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
    // The texts of the fields a text choice or type closed, kept for when
    // they open again.
    std::array<ByteString, 4> kept_;
    // The start number as last typed, opened or filled in; the field shows
    // what the count and the style leave of it.
    ByteString startAsTyped_;
    bool fittingStart_ = false;
    // What a size without a file name put aside: the name choice, the
    // name, and write protection, for when a size with a name is chosen.
    struct NameAside {
        bool held = false;
        bool defaultName = false;
        bool specifiedName = false;
        bool writeProtect = false;
        ByteString name, extension;
    } nameAside_;
    void PutNameAside();
    void BringNameBack();
    std::vector<std::string> NameParts(const NameAside& aside) const;

public:
    // Everything put aside is forgotten: a reset for another order.
    void ForgetAside() {
        kept_ = {};
        startAsTyped_.clear();
        nameAside_ = {};
    }
};

} // namespace kelmark::form
