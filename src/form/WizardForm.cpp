// The form's acts as a person sets them off, and the questions a view asks
// of the pages. The rules they run are FormRules' units.

#include "WizardForm.h"

#include "FieldInput.h"
#include "FormRules.h"
#include "FormText.h"

#include <algorithm>

namespace kelmark::form {

// Adds a later outcome to an earlier one: changed controls once each in order of first change,
// messages and announcements appended. For example, changed A, B joined with B, C gives A, B, C.
// accepted, caret and inserted stay as they are in into. The two must be different objects, since
// a vector cannot insert a range of itself.
void Join(Outcome& into, const Outcome& later) {
    for (Control control : later.changed) {
        if (std::find(into.changed.begin(), into.changed.end(), control) == into.changed.end()) {
            into.changed.push_back(control);
        }
    }
    into.messages.insert(into.messages.end(), later.messages.begin(), later.messages.end());
    into.announcements.insert(into.announcements.end(), later.announcements.begin(),
                              later.announcements.end());
    // A later act that names no focus does not wipe out the one asked for earlier.
    if (later.focus != Control::None) {
        into.focus = later.focus;
    }
}

WizardForm::WizardForm(const AccessCodeCheck* codes)
    : codes_(codes), rules_(std::make_unique<FormRules>()) {}

WizardForm::~WizardForm() = default;

const ControlState& WizardForm::State(Control control) const {
    return rules_->controls.State(control);
}

bool WizardForm::Modified() const {
    return rules_->controls.Modified();
}

void WizardForm::MarkUnmodified() {
    rules_->controls.MarkUnmodified();
}

namespace {
// The field a person typed into is always redrawn: a rule may have taken
// back what the view already shows.
Outcome WithField(Outcome outcome, Control field) {
    // A refused act is returned as it came. In an accepted one the field goes to the front, unless
    // a rule has already listed it.
    if (outcome.accepted &&
        std::find(outcome.changed.begin(), outcome.changed.end(), field) == outcome.changed.end()) {
        outcome.changed.insert(outcome.changed.begin(), field);
    }
    return outcome;
}
} // namespace

// Takes the whole new text of a field, as a view reports it after an edit, and either stores all
// of it or refuses it; TypeText is the way in that can keep a part.
Outcome WizardForm::EditText(Control field, std::string_view utf8) {
    if (State(field).text == utf8) {
        return {}; // the view shows what the form holds
    }
    ControlStore& controls = rules_->controls;
    return WithField(controls.Act(Actor::Person,
                                  [&] {
                                      Outcome& out = controls.Current();
                                      if (!IsTextControl(field)) {
                                          out.accepted = false;
                                          return;
                                      }
                                      // An access code is compared as UTF-8 and is not written in
                                      // the file's characters, so it skips the conversion and the
                                      // character rules below.
                                      if (field == Control::AccessCode) {
                                          controls.SetTypedText(field, utf8, ByteString(utf8));
                                          return;
                                      }
                                      const ControlState& s = State(field);
                                      const auto bytes = ToFileBytes(utf8);
                                      // A text that only loses characters passes without Keeps, so
                                      // a person can still shorten one that Keeps would refuse. A
                                      // text that has no file bytes is refused even then.
                                      if (!s.enabled || s.readOnly || !bytes ||
                                          !(IsDeletion(CodePoints(s.text), CodePoints(utf8)) ||
                                            Keeps(field, utf8))) {
                                          out.accepted = s.text == utf8;
                                          return;
                                      }
                                      controls.SetTypedText(field, utf8, *bytes);
                                  }),
                     field);
}

// Replaces the selection with whatever part of the offered text the field can take. Positions and
// the caret count code points, not UTF-8 bytes, so the text is worked on as a u32string and turned
// back at the end.
Outcome WizardForm::TypeText(Control field, int selectionStart, int selectionEnd,
                             std::string_view offeredUtf8) {
    ControlStore& controls = rules_->controls;
    return WithField(
        controls.Act(
            Actor::Person,
            [&] {
                Outcome& out = controls.Current();
                const ControlState& s = State(field);
                if (!IsTextControl(field) || !s.enabled || s.readOnly) {
                    out.accepted = false;
                    return;
                }
                const std::u32string text = CodePoints(s.text);
                const auto length = static_cast<int>(text.size());
                // The ends may come in either order and may lie outside the text: 5 and 2 in a
                // text of 4 characters give start 2, end 4 and lengthLeft 2.
                const int start = std::clamp(std::min(selectionStart, selectionEnd), 0, length);
                const int end = std::clamp(std::max(selectionStart, selectionEnd), 0, length);
                const int lengthLeft = length - (end - start);
                const std::string inserted = Insertable(controls, field, offeredUtf8, lengthLeft);
                // Asked with the same lengthLeft as Insertable and before the text changes, so the
                // notice speaks of the same room. It is said even when nothing at all can be
                // inserted.
                if (std::string notice =
                        form::LeftOutNotice(controls, field, offeredUtf8, lengthLeft);
                    !notice.empty()) {
                    controls.Say(std::move(notice));
                }
                // Nothing is replaced, not even the selected characters; only the caret moves to
                // the start of the selection.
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
                // The converted bytes are dereferenced at once, so this relies on Insertable
                // passing only characters that ToFileBytes can convert.
                controls.SetTypedText(field, afterUtf8,
                                      field == Control::AccessCode ? ByteString(afterUtf8)
                                                                   : *ToFileBytes(afterUtf8));
                // The caret goes behind the inserted text: two characters put in at 3 give 5, or 4
                // if a rule has cut the text to four characters.
                out.inserted = inserted;
                // A rule may have taken characters back.
                out.caret = std::min(start + static_cast<int>(insertedPoints.size()),
                                     CharacterCount(State(field).text));
            }),
        field);
}

Outcome WizardForm::ChooseItem(Control control, int index) {
    ControlStore& controls = rules_->controls;
    return controls.Act(Actor::Person, [&] {
        const ControlState& s = State(control);
        const ControlKind kind = InfoOf(control).kind;
        // The index must name an existing row, so a selection cannot be cleared this way: -1 is
        // refused like a row past the end.
        if ((kind != ControlKind::DropDownList && kind != ControlKind::RadioGroup) || !s.enabled ||
            index < 0 || index >= static_cast<int>(s.items.size())) {
            controls.Current().accepted = false;
            return;
        }
        if (kind == ControlKind::RadioGroup) {
            // A click on the item already selected changes nothing.
            controls.ClickItem(control, index);
            return;
        }
        // A drop-down list's change rule follows every pick.
        controls.Select(control, index);
        rules_->ItemPicked(control);
    });
}

Outcome WizardForm::FocusEntered(Control control) {
    return rules_->controls.Act(Actor::Person, [&] {
        // The text choices show the chosen sections again.
        if (control == Control::TextSections && State(control).enabled) {
            // Open fields that hold text keep it, and the limits are set anew from the room there
            // is at this moment, which other pages may have changed.
            rules_->texts.ShowChosenSections();
        }
    });
}

Outcome WizardForm::Check(Control control, bool checked) {
    ControlStore& controls = rules_->controls;
    return controls.Act(Actor::Person, [&] {
        const ControlKind kind = InfoOf(control).kind;
        const bool button = kind == ControlKind::RadioButton;
        // A radio button is cleared only by checking its partner.
        if ((!button && kind != ControlKind::CheckBox) || !State(control).enabled ||
            (button && !checked)) {
            controls.Current().accepted = false;
            return;
        }
        // Read before SetChecked changes the state. A click on a radio button that is already
        // checked is accepted, but does not tell the name in use a second time.
        const bool newChoice = button && !State(control).checked;
        controls.SetChecked(control, checked);
        if (newChoice) {
            rules_->fileName.TellNameInUse(control == Control::OwnFileName);
        }
    });
}

Outcome WizardForm::StepCount(int step) {
    return rules_->controls.Act(Actor::Person, [&] {
        // SerialField::StepCount takes every step that is not above zero as a step down, so zero
        // has to be stopped here.
        if (step != 0) {
            rules_->serial.StepCount(step);
        }
    });
}

// Turns the page for a person, who must first complete the page being left. This holds for going
// back as well as forward, and pages jumped over are not checked.
Outcome WizardForm::RequestPage(int index) {
    ControlStore& controls = rules_->controls;
    return controls.Act(Actor::Person, [&] {
        Outcome& out = controls.Current();
        const int leaving = PageShown();
        if (index == leaving || index < 0 || index >= kPageCount) {
            out.accepted = false;
            return;
        }
        if (!PageComplete(leaving)) {
            out.accepted = false;
            out.messages.push_back({MessageKind::Message,
                                    "You have not filled out all required fields for this page."});
            // The focus goes to the first input that MissingInputs names for this page, so the
            // order of its checks decides where the person lands.
            out.focus = FirstMissingInput(leaving);
            return;
        }
        controls.Select(Control::Pages, index);
    });
}

// Turns the page for the program: no page has to be complete, and asking for the page already
// shown is not refused.
Outcome WizardForm::TurnToPage(int index) {
    ControlStore& controls = rules_->controls;
    return controls.Act(Actor::Program, [&] {
        if (index < 0 || index >= kPageCount) {
            controls.Current().accepted = false;
            return;
        }
        controls.Select(Control::Pages, index);
    });
}

// This, FirstMissingInput and RequestPage all rest on MissingInputs, so a new required input needs
// adding only there.
bool WizardForm::PageComplete(int page) const {
    return FirstMissingInput(page) == Control::None;
}

// Goes through AllControls in its order and gives the first control on the page that a person
// could fill in now, or None. Disabled, hidden and read-only controls are passed over, as are
// kinds that take no entry.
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
    const std::vector<Control> missing = MissingInputs(page);
    return missing.empty() ? Control::None : missing.front();
}

