#pragma once
// File, Save and the Save button: the project file written from the pages.

#include <QString>

#include <optional>

class Clock;
class FileFolder;
class OrderWindow;
class UserDialogs;

class SaveCommand {
public:
    SaveCommand(OrderWindow& form, UserDialogs& dialogs, const Clock& clock, FileFolder& folder)
        : form_(form), dialogs_(dialogs), clock_(clock), folder_(folder) {}

    // Asks where, writes the file, and reports its own failures. Returns the
    // path written, if it wrote one.
    std::optional<QString> Run();

private:
    OrderWindow& form_;
    UserDialogs& dialogs_;
    const Clock& clock_;
    FileFolder& folder_;
};
