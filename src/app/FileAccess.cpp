/*
 * Reads and checks files through POSIX calls, so that only regular files are accepted.
 * ReadRegularFile returns at most maxBytes and tells a refused file from a failed read by two
 * flags. MayWriteFileAt looks at the path without opening it.
 */
#include "FileAccess.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileRead ReadRegularFile(const QString& path, qint64 maxBytes) {
    FileRead result;
    // O_NONBLOCK keeps the open of a FIFO without a writer from waiting, so fstat can turn it
    // away.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return result;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return result;
    }
    result.opened = true;
    result.bytes.resize(maxBytes);
    qint64 total = 0;
    while (total < maxBytes) {
        const ssize_t got =
            ::read(fd, result.bytes.data() + total, static_cast<std::size_t>(maxBytes - total));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            result.readFailed = true;
            break;
        }
        if (got == 0) {
            break;
        }
        total += got;
    }
    ::close(fd);
    // A failed read drops even the bytes that arrived before it.
    result.bytes.resize(result.readFailed ? 0 : total);
    return result;
}

bool MayWriteFileAt(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // A path that does not exist yet may be written; other stat failures refuse it.
        return errno == ENOENT;
    }
    return S_ISREG(status.st_mode);
}
