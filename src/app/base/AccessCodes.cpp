/*
 * Stores the three codes' hashes under one settings key each and tests typed text against them. A
 * check first looks at the settings file itself for damage, then gathers three hashes, with the
 * default for a key that is not set, and leaves the comparison to the core's class. The
 * StoredAccessCodes defined at the end passes that result to the order form as device lists. Each
 * call opens its own QSettings, so the calls share no state but the settings. Store does not test
 * the file for damage; SettingsSound is there to be asked first.
 */
#include "AccessCodes.h"

#include "AccessHashes.h"
#include "StoredAccessCodes.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

// Iterations keep a check of all three codes well under a quarter second.
constexpr int kIterations = 20000;

// The stored hash of a documented default code, used until an administrator
// stores another.
QString DefaultHash(AccessCode code) {
    // The enum's value is the index, so the table must keep the order A, B, C; at() throws for a
    // value outside it.
    const std::string_view hash = kelmark::kDefaultAccessHashes.at(static_cast<std::size_t>(code));
    return QString::fromLatin1(hash.data(), static_cast<qsizetype>(hash.size()));
}

QString SettingsKey(AccessCode code) {
    // Also indexed by the enum's value: C is 2 and gives AccessCodes/C. If a key changed, the hash
    // stored under the old one would no longer be found and the default would apply again.
    static const char* const kLetters[] = {"A", "B", "C"};
    return QStringLiteral("AccessCodes/%1").arg(QLatin1String(kLetters[static_cast<int>(code)]));
}

} // namespace

namespace {

// Whether the settings file, where there is one, is text that the settings
// format can hold: lines of sections, comments and key=value pairs. Qt reads
// almost any bytes without complaint, so a damaged file is caught here.
bool SettingsFileIsSound(const QString& path) {
    // No file yet means nothing was stored, which is no damage: the defaults apply.
    if (!QFileInfo::exists(path)) {
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before a failure, so only the error state tells a short read
    // from a whole file.
    if (file.error() != QFileDevice::NoError) {
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        return false;
    }
    for (const QString& rawLine : text.split(u'\n')) {
        // Trimming also takes the carriage return off a CRLF line, which the control character
        // test below would refuse.
        const QString line = rawLine.trimmed();
        for (QChar c : line) {
            // Zero bytes are valid UTF-8, so a file filled with them gets past the decoder and is
            // stopped here.
            if (c.unicode() < 0x20 && c != u'\t') {
                return false;
            }
        }
        // [AccessCodes] passes by its brackets and A=x by its equals sign; a line cut off to [Acce
        // has neither and fails the file.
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
        // Returning here leaves matching empty. Going on would let a damaged file that lost its
        // keys bring the default codes back into force.
        check.settingsReadable = false;
        return check;
    }
    std::array<std::optional<std::string>, 3> stored;
    for (AccessCode code : {AccessCode::A, AccessCode::B, AccessCode::C}) {
        // The default stands in only for a missing key; a stored value that is empty or garbled is
        // passed on as it is.
        stored.at(static_cast<std::size_t>(code)) =
            settings.value(SettingsKey(code), DefaultHash(code)).toString().toStdString();
    }
    const kelmark::form::StoredAccessCodes codes(stored, std::string());
    // Store hashes UTF-8 too, so the same text gives the same bytes in both. The array needs its
    // name because Check gets a view into it.
    const QByteArray utf8 = typed.toUtf8();
    const kelmark::form::AccessCodeAnswer answer =
        codes.Check({utf8.constData(), static_cast<std::size_t>(utf8.size())});
    check.settingsReadable = answer.readable;
    // The order of granted is kept. Whatever is neither A nor B becomes C, so a further list would
    // need a case of its own here and in the reverse mapping below.
    for (kelmark::DeviceList list : answer.granted) {
        check.matching.push_back(list == kelmark::DeviceList::A   ? AccessCode::A
                                 : list == kelmark::DeviceList::B ? AccessCode::B
                                                                  : AccessCode::C);
    }
    return check;
}

bool AccessCodes::Matches(AccessCode code, const QString& typed) {
    // This costs a full check of the codes, and unreadable settings give false just as a wrong
    // code does.
    const AccessCheck check = Check(typed);
    return std::find(check.matching.begin(), check.matching.end(), code) != check.matching.end();
}

bool AccessCodes::Store(AccessCode code, const QString& newCode) {
    QByteArray salt(static_cast<qsizetype>(kelmark::kAccessSaltLength), '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray typed = newCode.toUtf8();
    // The count applies to codes stored from now on; changing it leaves the hashes already stored
    // as they are.
    const QString hash = QString::fromStdString(kelmark::StoredAccessHash(
        {typed.constData(), static_cast<std::size_t>(typed.size())},
        {salt.constData(), static_cast<std::size_t>(salt.size())}, kIterations));
    QSettings settings;
    settings.setValue(SettingsKey(code), hash);
    // The file is its owner's alone: created so, and kept so.
    const mode_t previous = ::umask(077);
    // setValue changes the settings in memory; sync writes the file, so it has to run while the
    // narrow umask is set.
    settings.sync();
    ::umask(previous);
    // The umask has no effect on the mode of a file that was already there.
    QFile::setPermissions(settings.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return settings.status() == QSettings::NoError;
}

// The whole text must be the one letter: an empty text, AB or a letter with a space gives nullopt.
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
    // granted stays empty here, and the reason names the file so that an administrator can find
    // it.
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
