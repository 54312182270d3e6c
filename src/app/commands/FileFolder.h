#pragma once
// Where the open and save dialogs start: the folder of the last file opened
// or saved in this run, else the user's documents (or home).

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

class FileFolder {
public:
    QString Folder() const {
        if (!last_.isEmpty()) {
            return last_;
        }
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
    }
    void Remember(const QString& path) { last_ = QFileInfo(path).absolutePath(); }

private:
    QString last_;
};
