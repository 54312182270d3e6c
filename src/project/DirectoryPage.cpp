#include "DirectoryPage.h"

#include "DeviceSizing.h"
#include "Packet.h"

#include <algorithm>

namespace kelmark {

void PadWithSpaces(ByteString& text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
}

ByteString BuildDirectoryPage(WizardEntries& entries) {
    return BuildDirectoryPage(entries, ImageSize(entries));
}

ByteString BuildDirectoryPage(WizardEntries& entries, int imageSize) {
    const std::uint8_t code = DeviceCode(entries);
    ByteString name(kDefaultFileName);
    ByteString extension(kDefaultFileExtension);
    if (entries.specifiedNameChecked && !entries.defaultNameChecked) {
        if (entries.fileName.empty()) {
            // Moved in whole: g++ 12 at -O3 warns of a false overlap when a
            // short text is copied over a string's own.
            entries.fileName = ByteString(kDefaultFileName);
            entries.fileExtension = ByteString(kDefaultFileExtension);
        }
        name = entries.fileName;
        PadWithSpaces(name, 4);
        if (!entries.fileExtension.empty()) {
            extension = entries.fileExtension;
        }
    }
    const int extensionByte = ParseInteger(extension) + 128;

    ByteString data;
    data += '\xAA';
    data.append(4, '\0');
    data += (code == 0x3E || code == 0x5E || code == 0x6E) ? '\x08' : '\x00';
    data += code == 0x6E ? '\x04' : '\x01';
    data += name.substr(0, 4);
    data += static_cast<char>(extensionByte & 0xFF);
    data += '\x01';
    data += static_cast<char>((imageSize / 32) & 0xFF);
    data += '\0';
    return BuildPacket(data, 0);
}

ByteString DefaultSaveName(const WizardEntries& entries) {
    // The name the directory will hold: the default where no name is
    // typed, the extension as its number ("07" is extension 7).
    if (entries.defaultNameChecked || !entries.specifiedNameChecked || entries.fileName.empty()) {
        return ByteString(kDefaultFileName) + "." + ByteString(kDefaultFileExtension);
    }
    ByteString extension(kDefaultFileExtension);
    if (!entries.fileExtension.empty() &&
        std::all_of(entries.fileExtension.begin(), entries.fileExtension.end(),
                    [](char c) { return c >= '0' && c <= '9'; })) {
        extension = std::to_string(ParseInteger(entries.fileExtension));
    }
    return entries.fileName + "." + extension;
}

} // namespace kelmark
