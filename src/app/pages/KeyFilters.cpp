/*
 * Decides, one character at a time, what may enter a filtered field. The digit, hex and letter
 * tests compare plain ASCII ranges instead of asking QChar, whose Unicode classes would also admit
 * accented letters and other scripts' digits.
 */
#include "KeyFilters.h"

#include "TextCodec.h"
#include "WizardEntries.h"

using namespace kelmark;

namespace {
bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool IsHex(QChar c) {
    return IsDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}
bool IsLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
} // namespace

bool OnPhoneKeyPress(QChar c) {
    return IsDigit(c) || c == u'(' || c == u')' || c == u'+' || c == u'-';
}

bool OnCharKeyPress(QChar c) {
    return IsDigit(c) || IsLetter(c);
}

bool OnNumKeyPress(QChar c) {
    return IsDigit(c);
}

bool OnHexKeyPress(QChar c) {
    return IsHex(c);
}

bool OnSerialNumKeyPress(QChar c, const QString& countStyle) {
    // The match is exact, case included. 'A' passes here but is refused under both decimal styles
    // below.
    if (countStyle == QLatin1String(kStyleHexadecimal.data())) {
        return IsHex(c);
    }
    if (countStyle == QLatin1String(kStyleDecimalBcd.data()) ||
        countStyle == QLatin1String(kStyleDecimalAscii.data())) {
        return IsDigit(c);
    }
    return IsStorableCharacter(c);
}
