#pragma once
// The small dialog in which an access code switches the device list. It
// knows nothing of the window: it reports the list a code grants.

#include "DeviceSizing.h"

#include <QDialog>

class QLineEdit;
class UserDialogs;

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    PasswordDialog(UserDialogs& dialogs, QWidget* parent);

signals:
    // A code was accepted: the device list it opens.
    void DeviceListGranted(kelmark::DeviceList list);

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void OKBtnClick();
    void CancelBtnClick();

    UserDialogs& dialogs_;
    QLineEdit* Password;
};
