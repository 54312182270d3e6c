// The order form for the page: every act of a person goes in by the
// control's object name, and what changed comes out as plain JavaScript
// values. Save, the memory map and the order's mail are the desktop's
// commands without their dialogs: the page downloads what Save builds, and
// prints the order summary the desktop prints.
#include "AccessHashes.h"
#include "CommandErrors.h"
#include "FormText.h"
#include "ImageMap.h"
#include "OrderMail.h"
#include "ProjectFile.h"
#include "ProjectReader.h"
#include "StoredAccessCodes.h"
#include "SummaryContent.h"
#include "WizardForm.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <optional>
#include <stdexcept>

using emscripten::val;
using namespace kelmark;
using namespace kelmark::form;

namespace {

val ToUint8Array(std::string_view bytes) {
    const val view(emscripten::typed_memory_view(
        bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
    val copy = val::global("Uint8Array").new_(bytes.size());
    copy.call<void>("set", view);
    return copy;
}

val Strings(const std::vector<std::string>& texts) {
    val array = val::array();
    for (const std::string& text : texts) {
        array.call<void>("push", text);
    }
    return array;
}

const char* KindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Notebook:
        return "notebook";
    case ControlKind::Edit:
        return "edit";
    case ControlKind::Memo:
        return "memo";
    case ControlKind::DropDownList:
        return "list";
    case ControlKind::RadioGroup:
        return "radio-group";
    case ControlKind::RadioButton:
        return "radio";
    case ControlKind::CheckBox:
        return "check";
    case ControlKind::CountField:
        return "count";
    case ControlKind::Label:
        return "label";
    case ControlKind::Dialog:
        return "dialog";
    case ControlKind::SecretEdit:
        return "secret";
    }
    return "";
}

// Every kind's name, as src/web/page/form-contract.js lists them.
val KindNames() {
    val names = val::array();
    for (int kind = 0; kind <= static_cast<int>(ControlKind::SecretEdit); ++kind) {
        names.call<void>("push", std::string(KindName(static_cast<ControlKind>(kind))));
    }
    return names;
}

const char* MessageKindName(MessageKind kind) {
    switch (kind) {
    case MessageKind::Message:
        return "message";
    case MessageKind::Information:
        return "information";
    case MessageKind::Error:
        return "error";
    }
    return "";
}

val MessageKindNames() {
    val names = val::array();
    for (MessageKind kind : {MessageKind::Message, MessageKind::Information, MessageKind::Error}) {
        names.call<void>("push", std::string(MessageKindName(kind)));
    }
    return names;
}

val OutcomeValue(const Outcome& outcome) {
    val result = val::object();
    val changed = val::array();
    for (Control control : outcome.changed) {
        changed.call<void>("push", std::string(NameOf(control)));
    }
    result.set("changed", changed);
    val messages = val::array();
    for (const Message& message : outcome.messages) {
        val item = val::object();
        item.set("kind", std::string(MessageKindName(message.kind)));
        item.set("text", message.text);
        messages.call<void>("push", item);
    }
    result.set("messages", messages);
    result.set("announcements", Strings(outcome.announcements));
    result.set("focus", outcome.focus == Control::None ? val::null()
                                                       : val(std::string(NameOf(outcome.focus))));
    result.set("accepted", outcome.accepted);
    result.set("inserted", outcome.inserted);
    result.set("caret", outcome.caret);
    return result;
}

// A map's byte roles (by offset) and bytes, with what the page needs to
// draw any map: by role number the role's words and its key (what the
// page's style sheet colours), the numbers in the legend's order, and the
// image's size.
void SetMap(val& result, const ImageMap* map) {
    if (map) {
        std::string roles;
        for (ByteRole role : map->roles) {
            roles.push_back(static_cast<char>(role));
        }
        result.set("roles", ToUint8Array(roles));
        result.set("bytes", ToUint8Array(map->bytes));
    }
    val names = val::array();
    val keys = val::array();
    for (int role = 0; role < kByteRoleCount; ++role) {
        names.call<void>("push", std::string(RoleName(static_cast<ByteRole>(role))));
        keys.call<void>("push", std::string(RoleKey(static_cast<ByteRole>(role))));
    }
    val legend = val::array();
    for (ByteRole role : kLegendOrder) {
        legend.call<void>("push", static_cast<int>(role));
    }
    result.set("roleNames", names);
    result.set("roleKeys", keys);
    result.set("legendOrder", legend);
    result.set("imageBytes", static_cast<int>(kImageBytes));
}

// The order summary as the page prints it: { fileName, checkCode,
// sections: [{ title, rows: [[caption, value]] }], mapText } and the map.
val SummaryValue(const summary::SummaryContent& content) {
    val result = val::object();
    result.set("fileName", content.fileName);
    result.set("checkCode", content.checkCode);
    val sections = val::array();
    for (const summary::ContentSection& section : content.sections) {
        val rows = val::array();
        for (const auto& [caption, value] : section.rows) {
            val row = val::array();
            row.call<void>("push", caption);
            row.call<void>("push", value);
            rows.call<void>("push", row);
        }
        val item = val::object();
        item.set("title", section.title);
        item.set("rows", rows);
        sections.call<void>("push", item);
    }
    result.set("sections", sections);
    result.set("mapText", content.mapText);
    SetMap(result, content.map ? &*content.map : nullptr);
    return result;
}

StampTime StampOf(const val& object) {
    StampTime time;
    time.year = object["year"].as<int>();
    time.month = object["month"].as<int>();
    time.day = object["day"].as<int>();
    time.hour = object["hour"].as<int>();
    time.minute = object["minute"].as<int>();
    time.second = object["second"].as<int>();
    return time;
}

// The codes of the page's settings file. A hash that is no hash of this
// program's makes the settings unreadable: no code is accepted at all, as
// on the desktop.
class SettingsAccessCodes {
public:
    SettingsAccessCodes(const val& hashes, const std::string& settingsName)
        : codes_(Stored(hashes),
                 "The access code settings in " + settingsName +
                     " cannot be read, so no password can be accepted. Please ask the maker of "
                     "this page to repair or remove that file.") {}

