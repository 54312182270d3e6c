#pragma once
// The three access codes that switch the device list. They are settings,
// stored only as salted PBKDF2-HMAC-SHA256 hashes; a typed code is compared
// by hashing it, and no code is ever kept, logged or shown in the clear.

#include <QString>

#include <optional>

enum class AccessCode { A, B, C };

class AccessCodes {
public:
    // Which code the typed text is, if any. Case matters; nothing is trimmed.
    static std::optional<AccessCode> Match(const QString& typed);
    static bool Matches(AccessCode code, const QString& typed);

    // Stores the hash of a new code under a fresh salt; false when the
    // settings could not be written.
    static bool Store(AccessCode code, const QString& newCode);

    static std::optional<AccessCode> FromLetter(const QString& letter);
};
