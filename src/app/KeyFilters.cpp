/*
 * Decides which characters the wizard's fields take. Small predicates judge one character at a
 * time, and InstallKeyFilters hands them to the fields. The serial number's filter looks up the
 * count style on each call, so a new style takes effect without installing the filter again.
 */
#include "KeyFilters.h"

#include "TextCodec.h"
#include "Unitveska.h"

#include <QComboBox>

using namespace kelmark;

namespace {
// Compares with the ASCII range, so digits of other scripts, which QChar::isDigit takes, are
// refused.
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
    // QLatin1String reads up to a terminating null here, so the style constants must be views that
    // end in one.
    if (countStyle == QLatin1String(kStyleHexadecimal.data())) {
        return IsHex(c);
    }
    if (countStyle == QLatin1String(kStyleDecimalBcd.data()) ||
        countStyle == QLatin1String(kStyleDecimalAscii.data())) {
        return IsDigit(c);
    }
    // A text that matches none of the three styles leaves only the test for storable characters.
    return IsStorableCharacter(c);
}

void TFormVESKA::InstallKeyFilters() {
    for (WizardLineEdit* edit : {EditCompanyName, EditContact, EditStreetAddress, EditMailStop,
                                 EditCity, EditState, EditZip, EditCountry}) {
        edit->SetFilter(IsAddressCharacter);
    }
    for (WizardLineEdit* edit : {EditPAreaCode, EditPNumber, EditFAreaCode, EditFNumber}) {
        edit->SetFilter(OnPhoneKeyPress);
    }
    EditFile2Name->SetFilter(OnCharKeyPress);
    EditFile2Ext->SetFilter(OnNumKeyPress);
    MemoHText1->SetFilter(OnHexKeyPress);
    MemoHText2->SetFilter(OnHexKeyPress);
    EditSerialStartNum->SetFilter(
        [this](QChar c) { return OnSerialNumKeyPress(c, ComboBoxCountStyle->currentText()); });
    EditCText1->SetFilter(IsStorableCharacter);
    EditCText2->SetFilter(IsStorableCharacter);
}