    const AccessCodeCheck* Check() const { return &codes_; }

private:
    // The three stored texts: the default hash where the settings give
    // none (no list at all, or no entry for a code); none (unreadable) for
    // a list that is not of three, or an entry that is not text.
    static std::array<std::optional<std::string>, 3> Stored(const val& hashes) {
        std::array<std::optional<std::string>, 3> stored;
        const bool none = hashes.isUndefined() || hashes.isNull();
        if (!none && (!hashes.isArray() || hashes["length"].as<int>() != 3)) {
            return stored;
        }
        for (std::size_t i = 0; i < stored.size(); ++i) {
            const val text = none ? val::undefined() : hashes[static_cast<int>(i)];
            if (text.isUndefined()) {
                stored[i] = std::string(kDefaultAccessHashes[i]);
            } else if (text.isString()) {
                stored[i] = text.as<std::string>();
            }
        }
        return stored;
    }

    StoredAccessCodes codes_;
};

Control Named(const std::string& name) {
    if (const auto control = ControlNamed(name)) {
        return *control;
    }
    throw std::invalid_argument("no control named " + name);
}

class PageForm {
public:
    PageForm(const val& accessHashes, const std::string& settingsName)
        : codes_(accessHashes, settingsName), form_(codes_.Check()) {}

    val Controls() const {
        val array = val::array();
        for (Control control : AllControls()) {
            const ControlInfo& info = InfoOf(control);
            val item = val::object();
            item.set("name", std::string(info.name));
            item.set("kind", std::string(KindName(info.kind)));
            item.set("page", info.page);
            item.set("required", info.required);
            item.set("spoken", std::string(info.spoken));
            array.call<void>("push", item);
        }
        return array;
    }

    // A control's state; undefined for a name the form does not know (a
    // fault of the page, which then fails where it reads the state).
    val State(const std::string& name) const {
        const std::optional<Control> control = ControlNamed(name);
        if (!control) {
            return val::undefined();
        }
        const ControlState& state = form_.State(*control);
        val result = val::object();
        result.set("text", state.text);
        result.set("checked", state.checked);
        result.set("selected", state.selected);
        result.set("items", Strings(state.items));
        result.set("enabled", state.enabled);
        result.set("shown", state.shown);
        result.set("limit", state.limit);
        result.set("readOnly", state.readOnly);
        result.set("colour", std::string(state.colour == Colour::Window   ? "window"
                                         : state.colour == Colour::Parent ? "parent"
                                                                          : "standard"));
        return result;
    }

