// Save and its preview: Save's defaults for the choices not made, and the
// file built from the form's entries and read back, for both views; a view
// only writes or downloads the bytes.

#include "FormRules.h"

#include "CheckCode.h"
#include "CommandErrors.h"
#include "DataText.h"
#include "DirectoryPage.h"
#include "FormText.h"
#include "OrderEntries.h"
#include "ProjectFile.h"
#include "SaveCheck.h"

namespace kelmark::form {

namespace {
const char* const kNoCheckCode = "Check code: none until the order can be saved";
} // namespace

// The entries of the pages with Save's defaults laid over them; no control changes. The default
// device is the second row (index 1) of the list offered, or an empty string when the list has
// fewer than two rows. The last argument tells WithSaveDefaults whether a text choice was made at
// all.
WizardEntries WizardForm::EntriesAsSaved() const {
    const auto& devices = State(Control::Device).items;
    return WithSaveDefaults(Entries(), devices.size() > 1 ? devices[1] : ByteString(),
                            ChosenSections(rules_->controls) != TextChoice::NotChosen);
}

// Works by comparing the entries as shown with the entries as Save would have them. Once
// FillInSaveDefaults has run the two agree, and the choices it filled in could no longer be named.
std::string WizardForm::SaveNotes() const {
    const ControlStore& controls = rules_->controls;
    const WizardEntries now = Entries();
    const WizardEntries saved = EntriesAsSaved();
    std::vector<std::string> filled;
    if (now.deviceText.empty() && !saved.deviceText.empty()) {
        filled.push_back("the device " + FromFileBytes(saved.deviceText));
    }
    // An index below 0 means nothing is chosen in that group, so the size counts as filled in only
    // when both groups are empty. The default size is looked up in the 1024 group; a negative
    // index there would turn into a huge one and at() would throw.
    if (now.fileSize1024Index < 0 && now.fileSize512Index < 0) {
        filled.push_back("the file size " +
                         State(Control::FileSizeLargeDevice)
                             .items.at(static_cast<std::size_t>(saved.fileSize1024Index)));
    }
    // Sizes stored without a file name get no note about one. For the others, at most one note is
    // given: no name choice at all, an own name left empty, or an own name such as ORDR with only
    // its extension empty, which is noted as the extension 0.
    if (!IsSizeWithoutFileName(saved.fileSize1024Index, saved.fileSize512Index)) {
        if (!now.defaultNameChecked && !now.specifiedNameChecked) {
            filled.emplace_back("the file name IDNR.0");
        } else if (now.specifiedNameChecked && now.fileName.empty()) {
            filled.emplace_back("the file name IDNR.0 for the empty name");
        } else if (now.specifiedNameChecked && now.fileExtension.empty()) {
            filled.emplace_back("the extension 0");
        }
    }
    if (now.countStyle.empty()) {
        filled.push_back("the counting style " + FromFileBytes(saved.countStyle));
    }
    if (now.serialStartNumber.empty()) {
        filled.push_back("the start number " + FromFileBytes(saved.serialStartNumber));
    }
    if (ChosenSections(controls) == TextChoice::NotChosen) {
        filled.push_back("the text choice \"" +
                         std::string(kTextChoices[static_cast<std::size_t>(TextChoice::NoText)]) +
                         "\"");
    }
    std::string notes;
    if (!filled.empty()) {
        notes = "Save filled in what was not chosen: " + JoinedNames(filled) + ".";
    }
    // Hex digits are stored in whole bytes: an odd count gets a leading zero.
    for (Control memo : {Control::Text1Hex, Control::Text2Hex}) {
        // Two digits make one byte. The three digits ABC are noted as written 0ABC, which is two
        // bytes, while ABCD gets no note.
        const ByteString& hex = controls.Bytes(memo);
        if (hex.size() % 2 != 0) {
            if (!notes.empty()) {
                notes += "  ";
            }
            notes += std::string(SpokenOf(memo)) + " " + FromFileBytes(hex) + " was written as 0" +
                     FromFileBytes(hex) + ", in whole bytes.";
        }
    }
    return notes;
}

// The defaults are worked out once, before any control changes, so a rule set off by one step
// cannot alter the values used by the next. Steps test the control first and leave a choice
// already made as it is. Acting as the program, not as a person, keeps the order from counting as
// modified.
Outcome WizardForm::FillInSaveDefaults() {
    const WizardEntries saved = EntriesAsSaved();
    ControlStore& controls = rules_->controls;
    return controls.Act(Actor::Program, [&] {
        if (State(Control::Device).selected < 0) {
            controls.Select(Control::Device, controls.FindItem(Control::Device, saved.deviceText));
        }
        if (State(Control::FileSizeLargeDevice).selected < 0) {
            controls.ClickItem(Control::FileSizeLargeDevice, saved.fileSize1024Index);
        }
        if (!State(Control::OwnFileName).checked) {
            controls.SetChecked(Control::DefaultFileName, saved.defaultNameChecked);
        }
        if (State(Control::CountingStyle).selected < 0) {
            controls.Select(Control::CountingStyle,
                            controls.FindItem(Control::CountingStyle, saved.countStyle));
        }
        if (controls.Bytes(Control::StartNumber).empty()) {
            controls.SetText(Control::StartNumber, saved.serialStartNumber);
        }
        if (ChosenSections(controls) == TextChoice::NotChosen) {
            // Omit: closes and empties the texts.
            controls.ClickItem(Control::TextSections, static_cast<int>(TextChoice::NoText));
        }
    });
}

// The name fields are rewritten only while the person's own file name is ticked; with the default
// name they stay as they are.
Outcome WizardForm::TakeWrittenEntries(const WizardEntries& written) {
    ControlStore& controls = rules_->controls;
    return controls.Act(Actor::Program, [&] {
        if (State(Control::OwnFileName).checked) {
            controls.SetText(Control::FileName, written.fileName);
            controls.SetText(Control::FileExtension, written.fileExtension);
        }
    });
}

// The limit itself is still allowed: 65536 bytes may be opened, 65537 are refused.
std::optional<std::string> OversizedFileMessage(std::uint64_t size, std::string_view fileName) {
    if (size <= kLargestFileOpened) {
        return std::nullopt;
    }
    std::string message(fileName);
    message += " is larger than 64 KiB, so it is not a Kelmark project file.  It was not opened.";
    return message;
}

// Asks for the name from the entries as shown, without Save's defaults laid over them.
std::string WizardForm::ProposedFileName() const {
    return FromFileBytes(DefaultSaveName(Entries()));
}

// Runs the same steps as BuildSave on a copy of the entries, so it can be asked at any time
// without changing a page.
SavePreview WizardForm::PreviewSave(const StampTime& time) const {
    SavePreview preview;
    const WizardEntries entries = EntriesAsSaved();
    preview.startNumber = FromFileBytes(entries.serialStartNumber);
    try {
        preview.map = MapImage(entries, time);
        // Set only once MapImage has returned. An error thrown by it leaves built false and goes
        // into problem, while an image that is too large still counts as built and can be drawn.
        preview.built = true;
        preview.description = DescribeImage(preview.map);
        if (!preview.map.fits) {
            // The error object is made only for its text and is not thrown, so the preview can
            // show that message beside the map.
            preview.problem = FromFileBytes(EntriesTooLargeError().what());
        } else if (const auto readBack = ReadBackProblem(preview.map.file, entries)) {
            preview.problem = FromFileBytes(*readBack);
        } else {
            // Reached only when the image fits and reads back without a problem. Without a code
            // the string stays empty, and the line below then says that there is none.
            preview.checkCode = FileCheckCode(preview.map.file).value_or(std::string());
        }
    } catch (const CommandError& error) {
        preview.problem = FromFileBytes(error.what());
    }
    preview.checkCodeLine =
        preview.checkCode.empty() ? kNoCheckCode : "Check code: " + preview.checkCode;
    return preview;
}

// The order of the steps matters: the notes are taken while the missing choices are still missing,
// then the defaults are shown, and only then are the entries read for building.
SaveBuild WizardForm::BuildSave(const StampTime& time) {
    SaveBuild save;
    save.notes = SaveNotes();
    save.outcome = FillInSaveDefaults();
    // Read after the defaults were filled in, so the file is built from what the pages now show.
    // The same object is later handed to TakeWrittenEntries as the entries written.
    WizardEntries entries = Entries();
    try {
        ByteString file = BuildProjectFile(entries, time);
        // A file whose own keys would be found in a text is not written.
        if (const auto problem = ReadBackProblem(file, entries)) {
            // The returned file stays empty, which tells the view to write nothing. The defaults
            // already filled in remain on the pages.
            save.outcome.messages.push_back({MessageKind::Message, FromFileBytes(*problem)});
            return save;
        }
        // Join adds these changes to those of the defaults, so the view redraws a control once
        // even if both steps touched it.
        Join(save.outcome, TakeWrittenEntries(entries));
        save.file = std::move(file);
    } catch (const EntriesTooLargeError& error) {
        // Entries that are too large get a plain message box; the other core errors below get an
        // error box. Either way the file stays empty.
        save.outcome.messages.push_back({MessageKind::Message, FromFileBytes(error.what())});
    } catch (const CommandError& error) {
        save.outcome.messages.push_back({MessageKind::Error, FromFileBytes(error.what())});
    }
    return save;
}

// To be called only after the bytes were really written, because it clears the modified mark at
// once. Without notes the outcome holds no message, so a save that filled in nothing is not
// reported by a box from here.
Outcome WizardForm::Saved(std::string_view savedAs, std::string_view notes) {
    MarkUnmodified();
    Outcome outcome;
    if (!notes.empty()) {
        std::string report = "The order was saved as ";
        report += savedAs;
        report += ".  ";
        report += notes;
        outcome.messages.push_back({MessageKind::Information, std::move(report)});
    }
    return outcome;
}

} // namespace kelmark::form
