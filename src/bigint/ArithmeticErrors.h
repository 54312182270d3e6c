#pragma once
// The error types that end a command. Each carries the message that the
// window's error box shows; none of them is ever swallowed silently.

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

} // namespace kelmark