    val EditText(const std::string& name, const std::string& text) {
        return Run([&] { return form_.EditText(Named(name), text); });
    }
    val TypeText(const std::string& name, int start, int end, const std::string& text) {
        return Run([&] { return form_.TypeText(Named(name), start, end, text); });
    }
    val ChooseItem(const std::string& name, int index) {
        return Run([&] { return form_.ChooseItem(Named(name), index); });
    }
    val FocusEntered(const std::string& name) {
        return Run([&] { return form_.FocusEntered(Named(name)); });
    }
    val Check(const std::string& name, bool checked) {
        return Run([&] { return form_.Check(Named(name), checked); });
    }
    val StepCount(int step) {
        return Run([&] { return form_.StepCount(step); });
    }
    val RequestPage(int index) {
        return Run([&] { return form_.RequestPage(index); });
    }
    val OpenAccessCodeDialog() {
        return Run([&] { return form_.OpenAccessCodeDialog(); });
    }
    val ConfirmAccessCode() {
        return Run([&] { return form_.ConfirmAccessCode(); });
    }
    val CancelAccessCode() {
        return Run([&] { return form_.CancelAccessCode(); });
    }

    // Opens the first bytes of a file (the page reads at most 600).
    val Open(const std::string& bytes) {
        const int bytesRead = static_cast<int>(std::min(bytes.size(), kMaxBytesRead));
        return Run(
            [&] { return form_.Open(std::string_view(bytes).substr(0, bytesRead), bytesRead); });
    }

    bool Modified() const { return form_.Modified(); }
    int PageShown() const { return form_.PageShown(); }
    // The name of the control the keyboard starts at on a page, or null.
    val FirstInput(int page) const {
        const Control control = form_.FirstInput(page);
        return control == Control::None ? val::null() : val(std::string(NameOf(control)));
    }

    // The keys a field's characters come from now: "digits", "phone",
    // "hex-digits" or "text" (the page sets its on-screen keyboard by it).
    std::string Keys(const std::string& name) const {
        switch (form_.KeysOf(Named(name))) {
        case FieldKeys::Digits:
            return "digits";
        case FieldKeys::Phone:
            return "phone";
        case FieldKeys::HexDigits:
            return "hex-digits";
        case FieldKeys::Text:
            break;
        }
        return "text";
    }

    // Whether page 0 to 5 may be left as it is now.
    bool PageComplete(int page) const { return form_.PageComplete(page); }
    // The names of every required input the page still misses, in the
    // page's order (the first is where a refused page change leads).
    val MissingInputs(int page) const {
        val names = val::array();
        for (Control control : form_.MissingInputs(page)) {
            names.call<void>("push", std::string(NameOf(control)));
        }
        return names;
    }

    // The name the desktop's save dialog proposes for the order as it is.
    std::string ProposedFileName() const { return form_.ProposedFileName(); }

    // Save, the form's: { outcome, bytes, name } or { outcome } with the
    // message that stopped it. The page downloads the bytes under name.
    val Save(const val& stamp) {
        val result = val::object();
        const std::string name = form_.ProposedFileName();
        SaveBuild build = form_.BuildSave(StampOf(stamp));
        if (!build.file.empty()) {
            Join(build.outcome, form_.Saved(name + " in your downloads", build.notes));
            result.set("bytes", ToUint8Array(build.file));
            result.set("name", name);
        }
        result.set("outcome", OutcomeValue(build.outcome));
        return result;
    }

    // The Save page's map of the order as Save would build it now, with the
    // message Save would give, if any, and the check code of the file.
    val MemoryMap(const val& stamp) const {
        val result = val::object();
        const SavePreview preview = form_.PreviewSave(StampOf(stamp));
        SetMap(result, preview.built ? &preview.map : nullptr);
        if (preview.built) {
            result.set("description", preview.description);
        }
        result.set("problem", preview.problem);
        result.set("checkCode", preview.checkCode);
        result.set("checkCodeLine", preview.checkCodeLine);
        return result;
    }

    // The order summary of the file Save would write now, stamped with the
    // page's date stamp and named as Save names it, marked as not saved
    // yet; or { problem } with the message Save would give instead.
    val Summary(const val& stamp) const {
        const SavePreview preview = form_.PreviewSave(StampOf(stamp));
        if (!preview.built || !preview.problem.empty()) {
            val result = val::object();
            result.set("problem", preview.problem);
            return result;
        }
        summary::SummaryContent content =
            summary::SummarizeContent(preview.map.file, form_.ProposedFileName());
        summary::MarkNotSavedYet(content);
        return SummaryValue(content);
    }

