/*
 * Hands the core's regular-file read on in Qt types, and judges from stat whether a path may be
 * written.
 */
#include "FileAccess.h"

#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

FileRead ReadRegularFile(const QString& path, qint64 maxBytes) {
    const kelmark::RegularFileRead read = kelmark::ReadRegularFile(
        QFile::encodeName(path).toStdString(), static_cast<std::size_t>(maxBytes));
    FileRead result;
    result.opened = read.opened;
    result.readFailed = read.readFailed;
    result.bytes = QByteArray(read.bytes.data(), static_cast<qsizetype>(read.bytes.size()));
    return result;
}

bool MayWriteFileAt(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // Only ENOENT says that nothing is there; after another failure, such as EACCES, that is
        // unknown and the path is refused.
        return errno == ENOENT;
    }
    return S_ISREG(status.st_mode);
}
