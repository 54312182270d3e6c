#pragma once
// The order form: the state of every control of the six pages and of the
// access-code dialog, and the rules that a person's acts set off. A view
// (the desktop window, the browser page) draws the controls from State(),
// hands every act of a person to the form, and redraws the controls the
// Outcome names. The form never sees a widget; the file builders take its
// Entries().
//
// Strings: UTF-8 at this boundary (texts, items, messages); Windows-1252 byte
// strings only in WizardEntries and in the bytes of a file (see
// FormControls.h).

#include "DeviceSizing.h"
#include "FormControls.h"
#include "ImageMap.h"
#include "WizardEntries.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmark::form {

enum class MessageKind {
    Message,     // a plain message box with an OK button
    Information, // an information box with an OK button
    Error,       // an error box: a core error ended the act
};

struct Message {
    MessageKind kind = MessageKind::Message;
    std::string text; // UTF-8

    bool operator==(const Message&) const = default;
};

// What an act did, for the view to show.
struct Outcome {
    // The controls whose state changed, each once, in the order they first
    // changed. A view redraws exactly these.
    std::vector<Control> changed;
    // Message boxes to show, in order.
    std::vector<Message> messages;
    // What a screen reader should say beyond the changed controls' own
    // values (a field the act emptied).
    std::vector<std::string> announcements;
    // Where the keyboard focus goes (the first missing input of a page
    // that cannot be left); None leaves it where it is.
    Control focus = Control::None;
    // False when the act was refused: the page stays, the text was not
    // taken, the file was not accepted.
    bool accepted = true;
    // TypeText: what was inserted (UTF-8) and the caret after it, in
    // characters from the start of the text.
    std::string inserted;
    int caret = -1;
};

// The outcome of a later act after an earlier one, as one: the changed
// controls once each, messages and announcements in order, the later focus
// where it names one.
void Join(Outcome& into, const Outcome& later);

// The access codes: the form asks which device lists a typed code grants;
// how the codes are kept (hashed settings, a web page's own store) is the
// front end's.
struct AccessCodeAnswer {
    // False when the codes cannot be read at all: reason says why (UTF-8)
    // and no code is accepted.
    bool readable = true;
    std::string reason;
    std::vector<DeviceList> granted; // in the order A, B, C
};
class AccessCodeCheck {
public:
    virtual ~AccessCodeCheck() = default;
    virtual AccessCodeAnswer Check(std::string_view typedUtf8) const = 0;
};

// What Save would write now, for the Save page.
struct SavePreview {
    // The image as Save would build it (its defaults for choices not made);
    // without one (built false) when the entries cannot be built at all.
    bool built = false;
    ImageMap map;
    std::string description; // the image in words, for a screen reader
    std::string startNumber; // the serial start number as Save writes it (UTF-8)
    // The message Save would give instead of writing (UTF-8); empty when
    // it would write.
    std::string problem;
    // The check code of the file Save would write ("XXXX-XXXX"), empty
    // when it would not write; and the line the Save page shows for it.
    std::string checkCode;
    std::string checkCodeLine;
};

// Save's file, built: the view writes or downloads the bytes and then calls
// Saved with the notes.
struct SaveBuild {
    Outcome outcome;   // the defaults and the written entries shown, or why Save stopped
    ByteString file;   // empty when Save stopped (outcome.messages says why)
    std::string notes; // what Save filled in or wrote otherwise (UTF-8), for Saved
};

// What a view asks before a changed order is set aside (Open, closing):
// Yes saves it first, No drops it, Cancel keeps it.
inline constexpr std::string_view kSaveChangesQuestion =
    "The order has changes that have not been saved.  Save them first?";

// The largest file Open reads: a project file is far smaller, so a larger
// one is refused before it is read.
inline constexpr std::uint64_t kLargestFileOpened = 64 * 1024;
// Open's message for a file of that size named so (UTF-8), or nothing when
// it may be opened.
std::optional<std::string> OversizedFileMessage(std::uint64_t size, std::string_view fileName);

class FormRules;

class WizardForm {
public:
    // codes may be null: then no code is accepted.
    explicit WizardForm(const AccessCodeCheck* codes = nullptr);
    ~WizardForm();
    WizardForm(const WizardForm&) = delete;
    WizardForm& operator=(const WizardForm&) = delete;

    const ControlState& State(Control control) const;
    int PageShown() const { return State(Control::Pages).selected; }

    // Whether a person changed an entry since the start, the last Open or
    // MarkUnmodified (a Save). What the program fills in does not count.
    bool Modified() const;
    void MarkUnmodified();

    // ---- A person's acts ----

