#pragma once
// Reading and writing the project file only where a file is: a FIFO, a
// socket, a device or a directory is never read from or written over, and
// nothing here waits for another program.

#include <QByteArray>
#include <QString>

struct FileRead {
    bool opened = false;     // a regular file (or a link to one) was opened
    bool readFailed = false; // it was opened, but reading it failed
    QByteArray bytes;        // what was read, at most the bytes asked for
};

// Reads up to maxBytes from the start of a regular file. The file is opened
// without blocking and checked before a byte is read, so a FIFO with or
// without a writer is refused at once, like a device or a directory.
FileRead ReadRegularFile(const QString& path, qint64 maxBytes);

// Whether saving may put a file at path: nothing is there yet, or a regular
// file (or a link to one) is.
bool MayWriteFileAt(const QString& path);
