// Random sequences of a person's acts on the order form (typing, pasting,
// deleting, choosing, ticking, stepping, changing pages, access codes,
// Save's defaults, reset, reopening what Save would write). After every act:
// the act reports exactly the controls that changed; no field holds a
// character its filter refuses, and typing never grows a text past its
// limit; the file Save writes for the order reopens, in a fresh form and in
// one that held other orders alike, as the order, and saved unchanged it is
// the same bytes.

#include "DataText.h"
#include "FormText.h"
#include "FuzzChecks.h"
#include "ProjectFile.h"
#include "SaveCheck.h"
#include "WizardForm.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace kelmark;
using namespace kelmark::form;

namespace {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    unsigned Next() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

const std::vector<Control> kTextFields = {
    Control::CompanyName, Control::MailStop,        Control::PhoneAreaCode,
    Control::FaxNumber,   Control::FileName,        Control::FileExtension,
    Control::StartNumber, Control::Text1Characters, Control::Text2Characters,
    Control::Text1Hex,    Control::Text2Hex,        Control::SerialByteCount};
const std::vector<Control> kChoices = {Control::Device, Control::FileSizeLargeDevice,
                                       Control::CountingStyle, Control::TextSections,
                                       Control::TextType};
const std::vector<Control> kTicks = {Control::DefaultFileName, Control::OwnFileName,
                                     Control::WriteProtect};
// Pieces of typed or pasted text: every set the filters know, and what
// none of them takes.
const std::array<const char*, 16> kPieces = {
    "0",    "7",    "A",    "f",   "g",   "Z",       " ", "(-)", "\xC3\xA9", "\xE2\x82\xAC",
    "\x01", "\r\n", "12AB", "3E8", "x_.", "\xC3\xB8"};

// Codes a person may type; "code" is the only valid one.
class OneCode : public AccessCodeCheck {
public:
    AccessCodeAnswer Check(std::string_view typed) const override {
        AccessCodeAnswer answer;
        if (typed == "code") {
            answer.granted = {DeviceList::C};
        }
        return answer;
    }
};

const StampTime kTime{2026, 12, 15, 9, 0, 0};

using States = std::array<ControlState, kControlCount>;
// Copies the form's states into kept storage: after the first inputs the
// strings and lists have their room and a copy allocates nothing.
void CopyStates(const WizardForm& form, States& states) {
    for (Control c : AllControls()) {
        states[static_cast<std::size_t>(c)] = form.State(c);
    }
}
bool SameStates(const WizardForm& a, const WizardForm& b) {
    for (Control c : AllControls()) {
        if (a.State(c) != b.State(c)) {
            return false;
        }
    }
    return true;
}

// The file Save builds from these entries, naming the file in them as Save
// does; nothing where it raises an error.
std::optional<ByteString> Built(WizardEntries& entries) {
    try {
        return BuildProjectFile(entries, kTime);
    } catch (const CommandError&) {
        return std::nullopt;
    }
}

// What Save would write, if it writes anything: it reads the file back
// against the entries it built from and refuses it with a message on a
// difference.
std::optional<ByteString> SavedFile(WizardEntries entries) {
    auto file = Built(entries);
    if (file && ReadBackProblem(*file, entries)) {
        return std::nullopt;
    }
    return file;
}

int BytesRead(const ByteString& file) {
    return static_cast<int>(std::min<std::size_t>(file.size(), 600));
}

// The character set of each typed field, stated here apart from the form's
// own table so that a fault in either shows: the phone parts take ( ) + -
// and digits, the file name letters and digits, its extension digits, the
// hex memos hex digits, the start number its counting style's set, the
// count and the character texts any storable character, the address the
// storable characters code page 437 has too.
bool Takes(const WizardForm& form, Control field, char32_t c) {
    switch (field) {
    case Control::PhoneAreaCode:
    case Control::FaxNumber:
        return IsPhoneCharacter(c);
    case Control::FileName:
        return IsNameCharacter(c);
    case Control::FileExtension:
        return IsDigit(c);
    case Control::Text1Hex:
    case Control::Text2Hex:
        return IsHexDigit(c);
    case Control::StartNumber: {
        const ControlState& style = form.State(Control::CountingStyle);
        return IsStartNumberCharacter(
            c, style.selected >= 0 ? style.items[static_cast<std::size_t>(style.selected)] : "");
    }
    case Control::Text1Characters:
    case Control::Text2Characters:
    case Control::SerialByteCount:
        return IsStorableCharacter(c);
    case Control::CompanyName:
    case Control::MailStop:
        return IsAddressCharacter(c);
    default:
        std::abort(); // a field the fuzzer does not type into
    }
}

// The start number's set is the style's at the moment of each key (Save's
// default style may come after the digits); every other field's is fixed.
void CheckFilters(const WizardForm& form) {
    for (Control field : kTextFields) {
        if (field == Control::StartNumber) {
            for (char32_t c : CodePoints(form.State(field).text)) {
                Require(IsStorableCharacter(c));
            }
            continue;
        }
        for (char32_t c : CodePoints(form.State(field).text)) {
            if (!Takes(form, field, c)) {
                std::fprintf(stderr, "%s holds U+%04X: '%s'\n", std::string(NameOf(field)).c_str(),
                             static_cast<unsigned>(c), form.State(field).text.c_str());
            }
            Require(Takes(form, field, c));
        }
    }
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return text;
}

// The entries an order reopens with: Open's known changes of form (leading
// zeros of a "Decimal (BCD)" start number dropped, hex digits in upper case
// and whole bytes), nothing else. "Decimal (ASCII)" digits come back as
// typed.
void CheckSameOrder(const WizardEntries& saved, const WizardEntries& reopened) {
    Require(saved.companyName == reopened.companyName && saved.contact == reopened.contact &&
            saved.streetAddress == reopened.streetAddress && saved.mailStop == reopened.mailStop &&
            saved.city == reopened.city && saved.state == reopened.state &&
            saved.zip == reopened.zip && saved.country == reopened.country &&
            saved.phoneAreaCode == reopened.phoneAreaCode &&
            saved.phoneNumber == reopened.phoneNumber &&
            saved.faxAreaCode == reopened.faxAreaCode && saved.faxNumber == reopened.faxNumber);
    Require(saved.deviceText == reopened.deviceText);
    Require(saved.serialByteCount == reopened.serialByteCount &&
            saved.countStyle == reopened.countStyle);
    if (saved.countStyle == kStyleDecimalAscii) {
        Require(saved.serialStartNumber == reopened.serialStartNumber);
    } else if (IsDecimalStyle(saved.countStyle)) {
        auto value = [](const ByteString& digits) {
            const auto first = digits.find_first_not_of('0');
            return first == ByteString::npos ? ByteString("0") : digits.substr(first);
        };
        Require(value(saved.serialStartNumber) == reopened.serialStartNumber);
    } else {
        const std::size_t digits =
            2 * static_cast<std::size_t>(ParseInteger(saved.serialByteCount));
        ByteString start = Upper(saved.serialStartNumber);
        start.insert(0, digits > start.size() ? digits - start.size() : 0, '0');
        Require(start == reopened.serialStartNumber);
    }
    if (saved.textType == kTextTypeCharacters) {
        Require(saved.charText1 == reopened.charText1 && saved.charText2 == reopened.charText2);
    } else if (saved.textType == kTextTypeHexadecimal) {
        auto whole = [](const ByteString& hex) { return Upper(hex.size() % 2 ? "0" + hex : hex); };
        Require(whole(saved.hexText1) == reopened.hexText1 &&
                whole(saved.hexText2) == reopened.hexText2);
    }
}

// Files already shown to reopen whole: opening and saving are functions
// of the bytes alone, so a file met again (fuzzed inputs share most of
// their acts) needs no second check. Kept as 64-bit hashes in a table of
// fixed size (a newer file takes an older one's place), so that keeping
// one allocates nothing between inputs, which the leak check would take
// for a leak.
class CheckedFiles {
public:
    bool Contains(const ByteString& file) const {
        const std::uint64_t hash = Hash(file);
        return table_[hash % table_.size()] == hash;
    }
    void Add(const ByteString& file) {
        const std::uint64_t hash = Hash(file);
        table_[hash % table_.size()] = hash;
    }

private:
    static std::uint64_t Hash(const ByteString& file) {
        return std::hash<std::string_view>{}(file) | 1; // never the empty slot's 0
    }
    std::array<std::uint64_t, 1 << 16> table_{};
};

// The form a saved file is reopened in besides a fresh one, kept from one
// check to the next: Open resets every page, so what an earlier file left
// must not show.
struct Reopening {
    WizardForm reused;
    CheckedFiles checked;
};

// Saved, the order reopens whole, and saved again unchanged it is the same
// file: the same bytes, so the same check code.
void CheckReopens(const WizardEntries& saved, Reopening& r) {
    WizardEntries named = saved;
    const auto file = Built(named);
    // A file already checked needs no second look; one that Save refuses
    // is not written.
    if (!file || r.checked.Contains(*file) || ReadBackProblem(*file, named)) {
        return;
    }
    WizardForm fresh;
    const Outcome opened = fresh.Open(*file, BytesRead(*file));
    Require(opened.accepted && opened.messages.empty() && !fresh.Modified());
    CheckSameOrder(saved, fresh.Entries());
    const auto again = SavedFile(fresh.EntriesAsSaved());
    Require(again.has_value());
    if (*again != *file) {
        for (std::size_t at = 0; at < file->size(); ++at) {
            if (at >= again->size() || (*again)[at] != (*file)[at]) {
                std::fprintf(stderr, "saved again, the file differs from offset %zu\n", at);
                break;
            }
        }
    }
    Require(*again == *file);
    r.reused.Open(*file, BytesRead(*file));
    Require(SameStates(r.reused, fresh));
    r.checked.Add(*file);
}

std::string Text(Bytes& in) {
    std::string text;
    for (unsigned n = in.Next() % 4 + 1; n > 0; --n) {
        text += kPieces[in.Next() % kPieces.size()];
    }
    return text;
}

void Act(WizardForm& form, Bytes& in, WizardEntries& lastChecked, Reopening& reopening) {
    const unsigned op = in.Next() % 11;
    if (op == 7) { // a code typed into the dialog, then OK
        form.OpenAccessCodeDialog();
        form.EditText(Control::AccessCode, in.Next() % 2 == 0 ? "code" : "cod");
    }
    static States before;
    CopyStates(form, before);
    const bool modifiedBefore = form.Modified();
    bool program = false;
    Outcome outcome;
    switch (op) {
    case 0: { // typed or pasted text over a selection
        const Control field = kTextFields[in.Next() % kTextFields.size()];
        const int length = CharacterCount(form.State(field).text);
        const int start = length == 0 ? 0 : static_cast<int>(in.Next() % (length + 1));
        const int end = std::min(length, start + static_cast<int>(in.Next() % 3));
        outcome = form.TypeText(field, start, end, Text(in));
        const int after = CharacterCount(form.State(field).text);
        if (outcome.accepted) {
            Require(after <= std::max(length, before[static_cast<std::size_t>(field)].limit));
            for (char32_t c : CodePoints(outcome.inserted)) {
                Require(Takes(form, field, c));
            }
        }
        break;
    }
    case 1: { // a run deleted, or any text offered as an edit
        const Control field = kTextFields[in.Next() % kTextFields.size()];
        std::u32string text = CodePoints(form.State(field).text);
        if (in.Next() % 4 == 0) {
            outcome = form.EditText(field, Text(in));
            break;
        }
        const std::size_t at = text.empty() ? 0 : in.Next() % text.size();
        text.erase(at, in.Next() % 3);
        outcome = form.EditText(field, Utf8(text));
        break;
    }
    case 2:
        outcome = form.ChooseItem(kChoices[in.Next() % kChoices.size()],
                                  static_cast<int>(in.Next() % 6) - 1);
        break;
    case 3:
        outcome = form.Check(kTicks[in.Next() % kTicks.size()], in.Next() % 2 == 0);
        break;
    case 4:
        outcome = form.StepCount(in.Next() % 2 == 0 ? 1 : -1);
        break;
    case 5:
        outcome = form.RequestPage(static_cast<int>(in.Next() % 8) - 1);
        break;
    case 6:
        outcome = form.FocusEntered(Control::TextSections);
        break;
    case 7:
        outcome = form.ConfirmAccessCode();
        program = true;
        break;
    case 8:
        outcome = form.FillInSaveDefaults();
        program = true;
        break;
    case 9:
        outcome = form.Reset();
        program = true;
        break;
    default:
        if (const auto file = SavedFile(form.EntriesAsSaved())) {
            outcome = form.Open(*file, BytesRead(*file));
            Require(outcome.accepted && outcome.messages.empty());
            program = true;
        }
        break;
    }
    // Exactly the controls that changed are reported.
    for (Control c : AllControls()) {
        const bool changed = before[static_cast<std::size_t>(c)] != form.State(c);
        const bool reported =
            std::find(outcome.changed.begin(), outcome.changed.end(), c) != outcome.changed.end();
        if (!(changed == reported || (reported && (op == 0 || op == 1)))) {
            std::fprintf(stderr, "act %u: %s %s\n", op, std::string(NameOf(c)).c_str(),
                         changed ? "changed, not reported" : "reported, not changed");
            std::abort();
        }
    }
    if (program && op != 10) {
        Require(form.Modified() == modifiedBefore);
    }
    CheckFilters(form);
    // An order not checked yet: saved, it reopens whole.
    WizardEntries entries = form.EntriesAsSaved();
    if (entries != lastChecked) {
        CheckReopens(entries, reopening);
        lastChecked = std::move(entries);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const OneCode codes;
    static Reopening reopening;
    WizardForm form(&codes);
    Bytes in(data, size);
    WizardEntries lastChecked;
    lastChecked.companyName = "\xFF"; // no order a person can type
    for (int acts = 0; acts < 16 && !in.Empty(); ++acts) {
        Act(form, in, lastChecked, reopening);
    }
    return 0;
}
