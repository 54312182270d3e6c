#pragma once
// The small dialog in which an access code switches the device list. It
// knows nothing of the window nor of the codes: the order form checks the
// code given and says whether the dialog stays shown.

#include <QDialog>

class QLineEdit;

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordDialog(QWidget* parent);

    // The masked field the code is typed into.
    QLineEdit* PasswordField() const { return Password; }

signals:
    // OK (or Enter) and Cancel (or Escape).
    void Confirmed();
    void Cancelled();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    QLineEdit* Password;
};
