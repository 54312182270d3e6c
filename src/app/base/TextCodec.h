#pragma once
// The file stores single-byte Windows-1252 characters; the widgets hold
// Unicode. These convert at that boundary for the commands; the order form
// converts its own controls and keeps the fields' character sets.

#include "ByteStrings.h"

#include <QString>

#include <exception>

// Unicode to Windows-1252 bytes. Characters without a byte never reach here:
// the fields refuse them.
kelmark::ByteString ToFileBytes(const QString& text);
// Windows-1252 bytes to Unicode; every byte has a character. (The order
// form keeps the character sets of the fields.)
QString FromFileBytes(const kelmark::ByteString& bytes);

// The message of an error of the core, whose texts are file bytes too (a
// conversion error quotes what was typed).
QString ErrorText(const std::exception& error);
