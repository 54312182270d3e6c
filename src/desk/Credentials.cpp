/*
 * Makes, formats and checks the desk's secrets. A token's secret is drawn as random bytes, written
 * as hex and joined with its ID by TokenText; ParseToken takes that text apart again, and
 * SecretMatches checks the secret against the stored salted hash. Session secrets go through a
 * single SHA-256 instead, with no salt, so equal secrets give equal text that can serve as a
 * lookup key.
 */
#include "Credentials.h"

#include "AccessHashes.h"
#include "Digests.h"

#include <sys/random.h>

#include <cerrno>
#include <charconv>
#include <stdexcept>

namespace kelmark::desk {
namespace {

// Sign-in takes about a tenth of a second on a small server; tokens are
// checked once per process and then remembered (see TokenCache).
constexpr int kSecretIterations = 100000;
constexpr std::string_view kTokenPrefix = "kd_";
constexpr std::size_t kTokenSecretBytes = 32;

} // namespace

std::string RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = getrandom(bytes.data() + filled, count - filled, 0);
        // getrandom may be interrupted by a signal or return fewer bytes than asked, so the loop
        // goes on from what is already filled.
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("the system gives no random bytes");
        }
        filled += static_cast<std::size_t>(got);
    }
    return bytes;
}

std::string HexText(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // A char may be signed; without the cast a byte above 127 could give a negative index.
        const auto byte = static_cast<unsigned char>(c);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

std::string HashSecret(std::string_view secret) {
    return StoredAccessHash(secret, RandomBytes(kAccessSaltLength), kSecretIterations);
}

bool SecretMatches(std::string_view storedHash, std::string_view secret) {
    const auto hash = ParseAccessHash(storedHash);
    return hash && AccessCodeMatches(*hash, secret);
}

std::string NewTokenSecret() {
    return HexText(RandomBytes(kTokenSecretBytes));
}

std::string TokenText(std::int64_t id, std::string_view secret) {
    std::string text(kTokenPrefix);
    text += std::to_string(id);
    text += '_';
    text += secret;
    return text;
}

std::optional<TokenParts> ParseToken(std::string_view text) {
    if (!text.starts_with(kTokenPrefix)) {
        return std::nullopt;
    }
    text.remove_prefix(kTokenPrefix.size());
    const auto underscore = text.find('_');
    // At most 18 digits are let through, and every such number fits in 64 bits. In "kd_42_..." the
    // underscore is at 2 once the prefix is gone.
    if (underscore == std::string_view::npos || underscore == 0 || underscore > 18) {
        return std::nullopt;
    }
    TokenParts parts;
    const auto [end, error] = std::from_chars(text.data(), text.data() + underscore, parts.id);
    // from_chars stops at the first non-digit and accepts a minus sign, so both the end position
    // and the sign of the result are checked.
    if (error != std::errc() || end != text.data() + underscore || parts.id <= 0) {
        return std::nullopt;
    }
    parts.secret = std::string(text.substr(underscore + 1));
    if (parts.secret.size() != kTokenSecretBytes * 2 ||
        parts.secret.find_first_not_of("0123456789abcdef") != std::string::npos) {
        return std::nullopt;
    }
    return parts;
}

std::string SessionHash(std::string_view secret) {
    const Sha256Digest digest = Sha256(secret);
    return HexText(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

} // namespace kelmark::desk
