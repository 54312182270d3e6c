/*
 * Maps characters one at a time between the widgets' text and the project file's bytes, and
 * answers which characters an input may accept. ToFileBytes searches kWindowsHighCharacters for
 * the 32 bytes from 0x80 to 0x9F and copies the other codes unchanged. The address test builds on
 * the general one and adds a lookup in a set decoded once from the second code page.
 */
#include "TextCodec.h"

#include "CodePage.h"

#include <QSet>
#include <QStringDecoder>

using kelmark::CharacterOfByte;
using kelmark::kWindowsHighCharacters;

namespace {
// The printable characters above ASCII that a single-byte code page has.
QSet<char16_t> UpperHalf(const char* codePage) {
    QByteArray bytes;
    for (int b = 0x80; b <= 0xFF; ++b) {
        bytes.append(static_cast<char>(b));
    }
    QStringDecoder decoder(codePage);
    const QString text = decoder.decode(bytes);
    QSet<char16_t> characters;
    for (QChar c : text) {
        if (c.isPrint() && c != QChar::ReplacementCharacter) {
            characters.insert(c.unicode());
        }
    }
    return characters;
}

// The set is built at the first call and kept, so testing a typed character costs one lookup.
const QSet<char16_t>& OemCharacters() {
    static const QSet<char16_t> characters = UpperHalf("IBM437");
    return characters;
}

} // namespace

// Each UTF-16 unit gives exactly one byte, so text and bytes have equal length. A match at table
// index 5 gives 0x85; a unit without a match becomes a question mark.
kelmark::ByteString ToFileBytes(const QString& text) {
    kelmark::ByteString bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        const char16_t u = c.unicode();
        char byte = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            byte = static_cast<char>(u);
        } else {
            for (int i = 0; i < 32; ++i) {
                if (kWindowsHighCharacters[i] == u) {
                    byte = static_cast<char>(0x80 + i);
                }
            }
        }
        bytes.push_back(byte);
    }
    return bytes;
}

QString FromFileBytes(const kelmark::ByteString& bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char byte : bytes) {
        // char may be signed, so the cast keeps a byte such as 0xE9 from turning negative.
        text.append(QChar(CharacterOfByte(static_cast<unsigned char>(byte))));
    }
    return text;
}

bool IsStorableCharacter(QChar c) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
        return false;
    }
    const char16_t u = c.unicode();
    if (u < 0x7F || (u >= 0xA0 && u <= 0xFF)) {
        return true;
    }
    for (char16_t printable : kWindowsHighCharacters) {
        // Table entries that are not printable are refused here, although ToFileBytes would
        // convert them.
        if (printable == u && QChar(u).isPrint()) {
            return true;
        }
    }
    return false;
}

bool IsAddressCharacter(QChar c) {
    return IsStorableCharacter(c) && (c.unicode() < 0x7F || OemCharacters().contains(c.unicode()));
}

QString ErrorText(const std::exception& error) {
    return FromFileBytes(error.what());
}
