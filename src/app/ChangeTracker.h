#pragma once
// Whether the order holds changes a person made since it was last opened or
// saved, and the window's title that tells it: the file's name, with Qt's
// [*] marker shown while the order has changed. Before any file the title
// is the program's alone.

#include "pages/UpdateGuard.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;
class UserDialogs;

class ChangeTracker : public QObject {
    Q_OBJECT
public:
    ChangeTracker(QWidget& window, const UpdateGuard& guard);

    // Every entry under root (an edit, a drop-down list, a radio item or a
    // check box) marks the order changed when it changes, unless the
    // program itself is filling the pages.
    void Watch(const QWidget* root);

    bool Changed() const { return changed_; }
    // The file the order was last opened from or saved to; empty before any.
    const QString& File() const { return file_; }
    // The pages now hold the order of the file at path, unchanged.
    void SetFile(const QString& path);

    // For as long as it lives, changes to the entries are the program's own
    // (the defaults Save fills in), not a person's.
    UpdateGuard::Hold HoldProgramChanges() { return UpdateGuard::Hold(programChanging_); }

    // Whether the order may be closed or replaced: when it has changed, asks
    // whether to save it first and saves it with save (which tells whether
    // it wrote the file). False when the person cancels or the save did not
    // happen.
    bool MaySetAside(UserDialogs& dialogs, const std::function<bool()>& save);

private:
    void EntryChanged();
    void ShowTitle();

    QWidget& window_;
    const UpdateGuard& guard_;
    QString file_;
    bool changed_ = false;
    bool programChanging_ = false;
};

// The question asked before changes would be lost.
extern const QString kSaveChangesQuestion;
