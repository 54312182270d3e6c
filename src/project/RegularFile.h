#pragma once
// Reading the start of a project file only where a file is: a FIFO, a
// socket, a device or a directory is refused before a byte is read, and
// nothing here waits for another program.

#include <cstdint>
#include <string>

namespace kelmark {

struct RegularFileRead {
    bool opened = false;     // a regular file (or a link to one) was opened
    bool readFailed = false; // it was opened, but reading it failed
    std::string error;       // why it was not opened or not read
    std::string bytes;       // what was read, at most the bytes asked for; empty on failure
    std::uintmax_t size = 0; // the file's size, from the file system
};

// Reads up to maxBytes from the start of a regular file, opened without
// blocking and checked before it is read.
RegularFileRead ReadRegularFile(const std::string& path, std::size_t maxBytes);

} // namespace kelmark
