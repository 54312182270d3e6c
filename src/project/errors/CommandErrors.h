#pragma once
// The error types of the core that end a command. Each carries the message
// that the window's error box shows; none of them is ever swallowed
// silently. The big-integer module raises two of them, so this header stands
// apart from the rest of the core and the module sees nothing else of it.

#include <stdexcept>
#include <string>

namespace kelmark {

class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index outside its array or buffer.
class RangeError : public CommandError {
public:
    RangeError() : CommandError("Range check error") {}
};

// A carry out of the top of a fixed-width integer.
class OverflowError : public CommandError {
public:
    OverflowError() : CommandError("Integer overflow") {}
};

// A text that is not the number it should be.
class ConversionError : public CommandError {
public:
    explicit ConversionError(const std::string& text)
        : CommandError("'" + text + "' is not a valid integer value") {}
};

// The entries hold more data than the chosen layout can store.
class EntriesTooLargeError : public CommandError {
public:
    EntriesTooLargeError() : CommandError("The entries do not fit the chosen file size.") {}
};

} // namespace kelmark
