#pragma once
// The small dialog in which an access code switches the device list.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TFormVESKA;
class UserDialogs;

class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    TPasswordDlg(TFormVESKA& form, UserDialogs& dialogs);

    QLabel* LabelPassword;
    QLineEdit* Password;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    void OKBtnClick();
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    TFormVESKA& form_;
    UserDialogs& dialogs_;
};
