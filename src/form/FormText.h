#pragma once
// Text at the form's boundary: UTF-8 outside, Windows-1252 bytes in the file,
// one character per byte. And the character sets of the filtered fields.

#include "ByteStrings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmark::form {

// The code points of UTF-8 text; an ill-formed sequence gives U+FFFD.
std::u32string CodePoints(std::string_view utf8);
std::string Utf8(std::u32string_view codePoints);
// The number of characters of UTF-8 text.
int CharacterCount(std::string_view utf8);

// The Windows-1252 byte of a character, if it has one (the five bytes
// without a character stand for the C1 controls of the same number).
std::optional<unsigned char> ByteOfCharacter(char32_t c);
// UTF-8 text as file bytes; nullopt when a character has no byte.
std::optional<ByteString> ToFileBytes(std::string_view utf8);
// File bytes as UTF-8 text; every byte has a character.
std::string FromFileBytes(std::string_view bytes);

// A printable character that Windows-1252 can store.
bool IsStorableCharacter(char32_t c);
// A storable character that code page 437 has too (the address fields).
bool IsAddressCharacter(char32_t c);

// The sets of the filtered fields; only ASCII letters belong to any.
bool IsPhoneCharacter(char32_t c); // ( ) + - and digits
bool IsNameCharacter(char32_t c);  // letters and digits
bool IsDigit(char32_t c);
bool IsHexDigit(char32_t c); // of either case
// The start number's set follows the counting style (an item text; empty
// for none, which accepts every storable character).
bool IsStartNumberCharacter(char32_t c, std::string_view countStyle);

} // namespace kelmark::form
