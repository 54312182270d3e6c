#pragma once
// File, Send by E-mail: Save, then the user's mail program with the file
// attached, addressed to the maker's order address when one is set.

#include "WizardEntries.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTemporaryDir;
class SaveCommand;
class UserDialogs;

class SendByEmail : public QObject {
    Q_OBJECT
public:
    // entries gives the order as it is now (after Save, as saved).
    SendByEmail(SaveCommand& save, UserDialogs& dialogs,
                std::function<kelmark::WizardEntries()> entries, QObject* parent = nullptr)
        : QObject(parent), save_(save), dialogs_(dialogs), entries_(std::move(entries)) {}

    void Run();

private:
    // Says where the saved file is when no mail program took it.
    void TellNoMailProgram(const QString& path);
    // Watches for the exit status the hand-over to the mail program writes.
    void WatchHandOver(std::shared_ptr<QTemporaryDir> folder, const QString& path);

    SaveCommand& save_;
    UserDialogs& dialogs_;
    std::function<kelmark::WizardEntries()> entries_;
};

// The order summary PDF of the saved file at projectPath (the file
// attached), written to the user's cache for the mail program; empty when it
// cannot be made.
QString WriteMailSummary(const QString& projectPath);

// The plain-text message of an order mail: who orders, what, and the file.
QString OrderMailBody(const kelmark::WizardEntries& entries, const QString& fileName);
