#pragma once
// File, Print Summary and File, Export Summary as PDF: the order on one page
// (the summary library draws it), printed through the print dialog or
// written as a PDF that carries the project file, so one file goes to the
// maker.

#include <QByteArray>
#include <QString>

#include <optional>

class Clock;
class FileFolder;
class OrderWindow;
class SaveCommand;
class UserDialogs;

class SummaryCommand {
public:
    SummaryCommand(OrderWindow& form, UserDialogs& dialogs, const Clock& clock, FileFolder& folder,
                   SaveCommand& save)
        : form_(form), dialogs_(dialogs), clock_(clock), folder_(folder), save_(save) {}

    // Prints the order as the pages hold it now; asks for the printer first.
    void Print();
    // Saves the order first unless the pages hold a saved file unchanged,
    // asks where the PDF goes, and writes it with that file attached.
    // Returns the PDF's path, if it wrote one.
    std::optional<QString> ExportPdf();

private:
    struct Source {
        QByteArray bytes;
        QString fileName;
        QString path; // empty for an order not saved
    };
    // The saved file the pages hold unchanged, if any.
    std::optional<Source> SavedSource();
    // The file Save would write now (named as it would be), or none when it
    // cannot be built (the message has been shown).
    std::optional<Source> UnsavedSource();

    OrderWindow& form_;
    UserDialogs& dialogs_;
    const Clock& clock_;
    FileFolder& folder_;
    SaveCommand& save_;
};
