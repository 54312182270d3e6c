#pragma once
// A whole number read from a request (a path, a query, a form field).

#include <charconv>
#include <optional>
#include <string>

namespace kelmark::desk {

// The number the text is, from least to most; nothing for anything else
// (empty, signs, spaces, other characters, out of range).
template <typename Number>
std::optional<Number> Whole(const std::string& text, Number least, Number most) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < least ||
        value > most) {
        return std::nullopt;
    }
    return value;
}

} // namespace kelmark::desk
