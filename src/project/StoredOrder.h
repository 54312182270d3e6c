#pragma once
// The order a project file holds, as the window shows it after opening the
// file: the same readers and the same decisions, gathered into one value for
// programs without a window.

#include "ProjectReader.h"
#include "WizardEntries.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>

namespace kelmark {

struct StoredOrder {
    bool directoryLayout = false;
    std::optional<DirectoryEntry> entry; // the directory layout's one file
    bool writeProtected = false;         // directory layout only

    ByteString deviceCode; // the DV value, for example "2E"
    DeviceRowChoice deviceRow;
    std::string_view deviceText; // the row's text, empty for none
    FileSizeChoice fileSize;
    std::array<ByteString, 4> pageCodes;

    ByteString companyName, contact, streetAddress, mailStop, city, state, zip, country;
    PhoneParts phone, fax;

    int serialByteCount = 0;
    std::string_view countStyle; // empty for none
    ByteString startNumber;      // as the start number field shows it

    // The text type the settings record names (P1), empty for none; the
    // window selects it before it learns from the pages which texts exist.
    std::string_view settingsTextType;
    int textChoice = 0;        // 0 omit, 1 text 1, 2 text 2, 3 both
    std::string_view textType; // empty for none
    StoredTexts texts;         // the stored bytes
    // The texts as the window shows them: the bytes for characters, hex
    // digits otherwise.
    ByteString shownText1, shownText2;
};

// The steps of reading an order, in the order they are read. After each,
// the fields it names hold their values; a step that fails raises its error
// before it is reported, so the steps reported are exactly those read.
enum class OrderStage {
    Directory, // entry (directory layout only)
    Contact,   // the address, device, file size, write protection, settingsTextType
    Serial,    // serialByteCount, countStyle
    Texts,     // texts, textChoice
    Start,     // startNumber
    PageCodes, // pageCodes, textType
    Shown,     // shownText1, shownText2: the order is complete
};
using OrderStageHandler = std::function<void(OrderStage, const StoredOrder&)>;

// Reads the order from a buffer that LooksLikeProjectFile. Raises the
// window's errors (RangeError and the like) where opening the file would.
// onStage, when given, is told of each step as soon as it is read, so that a
// window can show what was read before an error ended the reading.
StoredOrder ReadStoredOrder(const ReadBuffer& buffer, int bytesRead,
                            const OrderStageHandler& onStage = {});

// The DC value of an info packet's data ("mmddyy hh:nn:ss 4.00"), if the
// data holds a DC line.
std::optional<ByteString> DateStampText(std::string_view infoData);

struct DateStamp {
    StampTime time;
    ByteString version;
};
// The date, time and version of a DC value; two-digit years 69 to 99 are
// 1969 to 1999, 00 to 68 are 2000 to 2068. Any time separator is accepted.
std::optional<DateStamp> ParseDateStamp(std::string_view text);

} // namespace kelmark
