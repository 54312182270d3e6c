/*
 * Runs a small password prompt that turns an access code into a device list for the main window.
 * The text goes to AccessCodes::Check on OK, and the result takes one of three paths: settings
 * that cannot be read, one or more matching codes, or no match. A match calls back into
 * form_.InstallDeviceList, and messages go through dialogs_. Both are held by reference, so they
 * must outlive the dialog.
 */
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
    // The font is set before the children are made, so the width and spacing measured from
    // Password below are those of the bold text.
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
    // Spare width is shared 1:2:1 around the buttons: 80 spare pixels become 20, 40 and 20.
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
    const AccessCheck check = AccessCodes::Check(Password->text());
    // This test comes first because unreadable settings say nothing about the password; without
    // the return the user could also be told that it is invalid.
    if (!check.settingsReadable) {
        dialogs_.ShowMessage(
            QStringLiteral("The access code settings in %1 cannot be read, so no password can be "
                           "accepted. Please ask your administrator to repair or remove that file "
                           "and set the access codes again.")
                .arg(AccessCodes::SettingsFile()));
        hide();
        return;
    }
    // If the text matches several codes, their lists are installed one after another, and the last
    // one stays. Each pass replaces the rows of the one before.
    for (AccessCode code : check.matching) {
        dialogs_.ShowInformation(
            QStringLiteral("Password has been verified and changes have taken affect."));
        hide();
        form_.InstallDeviceList(code == AccessCode::A   ? DeviceList::A
                                : code == AccessCode::B ? DeviceList::B
                                                        : DeviceList::C);
    }
    if (check.matching.empty()) {
        dialogs_.ShowMessage(QStringLiteral("Password is not a valid password."));
        hide();
    }
}

void TPasswordDlg::CancelBtnClick() {
    // The dialog is hidden and not destroyed, so the text would otherwise still be there at the
    // next show.
    Password->clear();
    hide();
}
