#pragma once
// The small dialog in which an access code switches the device list. It
// knows nothing of the window: it reports the list a code grants.

#include "DeviceSizing.h"

#include <QDialog>
#include <QPointer>
#include <QThread>

class QLineEdit;
class QPushButton;

class UserDialogs;
struct AccessCheck;

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    PasswordDialog(UserDialogs& dialogs, QWidget* parent);
    ~PasswordDialog() override;

    // Whether a typed code is being checked (off the window's thread, so
    // the window keeps answering; OK waits for the answer).
    bool IsChecking() const { return checker_ != nullptr; }

signals:
    // A code was accepted: the device list it opens.
    void DeviceListGranted(kelmark::DeviceList list);
    // The check of a typed code has ended (with whatever it showed).
    void CheckFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void OKBtnClick();
    void CancelBtnClick();
    void CheckDone(const AccessCheck& check);
    void TakeBackTheKeyboard();

    UserDialogs& dialogs_;
    QLineEdit* Password;
    QPushButton* okButton_;
    QPointer<QThread> checker_;
    bool cancelled_ = false; // Cancel was pressed while a code was checked
};
