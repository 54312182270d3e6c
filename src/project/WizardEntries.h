#pragma once
// What the project file is built from: the entries of the six wizard pages,
// as the window's controls hold them at the moment a file is built. Texts are
// single-byte (Windows-1252) byte strings.

#include "ByteStrings.h"

#include <string_view>

namespace kelmark {

// Device rows: the text of a row is also the key that names the device.
inline constexpr std::string_view kDevice1024 = "1024-bits Kelmark (KM-1A/KM-1B)";
inline constexpr std::string_view kDevice8K = "8K-bits Kelmark (KM-8A/KM-8B)";
inline constexpr std::string_view kDevice16K = "16K-bits Kelmark (KM-16A/KM-16B)";
inline constexpr std::string_view kDevice64K = "64K-bits Kelmark (KM-64A/KM-64B)";
inline constexpr std::string_view kDeviceSwitch = "1024-bits Kelmark (KM-S1)";

inline constexpr std::string_view kStyleHexadecimal = "Hexadecimal";
inline constexpr std::string_view kStyleDecimalBcd = "Decimal (BCD)";
inline constexpr std::string_view kStyleDecimalAscii = "Decimal (ASCII)";

inline constexpr std::string_view kTextTypeCharacters = "Characters";
inline constexpr std::string_view kTextTypeHexadecimal = "Hexadecimal";

// Item 3 of the 1024-bit size group and item 1 of the 512-bit group carry
// no file name: they select the raw layout.
inline constexpr int kRawSize1024Index = 3;
inline constexpr int kRawSize512Index = 1;
// Whether the size chosen in either group is one without a file name (no
// name to choose, nothing to write-protect).
inline constexpr bool IsSizeWithoutFileName(int fileSize1024Index, int fileSize512Index) {
    return fileSize1024Index == kRawSize1024Index || fileSize512Index == kRawSize512Index;
}

// The items of the two file size groups: each caption beside the most
// data bytes (serial field and texts) the size it names holds.
struct FileSize {
    std::string_view caption;
    int maxBytes;
};
inline constexpr FileSize kFileSizes1024[] = {{"Up to 24 bytes", 24},
                                              {"25 to 52 bytes", 52},
                                              {"53 to 80 bytes", 80},
                                              {"Up to 121 bytes (no file name)", 121}};
inline constexpr FileSize kFileSizes512[] = {{"Up to 24 bytes", 24},
                                             {"Up to 57 bytes (no file name)", 57}};

// The serial field's byte count of a new order, and the fewest and the most
// bytes the count steps to.
inline constexpr std::string_view kDefaultSerialByteCount = "4";
inline constexpr int kFewestSerialBytes = 2;
inline constexpr int kMostSerialBytes = 24;

// The text page's choices: 0 omits both texts, 1 has text 1, 2 text 2, 3 both.
inline constexpr bool HasText1(int textChoice) {
    return textChoice == 1 || textChoice == 3;
}
inline constexpr bool HasText2(int textChoice) {
    return textChoice == 2 || textChoice == 3;
}

struct WizardEntries {
    // Address page
    ByteString companyName, contact, streetAddress, mailStop, city, state, zip, country;
    ByteString phoneAreaCode, phoneNumber, faxAreaCode, faxNumber;

    // Device page: the selected row's text, empty when none is selected
    ByteString deviceText;

    // Global specs page: selected indexes, -1 when none
    int fileSize1024Index = -1;
    int fileSize512Index = -1;
    bool defaultNameChecked = false;   // "Default Name of IDNR.0"
    bool specifiedNameChecked = false; // "Specify desired name"
    ByteString fileName;
    ByteString fileExtension;
    bool writeProtect = false;

    // Serialization page
    ByteString serialByteCount{kDefaultSerialByteCount}; // decimal text of the count field
    ByteString countStyle;                               // item text, empty when none is chosen
    ByteString serialStartNumber;

    // Text page
    ByteString textType; // item text, empty when none is chosen
    ByteString charText1, charText2;
    ByteString hexText1, hexText2; // hex digits, two per byte

    bool operator==(const WizardEntries&) const = default;
};

// The moment written into the date stamp of a file.
struct StampTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

} // namespace kelmark
