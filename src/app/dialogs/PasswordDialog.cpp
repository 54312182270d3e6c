#include "PasswordDialog.h"

#include "AccessCodes.h"
#include "UserDialogs.h"
#include "widgets/Accessibility.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PasswordDialog::PasswordDialog(UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Device Selection Password"));
    setModal(false);
    QFont bold;
    bold.setBold(true);
    setFont(bold);

    auto* label = new QLabel(QStringLiteral("&Enter password:"), this);
    label->setObjectName(QStringLiteral("LabelPassword"));
    Password = new QLineEdit(this);
    Password->setObjectName(QStringLiteral("Password"));
    accessibility::KeepSecret(Password); // masked, and never told to a screen reader
    Password->setAccessibleName(QStringLiteral("Password"));
    Password->setMinimumWidth(Password->fontMetrics().averageCharWidth() * 28);
    label->setBuddy(Password);
    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("OKBtn"));
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("CancelBtn"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addStretch(2);
    buttons->addWidget(cancelButton);
    buttons->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(label);
    column->addWidget(Password);
    column->addSpacing(Password->fontMetrics().height());
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
    connect(okButton, &QPushButton::clicked, this, &PasswordDialog::OKBtnClick);
    connect(cancelButton, &QPushButton::clicked, this, &PasswordDialog::CancelBtnClick);
}

void PasswordDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Password->setFocus();
}

// Escape presses Cancel.
void PasswordDialog::reject() {
    CancelBtnClick();
}

void PasswordDialog::OKBtnClick() {
    const AccessCheck check = AccessCodes::Check(Password->text());
    if (!check.settingsReadable) {
        dialogs_.ShowMessage(
            QStringLiteral("The access code settings in %1 cannot be read, so no password can be "
                           "accepted. Please ask your administrator to repair or remove that file "
                           "and set the access codes again.")
                .arg(AccessCodes::SettingsFile()));
        hide();
        return;
    }
    for (AccessCode code : check.matching) {
        dialogs_.ShowInformation(
            QStringLiteral("Password has been verified and changes have taken affect."));
        hide();
        emit DeviceListGranted(code == AccessCode::A   ? kelmark::DeviceList::A
                               : code == AccessCode::B ? kelmark::DeviceList::B
                                                       : kelmark::DeviceList::C);
    }
    if (check.matching.empty()) {
        dialogs_.ShowMessage(QStringLiteral("Password is not a valid password."));
        hide();
    }
}

void PasswordDialog::CancelBtnClick() {
    Password->clear();
    hide();
}
