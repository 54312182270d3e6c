#pragma once
// The check code of an order: eight characters that the customer and the
// maker can read to each other to be sure they hold the same order, for
// example "7QH2-MC0D".
//
// It is computed from the bytes that decide what is programmed and nothing
// else: the 128 bytes of the device image (pages 0 to 3, which hold the
// directory entry, the texts and the first unit's serial number), followed by
// the first ten lines of the info packet's settings record exactly as the
// file stores them, each with its carriage return (0x0D):
//
//   DV:  P0:  P1:  P2:  P3:  SESTA:  LEN:  CNT:  COD:  START#:
//
// (device and layout, page codes and text type, where the serial field lies,
// its width, counting style, coding and start number). The company, the
// contact, the address lines and the date stamp are left out, so the same
// order saved twice has the same code.
//
// Code: the first five bytes of the SHA-256 digest of those bytes, read as a
// 40-bit number, most significant bit first, in eight symbols of five bits
// each from Crockford's base 32 alphabet 0123456789ABCDEFGHJKMNPQRSTVWXYZ
// (no I, L, O or U), written in two groups of four with a hyphen.
//
// In Python, for a project file's bytes f whose settings lines end at e:
//   d = hashlib.sha256(f[:128] + f[129 or 130:e]).digest()[:5]
//   s = base64.b32encode(d).decode().translate(str.maketrans(
//       "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567", "0123456789ABCDEFGHJKMNPQRSTVWXYZ"))
//   code = s[:4] + "-" + s[4:]

#include "ByteStrings.h"
#include "WizardEntries.h"

#include <optional>
#include <string>
#include <string_view>

namespace kelmark {

inline constexpr std::string_view kCrockfordAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// The bytes the code is computed from, taken from a project file: its image
// and its settings lines DV to START#. None when the file is too short or
// its info packet does not begin with those lines in that order.
std::optional<ByteString> CheckCodeInput(std::string_view projectFile);

// The code of those bytes, "XXXX-XXXX".
std::string CheckCodeOf(std::string_view input);

// The code of a project file, none where CheckCodeInput finds none.
std::optional<std::string> FileCheckCode(std::string_view projectFile);

// The code of the file Save builds from these entries (with Save's defaults
// already applied). Raises what BuildProjectFile raises.
std::string EntriesCheckCode(WizardEntries entries);

} // namespace kelmark
