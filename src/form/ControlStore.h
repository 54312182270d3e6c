#pragma once
// The store of the form's controls: the state of every control, the
// Windows-1252 bytes of every text, and what the act in progress changed.
// Every change goes through a setter, which records the control's state as
// the act found it and raises the event a widget would raise (a text
// changed, an item clicked, a button checked) for the rules to answer.
// Private to the form.

#include "WizardForm.h"

#include "FormTables.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmark::form {

// Who is changing the controls: a person (the order is modified), the
// program on a person's behalf (Save's defaults: the rules run, the order
// is not modified), or the program filling the pages from a file (the
// rules that answer a change hold back, and nothing is said).
enum class Actor { Person, Program, Filling };

class ControlStore {
public:
    // The rules' answers to the events the setters raise.
    class Events {
    public:
        // A text is about to be set (also when it equals the one held).
        virtual void TextComing(Control field, const ByteString& bytes) = 0;
        // A field's text changed.
        virtual void TextChanged(Control field) = 0;
        // A radio group's item became selected.
        virtual void ItemClicked(Control group) = 0;
        // A radio button or check box became checked.
        virtual void ButtonChecked(Control button) = 0;

    protected:
        ~Events() = default;
    };

    explicit ControlStore(Events& events) : events_(events) {}
    ControlStore(const ControlStore&) = delete;
    ControlStore& operator=(const ControlStore&) = delete;

    // ---- What the controls hold ----
    const ControlState& State(Control c) const { return states_.at(static_cast<std::size_t>(c)); }
    // A text as Windows-1252 bytes (the secret code: its UTF-8 text).
    const ByteString& Bytes(Control c) const { return bytes_[static_cast<std::size_t>(c)]; }
    // A text's length in characters.
    int Length(Control c) const { return static_cast<int>(Bytes(c).size()); }
    // The item selected in a list or group; empty for none.
    std::string_view SelectedItem(Control c) const;
    // The row of an item in a list or group; -1 for an item it has not.
    int FindItem(Control c, std::string_view text) const;
    // The pages' entries as the file builders take them.
    WizardEntries Entries() const;

    // Whether a person changed an entry since the last MarkUnmodified.
    bool Modified() const { return modified_; }
    void MarkUnmodified() { modified_ = false; }

    // ---- Acts ----

    // Runs one act: collects in an Outcome the controls it changed (a
    // control changed and changed back is not named); a core error ends it
    // with an error message, leaving what it changed so far.
    Outcome Act(Actor who, const std::function<void()>& body);
    // The outcome of the act in progress, for its messages, focus and
    // whether it was accepted.
    Outcome& Current() { return *outcome_; }

    // Holds the rules that answer a change back while the program fills
    // controls, for as long as it lives.
    class [[nodiscard]] Filling {
    public:
        explicit Filling(ControlStore& store) : store_(store), outer_(store.actor_) {
            store_.actor_ = Actor::Filling;
        }
        ~Filling() { store_.actor_ = outer_; }
        Filling(const Filling&) = delete;
        Filling& operator=(const Filling&) = delete;

    private:
        ControlStore& store_;
        Actor outer_;
    };
    bool HandlersHeld() const { return actor_ == Actor::Filling; }
    // Whether the act tells the person what it did: not while the program
    // fills the pages from a file.
    bool Telling() const { return outcome_ != nullptr && actor_ != Actor::Filling; }
    // Tells the person of a change they did not make themselves (a field
    // a choice put aside or brought back, characters left out), in the
    // act's announcements; nothing while the pages are filled from a file.
    void Say(std::string text);

    // ---- Setters: each records the change ----

    // Sets a field's text as the program does; the change event runs when
    // the text differs. raise false empties a memo, which raises nothing.
    void SetText(Control c, const ByteString& bytes, bool raise = true);
    // The text a person's edit left (UTF-8, and its bytes): as SetText.
    void SetTypedText(Control c, std::string_view utf8, const ByteString& bytes);
    // A label's caption.
    void SetCaption(Control c, std::string_view utf8);
    void SetEnabled(Control c, bool enabled);
    // An edit opened for input has the window's background, a closed one
    // its parent's.
    void OpenField(Control c, bool open);
    void SetShown(Control c, bool shown);
    void SetReadOnly(Control c, bool readOnly);
    void SetLimit(Control c, int limit);
    // A limit of 0 takes no character: the field is read-only then.
    void LimitField(Control c, int limit);
    // A list's or group's selection as the program sets it: raises no
    // event. An index out of the items selects none.
    void Select(Control c, int index);
    // New items, none selected.
    void SetItems(Control c, const std::vector<std::string_view>& items);
    // A radio group's item clicked: the click event runs whenever an item
    // becomes selected; none raises nothing.
    void ClickItem(Control c, int index);
    // A radio button or check box: the checked event runs when it becomes
    // checked; clearing raises nothing.
    void SetChecked(Control c, bool checked);

private:
    // Before a control changes: keeps its state as the act found it.
    void Touch(Control c, bool valueChanged);
    void ClearTouched();
    ControlState& Mutable(Control c) { return states_[static_cast<std::size_t>(c)]; }

    Events& events_;
    std::array<ControlState, kControlCount> states_;
    std::array<ByteString, kControlCount> bytes_;
    bool modified_ = false;

    // The act in progress: its outcome and who acts.
    Outcome* outcome_ = nullptr;
    Actor actor_ = Actor::Person;
    // The controls the act in progress changed, in the order they first
    // changed, and each one's state as the act found it.
    std::vector<Control> touched_;
    std::array<bool, kControlCount> touchedNow_{};
    std::array<ControlState, kControlCount> before_;
};

} // namespace kelmark::form
