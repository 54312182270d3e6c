#pragma once
// The data text (four 0x00 lead bytes, text 1, the serial field, text 2), the
// start number's bytes for the settings record, and the room measures that
// limit the text page.

#include "WizardEntries.h"

namespace kelmark {

inline constexpr int kDataTextLeadBytes = 4;

// The serial field in the counting style's own form: "Decimal (ASCII)" as
// digit characters right-aligned in n places; every other style as the typed
// digits taken as hex pairs, least significant byte first, padded to n bytes.
ByteString SerialField(const WizardEntries& entries);

// "Decimal (BCD)" and "Decimal (ASCII)".
bool IsDecimalStyle(std::string_view style);
// The digits a start number may have in a serial field of byteCount bytes:
// one a byte for "Decimal (ASCII)", two a byte for the other styles and
// while none is chosen.
int StartNumberDigits(std::string_view style, int byteCount);

ByteString BuildFileDataText(const WizardEntries& entries);
// The bytes of text 1 or text 2 (section 1 or 2) in the data text.
ByteString TextSectionBytes(const WizardEntries& entries, int section);
ByteString BuildRawDataText(const WizardEntries& entries);

// The start number as an unsigned integer, least significant byte first:
// exactly n bytes for the decimal styles, at least n for the others.
ByteString SerialStartBytes(const WizardEntries& entries);

// The counted-data limit of the chosen file size (0 with none).
int MaxFileBytes(const WizardEntries& entries);
int MaxFileBytes(int fileSize1024Index, int fileSize512Index);

// Bytes that the character texts may still take; may be negative.
int FreeTextRoom(const WizardEntries& entries);
// Hex digits that the two hex texts may still take; may be negative.
int FreeHexRoom(const WizardEntries& entries);

} // namespace kelmark
