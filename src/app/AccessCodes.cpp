/*
 * Checks typed access codes against stored PBKDF2 records and writes new ones. Matching takes a
 * code's record from QSettings, or the built-in one when none is stored, derives a key from the
 * typed text with the salt and count found in that record, and compares it with the record's key.
 * Storing writes the same four-part form, so the writer and the parser have to change together.
 * Nothing is kept between calls; the settings are opened anew for each check or store.
 */
#include "AccessCodes.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringList>

namespace {

// Iterations keep a check of all three codes well under a quarter second.
constexpr int kIterations = 20000;
// In bytes, so 64 hex digits in a record. A stored key of another length fails the size check and
// matches nothing.
constexpr int kKeyLength = 32;

// The hashes of the documented default codes, used until an administrator
// stores others. Form: pbkdf2-sha256$iterations$salt$key (hex).
const char* DefaultHash(AccessCode code) {
    switch (code) {
    case AccessCode::A:
        return "pbkdf2-sha256$20000$8b4a1bb4d99089e0f5d2f6c2604163f0$"
               "54766282e8dfc91dcbf3ce33432d9b225ad73c87a7d94a6cecb88aa7d9c3a3d7";
    case AccessCode::B:
        return "pbkdf2-sha256$20000$7f5198f5ee0e4194006bfb681bef7ccb$"
               "42ed2b96a883d845af74ad1a77f7e2c6d1d5547f5d6d37bd178a0367e6602a37";
    case AccessCode::C:
        return "pbkdf2-sha256$20000$69bbd84ddf26b431f2e69cdf9a31d9bb$"
               "a9882a397cd1fbe13df10d41e5246b2392f53672cc119efc0fcd5a08268e73c7";
    }
    return "";
}

// The enum value indexes the letters, so both must keep the same order: B is 1 and gives
// "AccessCodes/B".
QString SettingsKey(AccessCode code) {
    static const char* const kLetters[] = {"A", "B", "C"};
    return QStringLiteral("AccessCodes/%1").arg(QLatin1String(kLetters[static_cast<int>(code)]));
}

QByteArray Derive(const QString& typed, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, typed.toUtf8(), salt,
                                              iterations, kKeyLength);
}

bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Differing bits are gathered over the whole length, so the time taken does not tell where the
    // first difference lies.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

} // namespace

bool AccessCodes::Matches(AccessCode code, const QString& typed) {
    QSettings settings;
    const QString stored =
        settings.value(SettingsKey(code), QString::fromLatin1(DefaultHash(code))).toString();
    // Three '$' signs give four parts. A malformed record matches nothing; it does not fall back
    // to the default.
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) {
        return false;
    }
    bool ok = false;
    // The count comes from the record, so older records still match after kIterations changes.
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1) {
        return false;
    }
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray key = QByteArray::fromHex(parts[3].toLatin1());
    return ConstantTimeEqual(Derive(typed, salt, iterations), key);
}

std::optional<AccessCode> AccessCodes::Match(const QString& typed) {
    // If two codes are equal, the earlier letter wins.
    for (AccessCode code : {AccessCode::A, AccessCode::B, AccessCode::C}) {
        if (Matches(code, typed)) {
            return code;
        }
    }
    return std::nullopt;
}

bool AccessCodes::Store(AccessCode code, const QString& newCode) {
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QString hash = QStringLiteral("pbkdf2-sha256$%1$%2$%3")
                             .arg(kIterations)
                             .arg(QString::fromLatin1(salt.toHex()))
                             .arg(QString::fromLatin1(Derive(newCode, salt, kIterations).toHex()));
    QSettings settings;
    settings.setValue(SettingsKey(code), hash);
    // Writes now, so that the status below covers this change.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

std::optional<AccessCode> AccessCodes::FromLetter(const QString& letter) {
    if (letter == QLatin1String("A")) {
        return AccessCode::A;
    }
    if (letter == QLatin1String("B")) {
        return AccessCode::B;
    }
    if (letter == QLatin1String("C")) {
        return AccessCode::C;
    }
    return std::nullopt;
}
