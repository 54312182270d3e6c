/*
 * Parses, checks and writes the stored form of access codes, and tests whether a text is a plain
 * mail address. ParseAccessHash splits a stored text into an AccessHash, which AccessCodeMatches
 * compares with a typed code by deriving a key with the same salt and iterations. StoredAccessHash
 * goes the other way, from a code to the text. The mail address test shares no state with the
 * hashes and only looks at the form of the text.
 */
#include "AccessHashes.h"

#include "Digests.h"

namespace kelmark {

namespace {

// The time PBKDF2 takes grows with the iteration count, so the upper bound also limits how long
// checking one typed code can take.
constexpr int kFewestIterations = 1000;
constexpr int kMostIterations = 1000000;

// The length test comes first: it guarantees an even number of digits, so text[i + 1] is always
// inside the text.
std::optional<std::string> HexBytes(std::string_view text, std::size_t bytes) {
    if (text.size() != 2 * bytes) {
        return std::nullopt;
    }
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        return -1; // the desktop writes lower case only
    };
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        decoded.push_back(static_cast<char>(high * 16 + low));
    }
    return decoded;
}

} // namespace

const std::array<std::string_view, 3> kDefaultAccessHashes = {
    "pbkdf2-sha256$20000$8b4a1bb4d99089e0f5d2f6c2604163f0$"
    "54766282e8dfc91dcbf3ce33432d9b225ad73c87a7d94a6cecb88aa7d9c3a3d7",
    "pbkdf2-sha256$20000$7f5198f5ee0e4194006bfb681bef7ccb$"
    "42ed2b96a883d845af74ad1a77f7e2c6d1d5547f5d6d37bd178a0367e6602a37",
    "pbkdf2-sha256$20000$69bbd84ddf26b431f2e69cdf9a31d9bb$"
    "a9882a397cd1fbe13df10d41e5246b2392f53672cc119efc0fcd5a08268e73c7"};

std::optional<AccessHash> ParseAccessHash(std::string_view stored) {
    std::array<std::string_view, 4> parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t end = stored.find('$');
        // Both sides must agree: the first three parts need a '$' after them and the fourth must
        // have none. Two separators fail at the third part, four fail at the last.
        if ((end == std::string_view::npos) != (i == parts.size() - 1)) {
            return std::nullopt;
        }
        parts[i] = stored.substr(0, end);
        stored = end == std::string_view::npos ? std::string_view() : stored.substr(end + 1);
    }
    // At most seven digits keep the sum below at 9999999 or less, so the int cannot overflow
    // before the range is tested.
    if (parts[0] != "pbkdf2-sha256" || parts[1].empty() || parts[1].size() > 7) {
        return std::nullopt;
    }
    AccessHash hash;
    for (char c : parts[1]) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        hash.iterations = hash.iterations * 10 + (c - '0');
    }
    if (hash.iterations < kFewestIterations || hash.iterations > kMostIterations) {
        return std::nullopt;
    }
    const auto salt = HexBytes(parts[2], kAccessSaltLength);
    const auto key = HexBytes(parts[3], kAccessKeyLength);
    if (!salt || !key) {
        return std::nullopt;
    }
    hash.salt = *salt;
    hash.key = *key;
    return hash;
}

bool AccessCodeMatches(const AccessHash& hash, std::string_view typedUtf8) {
    const std::string derived =
        Pbkdf2HmacSha256(typedUtf8, hash.salt, hash.iterations, kAccessKeyLength);
    if (derived.size() != hash.key.size()) {
        return false;
    }
    // Collects the differing bits of all bytes and decides only at the end. Returning at the first
    // unequal byte would let the time taken show how much of the key was right.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < derived.size(); ++i) {
        difference |= static_cast<unsigned char>(derived[i] ^ hash.key[i]);
    }
    return difference == 0;
}

namespace {
std::string LowerHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0x0F]);
    }
    return hex;
}
} // namespace

// Checks neither argument: the result parses back only with a salt of kAccessSaltLength bytes and
// iterations from kFewestIterations to kMostIterations.
std::string StoredAccessHash(std::string_view codeUtf8, std::string_view salt, int iterations) {
    std::string stored = "pbkdf2-sha256$";
    stored += std::to_string(iterations);
    stored += '$';
    stored += LowerHex(salt);
    stored += '$';
    stored += LowerHex(Pbkdf2HmacSha256(codeUtf8, salt, iterations, kAccessKeyLength));
    return stored;
}

namespace {

bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Letters, digits, dots (not first, last or doubled), underscores, plus and
// hyphen signs (a hyphen not first).
bool IsLocalPart(std::string_view local) {
    if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.' ||
        local.front() == '-' || local.find("..") != std::string_view::npos) {
        return false;
    }
    for (char c : local) {
        if (!IsAsciiLetterOrDigit(c) && c != '.' && c != '_' && c != '+' && c != '-') {
            return false;
        }
    }
    return true;
}

// Two or more labels of letters, digits and inner hyphens; the last label is
// not a number.
bool IsDomain(std::string_view domain) {
    if (domain.size() > 253) {
        return false;
    }
    int labels = 0;
    bool lastIsNumber = false;
    while (true) {
        const std::size_t dot = domain.find('.');
        const std::string_view label = domain.substr(0, dot);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
            return false;
        }
        lastIsNumber = true;
        for (char c : label) {
            if (!IsAsciiLetterOrDigit(c) && c != '-') {
                return false;
            }
            lastIsNumber = lastIsNumber && c >= '0' && c <= '9';
        }
        ++labels;
        if (dot == std::string_view::npos) {
            break;
        }
        domain = domain.substr(dot + 1);
    }
    return labels >= 2 && !lastIsNumber;
}

} // namespace

bool IsOneMailAddress(std::string_view text) {
    const std::size_t at = text.find('@');
    // The order matters: at + 1 is a usable position only once an '@' has been found.
    if (text.size() > 254 || at == std::string_view::npos ||
        text.find('@', at + 1) != std::string_view::npos) {
        return false;
    }
    return IsLocalPart(text.substr(0, at)) && IsDomain(text.substr(at + 1));
}

} // namespace kelmark
