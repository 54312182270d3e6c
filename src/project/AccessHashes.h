#pragma once
// The access codes as the settings keep them, in the window's settings and
// the page's settings file alike: salted PBKDF2-HMAC-SHA256 hashes,
// pbkdf2-sha256$iterations$salt$key (hex), so a maker copies the hashes from
// one program to the other. A typed code is compared by hashing it; the
// codes themselves are nowhere.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelmark {

// The lengths of a stored hash's salt and key, in bytes.
inline constexpr std::size_t kAccessSaltLength = 16;
inline constexpr std::size_t kAccessKeyLength = 32;

struct AccessHash {
    int iterations = 0;
    std::string salt, key; // bytes
};

// The hashes of the documented default codes A, B and C, used until others
// are stored.
extern const std::array<std::string_view, 3> kDefaultAccessHashes;

// The hash in its stored form, or nothing when the text is no hash of this
// program's (another form, too few or too many iterations, wrong lengths).
std::optional<AccessHash> ParseAccessHash(std::string_view stored);

// Whether the typed code (UTF-8, as typed: case matters, nothing trimmed)
// hashes to the stored key; compared in constant time.
bool AccessCodeMatches(const AccessHash& hash, std::string_view typedUtf8);

// The stored form of a code's hash (the code UTF-8, as typed) with the
// salt given (bytes) and that many iterations; hex in lower case.
std::string StoredAccessHash(std::string_view codeUtf8, std::string_view salt, int iterations);

// Whether the text is exactly one plain e-mail address, local@domain.name.
bool IsOneMailAddress(std::string_view text);

} // namespace kelmark
