/*
 * Rebuilds an order from the bytes of a project file and parses the date stamp text of an info
 * packet. ReadStoredOrder fills one StoredOrder in stages, and later stages use earlier results:
 * the serial byte count is needed to find the texts and the start number, and the texts and page
 * codes together settle the text type. After each stage the caller's handler sees the order as
 * filled so far. DateStampText and ParseDateStamp work apart from this, the first finding the DC
 * value and the second splitting it into time and version.
 */
#include "StoredOrder.h"

#include "DataText.h"

namespace kelmark {

StoredOrder ReadStoredOrder(const ReadBuffer& buffer, int bytesRead,
                            const OrderStageHandler& onStage) {
    StoredOrder order;
    // The handler gets the order by reference while it is still being filled, so it must copy what
    // it wants to keep from that moment.
    auto reached = [&](OrderStage stage) {
        if (onStage) {
            onStage(stage, order);
        }
    };
    order.directoryLayout = HasDirectoryMarker(buffer);
    if (order.directoryLayout) {
        order.entry = ReadDirectoryPage(buffer);
        reached(OrderStage::Directory);
    }
    // The scan and the serial start address come before the Contact report, so an error raised by
    // either leaves at most the Directory stage reported.
    const ScannedValues values = ScanKeys(buffer, bytesRead);
    const int serialStartAddress = SerialStartAddress(values);
    order.companyName = values[InfoKey::CN];
    order.contact = values[InfoKey::CT];
    order.streetAddress = values[InfoKey::AD];
    order.mailStop = values[InfoKey::MS];
    order.city = values[InfoKey::CI];
    order.state = values[InfoKey::ST];
    order.zip = values[InfoKey::ZI];
    order.country = values[InfoKey::CO];
    order.phone = SplitPhoneNumber(values[InfoKey::PH]);
    order.fax = SplitPhoneNumber(values[InfoKey::FX]);

    order.deviceCode = values[InfoKey::DV];
    order.deviceRow = DeviceRowFor(order.deviceCode);
    order.deviceText = DeviceRowText(order.deviceRow);
    // Without a directory entry there is no page count, and -1 is passed in its place.
    order.fileSize = FileSizeFor(order.deviceCode, order.entry ? order.entry->pageCount : -1);
    // The P0 value counts only in the directory layout; without it the order reads as not
    // write-protected whatever P0 holds.
    order.writeProtected = order.directoryLayout && ProtectsDirectory(values[InfoKey::P0]);
    order.settingsTextType = SettingsTextType(values[InfoKey::P1]);
    reached(OrderStage::Contact);

    order.serialByteCount = SerialByteCountOf(values[InfoKey::LEN]);
    order.countStyle = CountStyleFor(values[InfoKey::CNT], values[InfoKey::COD]);
    reached(OrderStage::Serial);
    order.texts = RecoverTexts(buffer, serialStartAddress, order.serialByteCount);
    order.textChoice = TextChoiceFor(order.texts);
    reached(OrderStage::Texts);
    order.startNumber = StartNumberText(StartNumberBytes(buffer, order.serialByteCount),
                                        IsDecimalStyle(order.countStyle));
    if (order.countStyle == kStyleDecimalAscii) {
        // The field keeps the leading zeros the settings record cannot.
        order.startNumber = TypedAsciiStartNumber(
            StoredSerialField(buffer, serialStartAddress, order.serialByteCount),
            order.startNumber);
    }
    reached(OrderStage::Start);
    order.pageCodes = StoredPageCodes(buffer);
    // Must follow the texts and the page codes, since the P1 value is weighed together with both.
    order.textType = RestoredTextType(values[InfoKey::P1], order.pageCodes, order.textChoice,
                                      order.directoryLayout);
    reached(OrderStage::PageCodes);
    // An empty text type also takes the hex branch.
    if (order.textType == kTextTypeCharacters) {
        order.shownText1 = order.texts.text1;
        order.shownText2 = order.texts.text2;
    } else {
        order.shownText1 = RestoredHexText(order.texts.text1);
        order.shownText2 = RestoredHexText(order.texts.text2);
    }
    reached(OrderStage::Shown);
    return order;
}

std::optional<ByteString> DateStampText(std::string_view infoData) {
    constexpr std::string_view kKey = "DC:";
    std::optional<ByteString> found;
    // The search goes on after a match, so of several DC lines the last one wins. A key counts
    // only at the start of the data or right after a carriage return.
    for (std::size_t at = infoData.find(kKey); at != std::string_view::npos;
         at = infoData.find(kKey, at + 1)) {
        if (at != 0 && infoData[at - 1] != '\r') {
            continue; // inside a value
        }
        const std::size_t first = at + kKey.size();
        const std::size_t end = infoData.find('\r', first);
        // A last line without a carriage return runs to the end of the data. "DC:" with nothing
        // after it gives an empty string, which differs from no DC line at all.
        found =
            ByteString(infoData.substr(first, end == std::string_view::npos ? end : end - first));
    }
    return found;
}

// Works by fixed positions: in "070404 12:30:05 4.00" the pairs start at 0, 2, 4, 7, 10 and 13.
// The highest index read is 14, hence the minimum length of 15.
std::optional<DateStamp> ParseDateStamp(std::string_view text) {
    // mmddyy hh?nn?ss version
    if (text.size() < 15 || text[6] != ' ') {
        return std::nullopt;
    }
    // Gives -1 for anything but two digits, which the range checks below then reject.
    auto two = [&](std::size_t at) -> int {
        const char a = text[at];
        const char b = text[at + 1];
        if (a < '0' || a > '9' || b < '0' || b > '9') {
            return -1;
        }
        return (a - '0') * 10 + (b - '0');
    };
    const int month = two(0);
    const int day = two(2);
    const int year = two(4);
    const int hour = two(7);
    const int minute = two(10);
    const int second = two(13);
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    DateStamp stamp;
    stamp.time = {year >= 69 ? 1900 + year : 2000 + year, month, day, hour, minute, second};
    // The version is optional: without a space at 15 and text after it, the stamp is still
    // returned, with an empty version.
    if (text.size() > 16 && text[15] == ' ') {
        stamp.version = ByteString(text.substr(16));
    }
    return stamp;
}

} // namespace kelmark
