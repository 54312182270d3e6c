#include "Passunit.h"

#include "AccessCodes.h"
#include "Unitveska.h"
#include "UserDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPasswordDlg::TPasswordDlg(TFormVESKA& form, UserDialogs& dialogs)
    : QDialog(&form, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), form_(form),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Device Selection Password"));
    setModal(false);
    QFont bold;
    bold.setBold(true);
    setFont(bold);

    LabelPassword = new QLabel(QStringLiteral("&Enter password:"), this);
    LabelPassword->setObjectName(QStringLiteral("LabelPassword"));
    Password = new QLineEdit(this);
    Password->setObjectName(QStringLiteral("Password"));
    Password->setEchoMode(QLineEdit::Password);
    Password->setMinimumWidth(Password->fontMetrics().averageCharWidth() * 28);
    LabelPassword->setBuddy(Password);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addStretch(2);
    buttons->addWidget(CancelBtn);
    buttons->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(LabelPassword);
    column->addWidget(Password);
    column->addSpacing(Password->fontMetrics().height());
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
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
            dialogs_.ShowInformation(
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
