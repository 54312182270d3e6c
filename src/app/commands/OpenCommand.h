#pragma once
// File, Open Project: check the file, clear the pages, restore every page
// from the order the file holds.

#include <QString>

class FileFolder;
class OrderWindow;
class UserDialogs;

class OpenCommand {
public:
    OpenCommand(OrderWindow& form, UserDialogs& dialogs, FileFolder& folder)
        : form_(form), dialogs_(dialogs), folder_(folder) {}

    // Asks for a file and opens it.
    void Run();
    // Opens a file named outside the open dialog (the command line, a drop)
    // exactly as Run does once its dialog has chosen it.
    void OpenFile(const QString& path);

private:
    // Everything Open does once a file is chosen.
    void OpenChosenFile(const QString& path);

    OrderWindow& form_;
    UserDialogs& dialogs_;
    FileFolder& folder_;
};
