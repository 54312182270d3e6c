#include "PasswordDialog.h"

#include "widgets/Accessibility.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PasswordDialog::PasswordDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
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
    connect(okButton, &QPushButton::clicked, this, &PasswordDialog::Confirmed);
    connect(cancelButton, &QPushButton::clicked, this, &PasswordDialog::Cancelled);
}

void PasswordDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Password->setFocus();
}

// Escape presses Cancel.
void PasswordDialog::reject() {
    emit Cancelled();
}
