/*
 * Keeps the window's title and modified mark in step with the form, and decides whether unsaved
 * work may be given up. The form holds the modified flag. Update compares it with the window's
 * copy after an act, while SetFile clears it and then redraws the title.
 */
#include "ChangeTracker.h"

#include "ProgramInfo.h"
#include "UserDialogs.h"

#include <QFileInfo>
#include <QWidget>

const QString kSaveChangesQuestion = QString::fromUtf8(kelmark::form::kSaveChangesQuestion.data(),
                                                       kelmark::form::kSaveChangesQuestion.size());

ChangeTracker::ChangeTracker(QWidget& window, kelmark::form::WizardForm& form)
    : QObject(&window), window_(window), form_(form) {
    setObjectName(QStringLiteral("ChangeTracker"));
    ShowTitle();
}

void ChangeTracker::Update() {
    // Before a file is set the title has no [*] marker, so the window's modified state is left
    // alone.
    if (!file_.isEmpty() && window_.isWindowModified() != form_.Modified()) {
        ShowTitle();
    }
}

void ChangeTracker::SetFile(const QString& path) {
    file_ = path;
    // Must come before ShowTitle, which copies the form's flag to the window.
    form_.MarkUnmodified();
    ShowTitle();
}

void ChangeTracker::ShowTitle() {
    if (file_.isEmpty()) {
        window_.setWindowTitle(kProgramTitle);
        return;
    }
    // A "[*]" in the name itself is shown as it is, not as the marker.
    const QString name =
        QFileInfo(file_).fileName().replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    window_.setWindowTitle(name + QStringLiteral("[*] \u2014 ") + kProgramTitle);
    window_.setWindowModified(form_.Modified());
}

bool ChangeTracker::MaySetAside(UserDialogs& dialogs, const std::function<bool()>& save) {
    if (!form_.Modified()) {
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
