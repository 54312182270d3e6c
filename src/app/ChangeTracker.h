#pragma once
// Whether the order holds changes a person made since it was last opened or
// saved, and the window's title that tells it: the file's name, with Qt's
// [*] marker shown while the order has changed. Before any file the title
// is the program's alone.

#include "WizardForm.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;
class UserDialogs;

class ChangeTracker : public QObject {
    Q_OBJECT
public:
    // The form says whether a person changed the order.
    ChangeTracker(QWidget& window, kelmark::form::WizardForm& form);

    // An act ran on the form: the title tells whether the order changed.
    void Update();

    bool Changed() const { return form_.Modified(); }
    // The file the order was last opened from or saved to; empty before any.
    const QString& File() const { return file_; }
    // The pages now hold the order of the file at path, unchanged.
    void SetFile(const QString& path);

    // Whether the order may be closed or replaced: when it has changed, asks
    // whether to save it first and saves it with save (which tells whether
    // it wrote the file). False when the person cancels or the save did not
    // happen.
    bool MaySetAside(UserDialogs& dialogs, const std::function<bool()>& save);

private:
    void ShowTitle();

    QWidget& window_;
    kelmark::form::WizardForm& form_;
    QString file_;
};

// The question asked before changes would be lost.
extern const QString kSaveChangesQuestion;