    // A person edited a field and left this whole text in it (typing in a
    // widget that keeps its own caret and undo). Refused, changing nothing,
    // when the text breaks the field's filter or a limit it did not break
    // before (see Keeps).
    Outcome EditText(Control field, std::string_view utf8);
    // Text typed or pasted over the characters [selectionStart,
    // selectionEnd): the field's filter and limit decide what goes in.
    // The outcome holds what was inserted and the caret after it; what
    // was left out is said in its announcements. A view whose widget
    // keeps its own undo history inserts outcome.inserted itself: its
    // EditText of the text that leaves then changes nothing.
    Outcome TypeText(Control field, int selectionStart, int selectionEnd,
                     std::string_view offeredUtf8);
    // A row picked in a drop-down list, an item clicked in a radio group.
    Outcome ChooseItem(Control control, int index);
    // The focus entered a control (the text choices select the text again).
    Outcome FocusEntered(Control control);
    // A radio button or check box ticked (true) or cleared.
    Outcome Check(Control control, bool checked);
    // One step of the serial byte count (+1 up, -1 down).
    Outcome StepCount(int step);
    // Back, Next, a tab or a key asks for page index 0 to 5. Refused with a
    // message while the page shown misses a required entry.
    Outcome RequestPage(int index);
    // The view turned to page index 0 to 5 without a request (the program
    // shows a page of its own accord): no page check.
    Outcome TurnToPage(int index);
    // Edit, Settings...: the access-code dialog is shown.
    Outcome OpenAccessCodeDialog();
    // OK and Cancel of the access-code dialog. OK checks the code typed with
    // the AccessCodeCheck given: a valid one installs its device list and
    // closes the dialog, a wrong one is reported and the dialog stays for
    // another try, the focus on the code.
    Outcome ConfirmAccessCode();
    Outcome CancelAccessCode();
    // OK where the front end checks the code itself (on a thread of its
    // own, or with an asynchronous crypto interface): the answer it got
    // for the code typed, applied as ConfirmAccessCode applies its own.
    Outcome AccessCodeChecked(const AccessCodeAnswer& answer);

    // ---- The whole order ----

    // Offers the rows of a device list (no row chosen).
    Outcome InstallDeviceList(DeviceList list);
    // The wizard cleared for a file's order (not a new window's state).
    Outcome Reset();
    // Opens a file whose first bytes (up to 600; bytesRead -1 when the read
    // failed) are given, Windows-1252. Not a project file: a message, not
    // accepted, nothing changed. Otherwise the pages are reset and filled
    // step by step; a core error ends the filling with an Error message and
    // leaves what was filled.
    Outcome Open(std::string_view fileBytes, int bytesRead);

    // What the file builders take: the pages as they are now.
    WizardEntries Entries() const;
    // What Save builds from: with its defaults for choices not made.
    WizardEntries EntriesAsSaved() const;
    // Save makes its default choices: the pages show them.
    Outcome FillInSaveDefaults();
    // Save wrote these entries (it may have named the file itself).
    Outcome TakeWrittenEntries(const WizardEntries& written);
    // What Save would fill in or write otherwise than the pages show it
    // (its defaults, a hex text's odd digit count), as a sentence for the
    // message that reports the save; empty when it writes the pages as
    // they are. Asked before FillInSaveDefaults.
    std::string SaveNotes() const;

    // ---- Save ----

    // The name Save proposes for the order as it is (UTF-8): the one its
    // directory holds, or IDNR.0.
    std::string ProposedFileName() const;
    // What Save would write now, stamped with time: the Save page's map,
    // problem and check code.
    SavePreview PreviewSave(const StampTime& time) const;
    // Save up to the write: its defaults shown, the file built and read
    // back (a file whose own keys would be found in a text is refused), the
    // entries as written shown. Nothing is written here.
    SaveBuild BuildSave(const StampTime& time);
    // The built file was written or downloaded; savedAs says where, as a
    // person reads it ("ORDR.7", "ORDR.7 in your downloads"). The order
    // counts as unmodified, and Save's notes, if any, are reported.
    Outcome Saved(std::string_view savedAs, std::string_view notes);

    // ---- Questions a view asks ----

    // Whether page 0 to 4 holds every entry it requires (page 5 always).
    bool PageComplete(int page) const;
    // The first required input of a page still missing, None when complete.
    Control FirstMissingInput(int page) const;
    // Every required input of a page still missing, in the order the page
    // asks for them (the first is FirstMissingInput); empty when complete.
    // An input whose need waits on another (the file name choice on a file
    // size) is named once that other is given.
    std::vector<Control> MissingInputs(int page) const;
    // Where the keyboard starts when page 0 to 5 is shown: the first of its
    // controls, in the form's order, that a person types into or chooses
    // from and that is shown, enabled and not read-only (the count, stepped
    // by buttons, is none); None for a page without one (the Save page,
    // whose buttons are the view's).
    Control FirstInput(int page) const;
    // The keys a field's characters come from now (digits, a phone number's,
    // hex digits or any text), for the view's on-screen keyboard.
    FieldKeys KeysOf(Control field) const;
    // What typing or pasting offered would leave out, and why, naming the
    // characters (never those of a secret); empty when all of it goes in.
    // TypeText says the same in its announcements.
    std::string LeftOutNotice(Control field, std::string_view offeredUtf8,
                              int lengthAfterRemovingSelection) const;
    // Whether a field may take this whole text by an edit (undo, redo): its
    // filter accepts every character, and it is no longer than the limit or
    // than the text it has now.
    bool Keeps(Control field, std::string_view utf8) const;

private:
    const AccessCodeCheck* codes_;
    // The controls and the rules that answer a person's acts (FormRules.h).
    std::unique_ptr<FormRules> rules_;
};

} // namespace kelmark::form
