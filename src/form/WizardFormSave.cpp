// Save and its preview: the file built from the form's entries and read
// back, for both views; a view only writes or downloads the bytes.

#include "WizardForm.h"

#include "CheckCode.h"
#include "CommandErrors.h"
#include "DirectoryPage.h"
#include "FormText.h"
#include "ProjectFile.h"
#include "SaveCheck.h"

namespace kelmark::form {

namespace {
const char* const kNoCheckCode = "Check code: none until the order can be saved";
} // namespace

std::string WizardForm::ProposedFileName() const {
    return FromFileBytes(DefaultSaveName(Entries()));
}

SavePreview WizardForm::PreviewSave(const StampTime& time) const {
    SavePreview preview;
    const WizardEntries entries = EntriesAsSaved();
    preview.startNumber = FromFileBytes(entries.serialStartNumber);
    try {
        preview.map = MapImage(entries, time);
        preview.built = true;
        preview.description = DescribeImage(preview.map);
        if (!preview.map.fits) {
            preview.problem = FromFileBytes(EntriesTooLargeError().what());
        } else if (const auto readBack = ReadBackProblem(preview.map.file, entries)) {
            preview.problem = FromFileBytes(*readBack);
        } else {
            preview.checkCode = FileCheckCode(preview.map.file).value_or(std::string());
        }
    } catch (const CommandError& error) {
        preview.problem = FromFileBytes(error.what());
    }
    preview.checkCodeLine =
        preview.checkCode.empty() ? kNoCheckCode : "Check code: " + preview.checkCode;
    return preview;
}

SaveBuild WizardForm::BuildSave(const StampTime& time) {
    SaveBuild save;
    save.notes = SaveNotes();
    save.outcome = FillInSaveDefaults();
    WizardEntries entries = Entries();
    try {
        ByteString file = BuildProjectFile(entries, time);
        // A file whose own keys would be found in a text is not written.
        if (const auto problem = ReadBackProblem(file, entries)) {
            save.outcome.messages.push_back({MessageKind::Message, FromFileBytes(*problem)});
            return save;
        }
        Join(save.outcome, TakeWrittenEntries(entries));
        save.file = std::move(file);
    } catch (const EntriesTooLargeError& error) {
        save.outcome.messages.push_back({MessageKind::Message, FromFileBytes(error.what())});
    } catch (const CommandError& error) {
        save.outcome.messages.push_back({MessageKind::Error, FromFileBytes(error.what())});
    }
    return save;
}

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
