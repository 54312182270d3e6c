#pragma once
// Secrets of the desk: makers' passwords, API tokens and sign-in sessions.
// A password or a token's secret is kept only as the core's salted
// PBKDF2-HMAC-SHA256 hash; a session's secret only as its SHA-256.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelmark::desk {

// Bytes from the system's random source (getrandom).
std::string RandomBytes(std::size_t count);

// Lower-case hex of bytes.
std::string HexText(std::string_view bytes);

// The stored hash of a password or secret, with a new random salt.
std::string HashSecret(std::string_view secret);
// Whether the secret hashes to the stored hash (constant time); false for a
// stored text that is no hash of this program's.
bool SecretMatches(std::string_view storedHash, std::string_view secret);

// An API token is "kd_ID_SECRET": ID the store's number for it, SECRET 64
// hex digits. The store keeps the hash of SECRET under ID.
struct TokenParts {
    std::int64_t id = 0;
    std::string secret;
};
// A new token's secret: 32 random bytes in hex.
std::string NewTokenSecret();
std::string TokenText(std::int64_t id, std::string_view secret);
std::optional<TokenParts> ParseToken(std::string_view text);

// SHA-256 of a session's secret, hex: what the store keeps.
std::string SessionHash(std::string_view secret);

} // namespace kelmark::desk
