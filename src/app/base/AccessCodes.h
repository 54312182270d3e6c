#pragma once
// The three access codes that switch the device list. They are settings,
// stored only as salted PBKDF2-HMAC-SHA256 hashes; a typed code is compared
// by hashing it, and no code is ever kept, logged or shown in the clear.

#include <QString>

#include <optional>
#include <vector>

enum class AccessCode { A, B, C };

struct AccessCheck {
    // False when the settings exist but cannot be read or hold a value that
    // is no hash of this program's: then no code is accepted at all.
    bool settingsReadable = true;
    std::vector<AccessCode> matching; // in the order A, B, C
};

class AccessCodes {
public:
    // Which codes the typed text is. Case matters; nothing is trimmed. A
    // stored hash may ask for up to a million iterations, so this can take
    // seconds: the window calls it off its own thread. Safe in any thread.
    static AccessCheck Check(const QString& typed);
    static bool Matches(AccessCode code, const QString& typed);

    // The file the codes are kept in, for messages.
    static QString SettingsFile();

    // Whether the settings can be read and the file, where there is one,
    // holds only what the settings format can: a file that fails this is
    // damaged and is not rewritten.
    static bool SettingsSound();

    // Stores the hash of a new code under a fresh salt; false when the
    // settings could not be written.
    static bool Store(AccessCode code, const QString& newCode);

    // A, B or C, in either case.
    static std::optional<AccessCode> FromLetter(const QString& letter);
};

// The codes as the order form asks for them: the device lists a typed code
// grants, checked against the stored hashes.
#include "WizardForm.h"

class StoredAccessCodes : public kelmark::form::AccessCodeCheck {
public:
    kelmark::form::AccessCodeAnswer Check(std::string_view typedUtf8) const override;
};
