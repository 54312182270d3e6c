#pragma once
// What a field takes of the text a person offers: its character set (which
// for the start number follows the counting style), its limit, and the
// notice that names what it leaves out. Private to the form.

#include "ControlStore.h"

#include <string>
#include <string_view>

namespace kelmark::form {

// The keys a field's characters come from (the start number's follow the
// counting style).
FieldKeys KeysOf(const ControlStore& controls, Control field);

// Whether a typed character (a Unicode code point) gets into a field.
bool Accepts(const ControlStore& controls, Control field, char32_t character);

// What typing or pasting offered inserts into a field with
// lengthAfterRemovingSelection characters left (UTF-8 in and out).
std::string Insertable(const ControlStore& controls, Control field, std::string_view offeredUtf8,
                       int lengthAfterRemovingSelection);

// What typing or pasting offered leaves out, and why, naming the characters
// (never those of a secret); empty when all of it goes in.
std::string LeftOutNotice(const ControlStore& controls, Control field, std::string_view offeredUtf8,
                          int lengthAfterRemovingSelection);

// Whether a field may take this whole text by an edit (undo, redo): its
// character set takes every character, and it is no longer than the limit
// or than the text it has now.
bool Keeps(const ControlStore& controls, Control field, std::string_view utf8);

// Whether after is before with one run of characters taken out (a delete,
// a backspace, a cut): such an edit never brings a character in.
bool IsDeletion(std::u32string_view before, std::u32string_view after);

} // namespace kelmark::form
