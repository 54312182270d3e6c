#pragma once
// File, Send by E-mail: Save, then the user's mail program with the file
// attached.

#include <QObject>
#include <QString>

#include <functional>

class SaveCommand;
class UserDialogs;

class SendByEmail : public QObject {
    Q_OBJECT
public:
    // companyName gives the company the order is for, as it is now.
    SendByEmail(SaveCommand& save, UserDialogs& dialogs, std::function<QString()> companyName,
                QObject* parent = nullptr)
        : QObject(parent), save_(save), dialogs_(dialogs), companyName_(std::move(companyName)) {}

    void Run();

private:
    SaveCommand& save_;
    UserDialogs& dialogs_;
    std::function<QString()> companyName_;
};
