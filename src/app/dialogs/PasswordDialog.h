#pragma once
// The small dialog in which an access code switches the device list. It
// knows nothing of the window: it checks a typed code with the check it is
// given, off the window's thread, and hands the answer on; the order form
// says what the answer opens and whether the dialog stays shown.

#include "WizardForm.h"

#include <QDialog>
#include <QPointer>
#include <QThread>

#include <functional>
#include <string>

class QLineEdit;
class QPushButton;

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    // Which device lists a typed code (UTF-8) grants; runs on a thread of
    // its own.
    using CodeCheck = std::function<kelmark::form::AccessCodeAnswer(const std::string&)>;

    PasswordDialog(CodeCheck check, QWidget* parent);
    ~PasswordDialog() override;

    // The masked field the code is typed into.
    QLineEdit* PasswordField() const { return Password; }
    // Whether a typed code is being checked (off the window's thread, so
    // the window keeps answering; OK waits for the answer).
    bool IsChecking() const { return checker_ != nullptr; }

signals:
    // OK (or Enter) was pressed and the code checked: the answer.
    void Checked(const kelmark::form::AccessCodeAnswer& answer);
    // Cancel (or Escape).
    void Cancelled();
    // The check of a typed code has ended (with whatever it showed).
    void CheckFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void OKBtnClick();
    void CancelBtnClick();
    void TakeBackTheKeyboard();

    CodeCheck check_;
    QLineEdit* Password;
    QPushButton* okButton_;
    QPointer<QThread> checker_;
    bool cancelled_ = false; // Cancel was pressed while a code was checked
};