    // The subject and body of the mail that carries a saved order.
    val Mail(const std::string& fileName) const {
        const WizardEntries entries = form_.Entries();
        val result = val::object();
        result.set("subject", OrderMailSubject(entries, fileName));
        result.set("body", OrderMailBody(entries, fileName));
        return result;
    }

private:
    // An act's outcome; a core error, or an act on a control the form does
    // not know (a fault of the page), ends it with an error message
    // rather than an exception the page cannot read.
    template <typename Act> val Run(Act act) {
        Outcome outcome;
        try {
            return OutcomeValue(act());
        } catch (const CommandError& error) {
            outcome.messages.push_back({MessageKind::Error, FromFileBytes(error.what())});
        } catch (const std::invalid_argument& error) {
            outcome.messages.push_back({MessageKind::Error, error.what()});
            outcome.accepted = false;
        }
        return OutcomeValue(outcome);
    }

    SettingsAccessCodes codes_;
    WizardForm form_;
};

// The iterations of a hash the maker's settings command writes: the
// desktop's --set-access-code writes as many.
constexpr int kWrittenAccessIterations = 20000;

// The stored hash of a new access code (UTF-8, as typed) with the salt given
// (kAccessSaltLength random bytes, as a Uint8Array): what the page's
// settings file keeps, for scripts/web-settings.
std::string NewStoredAccessHash(const std::string& code, const std::string& salt) {
    if (salt.size() != kAccessSaltLength) {
        throw std::invalid_argument("the salt must be " + std::to_string(kAccessSaltLength) +
                                    " bytes");
    }
    return StoredAccessHash(code, salt, kWrittenAccessIterations);
}

} // namespace

EMSCRIPTEN_BINDINGS(kelmark_form) {
    emscripten::class_<PageForm>("WizardForm")
        .constructor<val, std::string>()
        .function("controls", &PageForm::Controls)
        .function("state", &PageForm::State)
        .function("editText", &PageForm::EditText)
        .function("typeText", &PageForm::TypeText)
        .function("chooseItem", &PageForm::ChooseItem)
        .function("focusEntered", &PageForm::FocusEntered)
        .function("check", &PageForm::Check)
        .function("stepCount", &PageForm::StepCount)
        .function("requestPage", &PageForm::RequestPage)
        .function("openAccessCodeDialog", &PageForm::OpenAccessCodeDialog)
        .function("confirmAccessCode", &PageForm::ConfirmAccessCode)
        .function("cancelAccessCode", &PageForm::CancelAccessCode)
        .function("open", &PageForm::Open)
        .function("modified", &PageForm::Modified)
        .function("pageShown", &PageForm::PageShown)
        .function("firstInput", &PageForm::FirstInput)
        .function("keys", &PageForm::Keys)
        .function("pageComplete", &PageForm::PageComplete)
        .function("missingInputs", &PageForm::MissingInputs)
        .function("proposedFileName", &PageForm::ProposedFileName)
        .function("save", &PageForm::Save)
        .function("memoryMap", &PageForm::MemoryMap)
        .function("summary", &PageForm::Summary)
        .function("mail", &PageForm::Mail);
    // The names of the kinds of controls and messages, which the page's
    // form-contract.js lists too.
    emscripten::function("controlKinds", &KindNames);
    emscripten::function("messageKinds", &MessageKindNames);
    emscripten::function(
        "isOneMailAddress", +[](const std::string& text) { return IsOneMailAddress(text); });
    emscripten::function("storedAccessHash", &NewStoredAccessHash);
    emscripten::constant("accessSaltLength", static_cast<int>(kAccessSaltLength));
    // Open's rules for a file the page reads: a message refusing one too
    // large to be a project file (null when it may be opened), and how
    // many of its first bytes Open takes.
    emscripten::function(
        "oversizedFileMessage", +[](double size, const std::string& name) {
            const auto message = OversizedFileMessage(static_cast<std::uint64_t>(size), name);
            return message ? val(*message) : val::null();
        });
    emscripten::constant("bytesOpened", static_cast<int>(kMaxBytesRead));
    // The order summary of a file the page saved (its bytes and the name
    // it was saved under), as the desktop prints that file's.
    emscripten::function(
        "fileSummary", +[](const std::string& bytes, const std::string& name) {
            try {
                return SummaryValue(summary::SummarizeContent(bytes, name));
            } catch (const CommandError& error) {
                val result = val::object();
                result.set("problem", FromFileBytes(error.what()));
                return result;
            }
        });
    // A field's limit when it has none of its own.
    emscripten::constant("noLimit", kNoLimit);
    emscripten::constant("saveChangesQuestion", std::string(kSaveChangesQuestion));
    // The serial byte count's bounds.
    emscripten::constant("fewestSerialBytes", kFewestSerialBytes);
    emscripten::constant("mostSerialBytes", kMostSerialBytes);
}
