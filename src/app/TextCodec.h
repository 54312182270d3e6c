#pragma once
// The file stores single-byte Windows-1252 characters; the widgets hold
// Unicode. These convert at that boundary and tell which characters a field
// can carry at all.

#include "ByteStrings.h"

#include <QString>

#include <exception>

// Unicode to Windows-1252 bytes. Characters without a byte never reach here:
// the fields refuse them.
kelmark::ByteString ToFileBytes(const QString& text);
// Windows-1252 bytes to Unicode; every byte has a character.
QString FromFileBytes(const kelmark::ByteString& bytes);

// The message of an error of the core, whose texts are file bytes too (a
// conversion error quotes what was typed).
QString ErrorText(const std::exception& error);

// A printable character that Windows-1252 can store.
bool IsStorableCharacter(QChar c);
// A storable character that the address fields' code page 437 also has.
bool IsAddressCharacter(QChar c);
