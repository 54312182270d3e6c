/*
 * Reads the start of a file in one call: open, check the type, then read up to the limit. Failures
 * come back in the result, not as exceptions.
 */
#include "RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmark {

RegularFileRead ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    RegularFileRead result;
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before the type
    // check.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.error = std::strerror(errno);
        return result;
    }
    struct stat status {};
    // Checks the open descriptor, so the answer holds for the very file that is read.
    if (::fstat(fd, &status) != 0) {
        result.error = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        result.error = S_ISDIR(status.st_mode) ? "a directory" : "not a regular file";
    }
    if (!result.error.empty()) {
        ::close(fd);
        return result;
    }
    result.opened = true;
    result.size = static_cast<std::uintmax_t>(status.st_size);
    result.bytes.resize(maxBytes);
    std::size_t total = 0;
    // A read may return fewer bytes than asked, so it repeats until the limit or end of file.
    while (total < maxBytes) {
        const ssize_t got = ::read(fd, result.bytes.data() + total, maxBytes - total);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            result.readFailed = true;
            result.error = std::strerror(errno);
            break;
        }
        if (got == 0) {
            break;
        }
        total += static_cast<std::size_t>(got);
    }
    ::close(fd);
    result.bytes.resize(result.readFailed ? 0 : total);
    return result;
}

} // namespace kelmark
