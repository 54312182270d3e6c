/*
 * Converts between QString and file bytes, with the core's functions deciding which byte belongs
 * to which character.
 */
#include "TextCodec.h"

#include "FormText.h"

kelmark::ByteString ToFileBytes(const QString& text) {
    kelmark::ByteString bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    // Going by code points gives one byte for a character beyond U+FFFF, which takes two QChars in
    // the text.
    for (char32_t c : text.toStdU32String()) {
        // Characters without a byte never reach here: the fields refuse them.
        bytes.push_back(static_cast<char>(kelmark::form::ByteOfCharacter(c).value_or('?')));
    }
    return bytes;
}

QString FromFileBytes(const kelmark::ByteString& bytes) {
    const std::string utf8 = kelmark::form::FromFileBytes(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString ErrorText(const std::exception& error) {
    return FromFileBytes(error.what());
}
