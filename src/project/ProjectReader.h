#pragma once
// Reading a project file back: the read buffer holds the first 600 bytes of
// the file (zeros after what was read, one spare byte at 600). Every access
// is bounds-checked: an offset above 600 raises RangeError, never a read
// outside the buffer.

#include "ByteStrings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kelmark {

inline constexpr std::size_t kReadBufferSize = 601;
inline constexpr std::size_t kMaxBytesRead = 600;

class ReadBuffer {
public:
    ReadBuffer() { bytes_.fill(0); }
    // The first 600 bytes of data; the rest stays zero.
    explicit ReadBuffer(std::string_view data);

    std::uint8_t At(long offset) const;
    // count bytes from offset, each checked.
    ByteString Range(long offset, long count) const;
    bool HasAt(long offset, std::string_view text) const;
    std::uint8_t* Data() { return bytes_.data(); }
    const std::uint8_t* Bytes() const { return bytes_.data(); }

private:
    std::array<std::uint8_t, kReadBufferSize> bytes_;
};

// "DV" at offsets 129 and 130, or 130 and 131.
bool LooksLikeProjectFile(const ReadBuffer& buffer);
// The directory marker 0xAA at offset 1.
bool HasDirectoryMarker(const ReadBuffer& buffer);

struct DirectoryEntry {
    ByteString name;          // the four name bytes without spaces
    ByteString extensionText; // signed decimal of the extension byte - 128
    bool isDefaultName = false;
    int pageCount = 0;
};
DirectoryEntry ReadDirectoryPage(const ReadBuffer& buffer);

// The keys of the info packet, in the order a scan pass tries them.
enum class InfoKey {
    DV,
    P0,
    P1,
    P2,
    P3,
    SESTA,
    LEN,
    CNT,
    COD,
    START,
    CN,
    CT,
    AD,
    MS,
    CI,
    ST,
    ZI,
    CO,
    PH,
    FX,
    Count
};

struct ScannedValues {
    std::array<ByteString, static_cast<std::size_t>(InfoKey::Count)> values;
    const ByteString& operator[](InfoKey key) const {
        return values[static_cast<std::size_t>(key)];
    }
    ByteString& operator[](InfoKey key) { return values[static_cast<std::size_t>(key)]; }
};

// Where the scan found a key.
struct KeyHit {
    InfoKey key;
    long offset;
};

// Scans the buffer byte by byte from offset 0 for the keys; passes run at
// offsets 0 to bytesRead. A key found twice gets both values joined. With
// hits, every key found is also listed with its offset, in scan order.
ScannedValues ScanKeys(const ReadBuffer& buffer, int bytesRead,
                       std::vector<KeyHit>* hits = nullptr);

// The text of a key as it stands in a file ("DV:", "START#:", ...).
std::string_view KeyText(InfoKey key);

// The serial start address: the second SESTA byte, 5 for none or zero.
// More than three SESTA bytes raise RangeError.
int SerialStartAddress(const ScannedValues& values);

// The serial byte count of the LEN value (0 when empty); more than two LEN
// bytes raise RangeError.
int SerialByteCountOf(const ByteString& lenValue);

struct PhoneParts {
    ByteString areaCode, number;
};
// Splits at the first space: the area code before it, the number after it.
PhoneParts SplitPhoneNumber(const ByteString& value);

// Which device list and row a DV value selects.
enum class DeviceListChoice { Default, Extended };
struct DeviceRowChoice {
    DeviceListChoice list = DeviceListChoice::Default;
    int row = -1;
};
DeviceRowChoice DeviceRowFor(const ByteString& dv);
// The text of the row a choice selects, empty for none.
std::string_view DeviceRowText(const DeviceRowChoice& choice);

// Which file size item a DV value and directory page count select.
struct FileSizeChoice {
    bool use512Group = false; // the hidden group of the 512-bit device
    int item = -1;            // -1 leaves the group's item as it was (1024 group) or clears it
};
FileSizeChoice FileSizeFor(const ByteString& dv, int entryPageCount);

// Text 1 and text 2 as stored around the serial field.
struct StoredTexts {
    ByteString text1, text2;
};
StoredTexts RecoverTexts(const ReadBuffer& buffer, int serialStartAddress, int serialByteCount);

// The serial field as the image holds it: the serialByteCount bytes from the
// serial start address (without the page gaps of the directory layout).
ByteString StoredSerialField(const ReadBuffer& buffer, int serialStartAddress, int serialByteCount);

// 0 omit, 1 text 1, 2 text 2, 3 both.
int TextChoiceFor(const StoredTexts& texts);

// The bytes after every "START#:" key at offsets 0 to 503, n for each.
ByteString StartNumberBytes(const ReadBuffer& buffer, int serialByteCount);
// Decimal text of the bytes (little-endian) for the decimal styles, else the
// bytes from last to first as upper-case hex digits.
ByteString StartNumberText(const ByteString& bytes, bool decimalStyle);

// The start number of a "Decimal (ASCII)" field: the image holds the digits
// as they were typed, right-aligned with spaces. When the field (leading
// spaces dropped) is digits of the number startText shows, those digits,
// leading zeros kept; otherwise startText, the number the settings record
// holds.
ByteString TypedAsciiStartNumber(const ByteString& field, const ByteString& startText);

// The page codes P0 to P3 as the text page restore reads them.
std::array<ByteString, 4> StoredPageCodes(const ReadBuffer& buffer);

// Whether a P0 code protects the directory: it begins with 'P'.
bool ProtectsDirectory(const ByteString& p0);

// The counting style that the CNT and COD values name: "HEX" hexadecimal,
// "DEC" decimal (BCD) with "BIN" and decimal (ASCII) otherwise; empty for
// anything else.
std::string_view CountStyleFor(const ByteString& cnt, const ByteString& cod);

// The text type that the P1 code names (its second character 'C' or 'H',
// unless it begins with 'N'); empty for none.
std::string_view SettingsTextType(const ByteString& p1);

// The text types that the stored page codes name: any code beginning "PC"
// characters, "PH" hexadecimal; in the raw layout a first code "? " also
// hexadecimal.
struct PageTextTypes {
    bool characters = false;
    bool hexadecimal = false;
};
PageTextTypes TextTypesOfPages(const std::array<ByteString, 4>& codes, bool directoryLayout);

// The text type an opened file ends with: the page codes' type, where texts
// are stored (hexadecimal over characters when both are named), else P1's;
// with no text and none from P1, NoTextType's.
std::string_view RestoredTextType(const ByteString& p1, const std::array<ByteString, 4>& codes,
                                  int textChoice, bool directoryLayout);

// The text type chosen for texts left empty: in the raw layout the first
// page's code ("PC", "PH") carries the type letter whatever the texts hold.
// Empty for none, and in the directory layout (where P1 carries it).
std::string_view NoTextType(const std::array<ByteString, 4>& codes, bool directoryLayout);

// Hex digits of a restored text section; above 201 bytes a RangeError.
ByteString RestoredHexText(const ByteString& text);

// The serial byte count field's text read as a count: empty or a single
// space is 0.
int CountFieldValue(const ByteString& text);

} // namespace kelmark
