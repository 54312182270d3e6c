#include "Passunit.h"

#include "AccessCodes.h"
#include "Unitveska.h"
#include "UserDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TPasswordDlg::TPasswordDlg(TFormVESKA& form, UserDialogs& dialogs)
    : QDialog(&form, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), form_(form),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Device Selection Password"));
    setModal(false);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setFixedSize(260, 141);

    LabelPassword = new QLabel(QStringLiteral("&Enter password:"), this);
    LabelPassword->setObjectName(QStringLiteral("LabelPassword"));
    LabelPassword->move(16, 21);
    LabelPassword->adjustSize();
    Password = new QLineEdit(this);
    Password->setObjectName(QStringLiteral("Password"));
    Password->setGeometry(16, 43, 228, 26);
    Password->setEchoMode(QLineEdit::Password);
    LabelPassword->setBuddy(Password);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(34, 90, 77, 29);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(152, 90, 77, 29);
    connect(OKBtn, &QPushButton::clicked, this, &TPasswordDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TPasswordDlg::CancelBtnClick);
}

void TPasswordDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Password->setFocus();
}

// Escape presses Cancel.
void TPasswordDlg::reject() {
    CancelBtnClick();
}

void TPasswordDlg::OKBtnClick() {
    const QString typed = Password->text();
    bool accepted = false;
    const std::pair<AccessCode, DeviceList> codes[] = {{AccessCode::A, DeviceList::A},
                                                       {AccessCode::B, DeviceList::B},
                                                       {AccessCode::C, DeviceList::C}};
    for (const auto& [code, list] : codes) {
        if (AccessCodes::Matches(code, typed)) {
            accepted = true;
            dialogs_.ShowMessage(
                QStringLiteral("Password has been verified and changes have taken affect."));
            hide();
            form_.InstallDeviceList(list);
        }
    }
    if (!accepted) {
        dialogs_.ShowMessage(QStringLiteral("Password is not a valid password."));
        hide();
    }
}

void TPasswordDlg::CancelBtnClick() {
    Password->clear();
    hide();
}
