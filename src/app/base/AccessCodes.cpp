#include "AccessCodes.h"

#include "Digests.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <string>
#include <sys/stat.h>

namespace {

// Iterations keep a check of all three codes well under a quarter second.
constexpr int kIterations = 20000;
constexpr int kKeyLength = 32;
constexpr int kSaltLength = 16;
// A stored count outside these bounds is no hash this program wrote: too
// few is no protection, too many would hold the window for minutes.
constexpr int kFewestIterations = 1000;
constexpr int kMostIterations = 1000000;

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

QString SettingsKey(AccessCode code) {
    static const char* const kLetters[] = {"A", "B", "C"};
    return QStringLiteral("AccessCodes/%1").arg(QLatin1String(kLetters[static_cast<int>(code)]));
}

} // namespace

namespace {

// The key of a typed code: the core's PBKDF2-HMAC-SHA256 over its UTF-8.
QByteArray Derive(const QString& typed, const QByteArray& salt, int iterations) {
    const QByteArray password = typed.toUtf8();
    const std::string key = kelmark::Pbkdf2HmacSha256(
        {password.constData(), static_cast<std::size_t>(password.size())},
        {salt.constData(), static_cast<std::size_t>(salt.size())}, iterations,
        static_cast<std::size_t>(kKeyLength));
    return QByteArray(key.data(), static_cast<qsizetype>(key.size()));
}

bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

} // namespace

namespace {

struct StoredHash {
    int iterations = 0;
    QByteArray salt, key;
};

// pbkdf2-sha256$iterations$salt$key with hex salt and key of their lengths.
std::optional<StoredHash> ParseHash(const QString& stored) {
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) {
        return std::nullopt;
    }
    bool ok = false;
    StoredHash hash;
    hash.iterations = parts[1].toInt(&ok);
    if (!ok || hash.iterations < kFewestIterations || hash.iterations > kMostIterations) {
        return std::nullopt;
    }
    auto hex = [](const QString& text, int bytes) -> std::optional<QByteArray> {
        const auto decoded = QByteArray::fromHex(text.toLatin1());
        if (text.size() != 2 * bytes || decoded.size() != bytes ||
            decoded.toHex() != text.toLatin1().toLower()) {
            return std::nullopt;
        }
        return decoded;
    };
    const auto salt = hex(parts[2], kSaltLength);
    const auto key = hex(parts[3], kKeyLength);
    if (!salt || !key) {
        return std::nullopt;
    }
    hash.salt = *salt;
    hash.key = *key;
    return hash;
}

// Whether the settings file, where there is one, is text that the settings
// format can hold: lines of sections, comments and key=value pairs. Qt reads
// almost any bytes without complaint, so a damaged file is caught here.
bool SettingsFileIsSound(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        return false;
    }
    for (const QString& rawLine : text.split(u'\n')) {
        const QString line = rawLine.trimmed();
        for (QChar c : line) {
            if (c.unicode() < 0x20 && c != u'\t') {
                return false;
            }
        }
        const bool sound = line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#') ||
                           (line.startsWith(u'[') && line.endsWith(u']')) || line.contains(u'=');
        if (!sound) {
            return false;
        }
    }
    return true;
}

} // namespace

QString AccessCodes::SettingsFile() {
    return QSettings().fileName();
}

bool AccessCodes::SettingsSound() {
    QSettings settings;
    return settings.status() == QSettings::NoError && SettingsFileIsSound(settings.fileName());
}

AccessCheck AccessCodes::Check(const QString& typed) {
    AccessCheck check;
    QSettings settings;
    if (settings.status() != QSettings::NoError || !SettingsFileIsSound(settings.fileName())) {
        check.settingsReadable = false;
        return check;
    }
    std::vector<std::pair<AccessCode, StoredHash>> hashes;
    for (AccessCode code : {AccessCode::A, AccessCode::B, AccessCode::C}) {
        const QString stored =
            settings.value(SettingsKey(code), QString::fromLatin1(DefaultHash(code))).toString();
        const std::optional<StoredHash> hash = ParseHash(stored);
        if (!hash) {
            check.settingsReadable = false;
            return check;
        }
        hashes.emplace_back(code, *hash);
    }
    for (const auto& [code, hash] : hashes) {
        if (ConstantTimeEqual(Derive(typed, hash.salt, hash.iterations), hash.key)) {
            check.matching.push_back(code);
        }
    }
    return check;
}

bool AccessCodes::Matches(AccessCode code, const QString& typed) {
    const AccessCheck check = Check(typed);
    return std::find(check.matching.begin(), check.matching.end(), code) != check.matching.end();
}

bool AccessCodes::Store(AccessCode code, const QString& newCode) {
    QByteArray salt(kSaltLength, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QString hash = QStringLiteral("pbkdf2-sha256$%1$%2$%3")
                             .arg(kIterations)
                             .arg(QString::fromLatin1(salt.toHex()))
                             .arg(QString::fromLatin1(Derive(newCode, salt, kIterations).toHex()));
    QSettings settings;
    settings.setValue(SettingsKey(code), hash);
    // The file is its owner's alone: created so, and kept so.
    const mode_t previous = ::umask(077);
    settings.sync();
    ::umask(previous);
    QFile::setPermissions(settings.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return settings.status() == QSettings::NoError;
}

std::optional<AccessCode> AccessCodes::FromLetter(const QString& letter) {
    if (letter == QLatin1String("A") || letter == QLatin1String("a")) {
        return AccessCode::A;
    }
    if (letter == QLatin1String("B") || letter == QLatin1String("b")) {
        return AccessCode::B;
    }
    if (letter == QLatin1String("C") || letter == QLatin1String("c")) {
        return AccessCode::C;
    }
    return std::nullopt;
}

kelmark::form::AccessCodeAnswer StoredAccessCodes::Check(std::string_view typedUtf8) const {
    const AccessCheck check = AccessCodes::Check(
        QString::fromUtf8(typedUtf8.data(), static_cast<qsizetype>(typedUtf8.size())));
    kelmark::form::AccessCodeAnswer answer;
    if (!check.settingsReadable) {
        answer.readable = false;
        answer.reason =
            QStringLiteral("The access code settings in %1 cannot be read, so no password can be "
                           "accepted. Please ask your administrator to repair or remove that file "
                           "and set the access codes again.")
                .arg(AccessCodes::SettingsFile())
                .toStdString();
        return answer;
    }
    for (AccessCode code : check.matching) {
        answer.granted.push_back(code == AccessCode::A   ? kelmark::DeviceList::A
                                 : code == AccessCode::B ? kelmark::DeviceList::B
                                                         : kelmark::DeviceList::C);
    }
    return answer;
}