// Lists what still keeps a page from being complete. A page without a case here has nothing
// missing and so counts as complete.
std::vector<Control> WizardForm::MissingInputs(int page) const {
    std::vector<Control> missing;
    switch (page) {
    case kAddressPage:
        for (const AddressField& field : kAddressFields) {
            // Only an empty text counts as missing; a single space is enough to fill a required
            // field.
            if (InfoOf(field.control).required && State(field.control).text.empty()) {
                missing.push_back(field.control);
            }
        }
        break;
    case kDevicePage:
        if (State(Control::Device).selected < 0) {
            missing.push_back(Control::Device);
        }
        break;
    case kFileSizePage: {
        const ControlState& size1024 = State(Control::FileSizeLargeDevice);
        const ControlState& size512 = State(Control::FileSizeSmallDevice);
        // Comes before the other checks because such a size needs no file name, so the page is
        // complete without one.
        if (IsSizeWithoutFileName(size1024.selected, size512.selected)) {
            break;
        }
        // Either list can hold the size, so it is missing only when both have no selection. The
        // small device's list is named only while it is open and shown; otherwise the large one
        // stands in.
        if (size1024.selected < 0 && size512.selected < 0) {
            // Whether the file needs a name waits on the size.
            missing.push_back(size512.enabled && size512.shown ? Control::FileSizeSmallDevice
                                                               : Control::FileSizeLargeDevice);
        } else if (!State(Control::DefaultFileName).checked &&
                   !State(Control::OwnFileName).checked) {
            // Either button would do; the default name is listed as the place to put the focus.
            missing.push_back(Control::DefaultFileName);
        }
        break;
    }
    case kSerialPage:
        // Only the style is asked for: the byte count and the start number do not hold the page
        // back.
        if (State(Control::CountingStyle).selected < 0) {
            missing.push_back(Control::CountingStyle);
        }
        break;
    case kTextPage:
        // Choosing no text is an answer too, so only a group without a choice is missing.
        if (ChosenSections(rules_->controls) == TextChoice::NotChosen) {
            missing.push_back(Control::TextSections);
        }
        break;
    default:
        break;
    }
    return missing;
}

FieldKeys WizardForm::KeysOf(Control field) const {
    // The form:: is needed: inside the class the member's name hides the free function of the same
    // name.
    return form::KeysOf(rules_->controls, field);
}

bool WizardForm::Keeps(Control field, std::string_view utf8) const {
    return form::Keeps(rules_->controls, field, utf8);
}

// The length is that of the text without its selection, as TypeText works it out: 10 characters
// with 4 selected give 6.
std::string WizardForm::LeftOutNotice(Control field, std::string_view offeredUtf8,
                                      int lengthAfterRemovingSelection) const {
    return form::LeftOutNotice(rules_->controls, field, offeredUtf8, lengthAfterRemovingSelection);
}

} // namespace kelmark::form
