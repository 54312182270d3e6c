#pragma once
// PBKDF2-HMAC-SHA256, for checking a typed access code against the salted
// hashes of the page's settings file, the same hashes the desktop stores.
#include <cstdint>
#include <string>
#include <string_view>

namespace kelmark {

// The SHA-256 digest of data (32 bytes).
std::string Sha256(std::string_view data);

// keyLength bytes derived from password and salt in iterations rounds.
std::string Pbkdf2HmacSha256(std::string_view password, std::string_view salt, int iterations,
                             std::size_t keyLength);

} // namespace kelmark
