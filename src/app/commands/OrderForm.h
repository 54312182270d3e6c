#pragma once
// What the file commands need of the window: the order its pages hold now,
// and the way back into them.

#include "ByteStrings.h"
#include "WizardEntries.h"

#include <QString>

class OrderForm {
public:
    virtual ~OrderForm() = default;

    // What the file builders read: the pages as they are now.
    virtual kelmark::WizardEntries Entries() const = 0;
    // What Save would build from now: with its defaults for choices not made.
    virtual kelmark::WizardEntries EntriesAsSaved() const = 0;
    // What Save would fill in or write otherwise than the pages show it, as
    // a sentence for the message that reports the save; empty when it
    // writes the pages as they are.
    virtual QString SaveNotes() const { return {}; }
    // Save makes its default choices: the pages show them.
    virtual void ShowSaveDefaults() = 0;
    // Save wrote these entries (it may have named the file itself).
    virtual void ShowWrittenEntries(const kelmark::WizardEntries& written) = 0;
    // Says on the page shown, and to a screen reader, what a command did
    // that shows nowhere else (where a file went).
    virtual void Tell(const QString& /*notice*/) {}
    // The pages' order is now in the file at path.
    virtual void OrderSaved(const QString& /*path*/) {}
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
