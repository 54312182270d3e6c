#include "PasswordDialog.h"

#include "Accessibility.h"
#include "WindowTiming.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

PasswordDialog::PasswordDialog(CodeCheck check, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      check_(std::move(check)) {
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
    // Wide enough for 28 characters and for the whole title in a bold title
    // bar font of the same size, with room for the bar's icon and its three
    // buttons, which window managers draw whatever the flags ask.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const QFontMetrics titleMetrics(titleFont);
    const int titleWidth =
        titleMetrics.horizontalAdvance(windowTitle()) + 6 * titleMetrics.height();
    Password->setMinimumWidth(
        std::max(Password->fontMetrics().averageCharWidth() * 28, titleWidth));
    label->setBuddy(Password);
    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("OKBtn"));
    okButton->setDefault(true);
    okButton_ = okButton;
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

PasswordDialog::~PasswordDialog() {
    if (checker_ != nullptr) {
        checker_->wait(); // it holds no pointer to the dialog; its answer is dropped
    }
}

// The check runs on a thread of its own; the dialog waits for it with OK
// disabled and hands the answer on, on the window's thread.
void PasswordDialog::OKBtnClick() {
    if (IsChecking()) {
        return;
    }
    cancelled_ = false;
    okButton_->setEnabled(false);
    Password->setReadOnly(true);
    auto answer = std::make_shared<kelmark::form::AccessCodeAnswer>();
    QThread* checker =
        QThread::create([answer, check = check_, typed = Password->text().toStdString()] {
            *answer = check(typed);
        });
    checker_ = checker;
    connect(checker, &QThread::finished, this, [this, checker, answer] {
        checker->deleteLater();
        checker_ = nullptr;
        okButton_->setEnabled(true);
        Password->setReadOnly(false);
        if (!cancelled_) {
            emit Checked(*answer);
            // Refused and still open: active again (the message box hands the
            // activation to the main window as it goes), the code selected.
            if (isVisible()) {
                TakeBackTheKeyboard();
                QTimer::singleShot(window_timing::kSecondActivationMs, this, [this] {
                    if (isVisible() && !isActiveWindow() &&
                        QApplication::activeModalWidget() == nullptr) {
                        TakeBackTheKeyboard();
                    }
                });
            }
        }
        emit CheckFinished();
    });
    checker->start();
}

void PasswordDialog::TakeBackTheKeyboard() {
    if (!isVisible()) {
        return;
    }
    raise();
    activateWindow();
    Password->selectAll();
    Password->setFocus();
}

void PasswordDialog::CancelBtnClick() {
    cancelled_ = IsChecking();
    emit Cancelled();
}
