/*
 * Assembles the project file from the entries. The data text is built first, because its size
 * decides whether it fits and feeds the image size that the directory and the settings record
 * need. The image is then filled with its packets, the info packet is appended directly behind it,
 * and the whole is padded to full pages.
 */
#include "ProjectFile.h"

#include "DataPages.h"
#include "DataText.h"
#include "DeviceSizing.h"
#include "DirectoryPage.h"
#include "Packet.h"
#include "Records.h"

namespace kelmark {

namespace {
void Place(ByteString& image, std::size_t offset, std::string_view packet) {
    // Replaces as many bytes as it writes, so the image keeps its size as long as the packet ends
    // inside it.
    image.replace(offset, packet.size(), packet);
}
} // namespace

WizardEntries WithSaveDefaults(WizardEntries entries, const ByteString& defaultDevice,
                               bool textChoiceMade) {
    if (entries.deviceText.empty()) {
        entries.deviceText = defaultDevice;
    }
    if (entries.fileSize1024Index < 0) {
        entries.fileSize1024Index = 0;
    }
    if (!entries.specifiedNameChecked) {
        entries.defaultNameChecked = true;
    }
    if (entries.countStyle.empty()) {
        entries.countStyle = kStyleDecimalAscii;
    }
    if (entries.serialStartNumber.empty()) {
        entries.serialStartNumber.assign(1, '0');
    }
    if (!textChoiceMade) {
        // Texts already typed are dropped too, in both the character and the hex fields.
        entries.charText1.clear();
        entries.charText2.clear();
        entries.hexText1.clear();
        entries.hexText2.clear();
    }
    return entries;
}

ByteString BuildProjectFile(WizardEntries& entries, const StampTime& time) {
    // The data text is built once; the directory and the page codes are
    // measured on it.
    const ByteString dataText = BuildFileDataText(entries);
    const int imageSize = ImageSize(entries, dataText.size());
    ByteString image;
    image.reserve(kImageBytes + kMaxRecordLength * 2 + 4);
    image.assign(kImageBytes, '\xFF');
    if (HasDirectory(entries)) {
        if (dataText.size() > kMaxDirectoryDataText) {
            throw EntriesTooLargeError();
        }
        Place(image, 0, BuildDirectoryPage(entries, imageSize));
        int pageCounter = 0;
        const auto pages = SplitDataPages(dataText, pageCounter);
        for (std::size_t k = 0; k < pages.size(); ++k) {
            // Page 0 belongs to the directory, so the first data page goes to offset 32.
            Place(image, kFilePageBytes * (k + 1), pages[k]);
        }
    } else {
        // 125 data bytes with one length byte and two CRC bytes fill the 128 bytes exactly.
        if (dataText.size() > kMaxRawDataText) {
            throw EntriesTooLargeError();
        }
        Place(image, 0, BuildPacket(dataText, 0));
    }
    ByteString infoText = BuildSettingsRecord(entries, imageSize);
    infoText += BuildContactRecord(entries, time);
    // The seed is the page on which the packet begins: 128 / 32 = 4.
    image += BuildPacket(infoText, 4);
    // Rounds up to whole pages: 278 bytes become 309 / 32 = 9 pages, or 288 bytes.
    const std::size_t length =
        (image.size() + kFilePageBytes - 1) / kFilePageBytes * kFilePageBytes;
    image.resize(length, '\xFF');
    return image;
}

} // namespace kelmark
