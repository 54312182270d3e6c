#include "ChangeTracker.h"

#include "ProgramInfo.h"
#include "dialogs/UserDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

const QString kSaveChangesQuestion =
    QStringLiteral("The order has changes that have not been saved.  Save them first?");

ChangeTracker::ChangeTracker(QWidget& window, const UpdateGuard& guard)
    : QObject(&window), window_(window), guard_(guard) {
    setObjectName(QStringLiteral("ChangeTracker"));
    ShowTitle();
}

void ChangeTracker::Watch(const QWidget* root) {
    for (auto* edit : root->findChildren<QLineEdit*>()) {
        connect(edit, &QLineEdit::textChanged, this, &ChangeTracker::EntryChanged);
    }
    for (auto* memo : root->findChildren<QPlainTextEdit*>()) {
        if (!memo->isReadOnly()) {
            connect(memo, &QPlainTextEdit::textChanged, this, &ChangeTracker::EntryChanged);
        }
    }
    for (auto* list : root->findChildren<QComboBox*>()) {
        connect(list, &QComboBox::currentIndexChanged, this, &ChangeTracker::EntryChanged);
    }
    for (auto* button : root->findChildren<QAbstractButton*>()) {
        if (button->isCheckable()) {
            connect(button, &QAbstractButton::toggled, this, &ChangeTracker::EntryChanged);
        }
    }
}

void ChangeTracker::EntryChanged() {
    if (changed_ || programChanging_ || guard_.Updating() || guard_.Loading()) {
        return;
    }
    changed_ = true;
    ShowTitle();
}

void ChangeTracker::SetFile(const QString& path) {
    file_ = path;
    changed_ = false;
    ShowTitle();
}

void ChangeTracker::ShowTitle() {
    if (file_.isEmpty()) {
        window_.setWindowTitle(kProgramTitle);
        return;
    }
    // A "[*]" in the name itself is shown as it is, not as the marker.
    const QString name = QFileInfo(file_).fileName().replace(QStringLiteral("[*]"),
                                                             QStringLiteral("[*][*]"));
    window_.setWindowTitle(name + QStringLiteral("[*] \u2014 ") + kProgramTitle);
    window_.setWindowModified(changed_);
}

bool ChangeTracker::MaySetAside(UserDialogs& dialogs, const std::function<bool()>& save) {
    if (!changed_) {
        return true;
    }
    switch (dialogs.AskSaveChanges(kSaveChangesQuestion)) {
    case SaveChangesAnswer::Discard:
        return true;
    case SaveChangesAnswer::Save:
        return save();
    case SaveChangesAnswer::Cancel:
        break;
    }
    return false;
}
