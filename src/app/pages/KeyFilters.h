#pragma once
// The character sets of the filtered fields. A filter accepts or discards
// each typed or pasted character; backspace and the other editing keys never
// reach it. Only ASCII letters belong to any set.

#include <QChar>

bool OnPhoneKeyPress(QChar c); // ( ) + - and digits
bool OnCharKeyPress(QChar c);  // letters and digits
bool OnNumKeyPress(QChar c);   // digits
bool OnHexKeyPress(QChar c);   // hex digits of either case
// The start number's set follows the counting style at the moment of the key.
bool OnSerialNumKeyPress(QChar c, const QString& countStyle);
