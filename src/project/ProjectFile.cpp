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
    image.replace(offset, packet.size(), packet);
}
} // namespace

ByteString BuildProjectFile(WizardEntries& entries, const StampTime& time) {
    ByteString image(kImageBytes, '\xFF');
    if (HasDirectory(entries)) {
        const ByteString dataText = BuildFileDataText(entries);
        if (dataText.size() > kMaxDirectoryDataText) {
            throw EntriesTooLargeError();
        }
        Place(image, 0, BuildDirectoryPage(entries));
        int pageCounter = 0;
        const auto pages = SplitDataPages(dataText, pageCounter);
        for (std::size_t k = 0; k < pages.size(); ++k) {
            Place(image, kFilePageBytes * (k + 1), pages[k]);
        }
    } else {
        const ByteString dataText = BuildRawDataText(entries);
        if (dataText.size() > kMaxRawDataText) {
            throw EntriesTooLargeError();
        }
        Place(image, 0, BuildPacket(dataText, 0));
    }
    const ByteString infoText = BuildSettingsRecord(entries) + BuildContactRecord(entries, time);
    image += BuildPacket(infoText, 4);
    const std::size_t length =
        (image.size() + kFilePageBytes - 1) / kFilePageBytes * kFilePageBytes;
    image.resize(length, '\xFF');
    return image;
}

} // namespace kelmark
