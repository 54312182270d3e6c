#include "OrderAddress.h"

#include "AccessCodes.h"

#include <QFile>
#include <QSettings>
#include <QStringList>

#include <sys/stat.h>

namespace {

const QString kKey = QStringLiteral("Orders/Address");

bool IsAsciiLetterOrDigit(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The part before the @: letters, digits, dots (not first, last or doubled),
// underscores, plus and hyphen signs (a hyphen not first, so the address can
// never pass for a command's option).
bool IsLocalPart(const QString& local) {
    if (local.isEmpty() || local.size() > 64 || local.startsWith(u'.') || local.endsWith(u'.') ||
        local.startsWith(u'-') || local.contains(QLatin1String(".."))) {
        return false;
    }
    for (QChar c : local) {
        if (!IsAsciiLetterOrDigit(c) && c != u'.' && c != u'_' && c != u'+' && c != u'-') {
            return false;
        }
    }
    return true;
}

// A host name of two or more labels (letters, digits, inner hyphens), the
// last of them not a number.
bool IsDomain(const QString& domain) {
    if (domain.size() > 253) {
        return false;
    }
    const QStringList labels = domain.split(u'.');
    if (labels.size() < 2) {
        return false;
    }
    for (const QString& label : labels) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') ||
            label.endsWith(u'-')) {
            return false;
        }
        for (QChar c : label) {
            if (!IsAsciiLetterOrDigit(c) && c != u'-') {
                return false;
            }
        }
    }
    bool number = false;
    labels.back().toLongLong(&number);
    return !number;
}

} // namespace

bool IsOneMailAddress(const QString& text) {
    if (text.size() > 254 || text.count(u'@') != 1) {
        return false;
    }
    const qsizetype at = text.indexOf(u'@');
    return IsLocalPart(text.left(at)) && IsDomain(text.mid(at + 1));
}

QString OrderAddress() {
    // QSettings reads the user's file first and the system-wide ones
    // (/etc/xdg) for a key the user's file lacks.
    const QString address = QSettings().value(kKey).toString();
    return IsOneMailAddress(address) ? address : QString();
}

StoreResult StoreOrderAddress(const QString& address) {
    if (!IsOneMailAddress(address)) {
        return StoreResult::NotOneAddress;
    }
    // Rewriting a damaged file would drop what Qt cannot read of it, the
    // access codes' hashes among them.
    if (!AccessCodes::SettingsSound()) {
        return StoreResult::SettingsDamaged;
    }
    QSettings settings;
    settings.setValue(kKey, address);
    // The file holds the access codes' hashes: its owner's alone.
    const mode_t previous = ::umask(077);
    settings.sync();
    ::umask(previous);
    QFile::setPermissions(settings.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return settings.status() == QSettings::NoError ? StoreResult::Stored : StoreResult::WriteFailed;
}
