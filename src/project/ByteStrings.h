#pragma once
// Byte strings: counted strings of single-byte characters that may hold any
// byte value, 0x00 and 0x0D included.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelmark {

using ByteString = std::string;

void AddLeadingZero(ByteString& text);
void AddLeadingSpace(ByteString& text);
void AddLeadingNul(ByteString& text);
void ReverseText(ByteString& text);

// Hex digit pairs to bytes, first pair first; a single digit left at the end
// is ignored. The text may be at most workArea characters long (RangeError);
// a character that is not a hex digit raises ConversionError.
ByteString HexDigitsToBytes(std::string_view hex, std::size_t workArea);
ByteString HexPairsToBytes(std::string_view hex);  // text sections, 512 characters
ByteString SerialHexToBytes(std::string_view hex); // start number, 257 characters

// Each byte as two upper-case hex digits, in order.
std::string BytesToHexDigits(std::string_view bytes);

// A decimal integer as the wizard's number fields hold it: an optional sign
// and digits. Anything else raises ConversionError.
int ParseInteger(std::string_view text);

// Bytes that half a hex digit count occupies: odd counts round up.
int HexByteCount(std::size_t digits);

} // namespace kelmark
