#pragma once
// What the file commands need of the window: the order its pages hold now,
// and the way back into them.

#include "ByteStrings.h"
#include "ProjectFile.h"
#include "WizardEntries.h"
#include "WizardForm.h"

#include <QString>

#include <optional>
#include <string>

class OrderWindow {
public:
    virtual ~OrderWindow() = default;

    // What the file builders read: the pages as they are now.
    virtual kelmark::WizardEntries Entries() const = 0;
    // What Save would write now (the form's preview: the file, or the
    // problem that keeps Save from writing it).
    virtual kelmark::form::SavePreview PreviewSave(const kelmark::StampTime& time) const = 0;
    // The name Save proposes for the order as it is.
    virtual QString ProposedFileName() const = 0;
    // Save up to the write: its defaults and the entries as written shown,
    // or the message that stopped it shown (then no file). notes says what
    // Save filled in, for OrderSaved.
    struct SaveFile {
        kelmark::ByteString bytes;
        std::string notes;
    };
    virtual std::optional<SaveFile> BuildSave(const kelmark::StampTime& time) = 0;
    // Says on the page shown, and to a screen reader, what a command did
    // that shows nowhere else (where a file went).
    virtual void Tell(const QString& /*notice*/) {}
    // The pages' order is now in the file at path; Save's notes, if any,
    // are reported.
    virtual void OrderSaved(const QString& /*path*/, const std::string& /*notes*/) {}
    // The file the pages hold unchanged since it was opened or saved; empty
    // when there is none or the order has changed since.
    virtual QString UnchangedFile() const { return {}; }

    // Whether the order may be replaced by another (a changed one is saved
    // first if the person wants it kept).
    virtual bool MaySetOrderAside() { return true; }
    // Opens the first bytes of the file at path (bytesRead -1 when the read
    // failed): the pages take its order, or say why they cannot. False when
    // the file is no project file.
    virtual bool OpenOrder(const QString& path, const kelmark::ByteString& bytes,
                           int bytesRead) = 0;
};
