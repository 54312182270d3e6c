/*
 * Cuts a data text into linked page packets and, separately, derives the codes that describe the
 * image pages. The page number lives with the caller, so numbering continues from whatever page
 * was built before.
 */
#include "DataPages.h"

#include "DeviceSizing.h"
#include "Packet.h"

namespace kelmark {

ByteString BuildPagePacket(std::string_view pageData, int pageNumber) {
    return BuildPacket(pageData, pageNumber);
}

std::vector<ByteString> SplitDataPages(std::string_view dataText, int& pageCounter) {
    std::vector<ByteString> packets;
    const std::size_t length = dataText.size();
    // A refused length leaves pageCounter unchanged as well as giving an empty list.
    if (length == 0 || length > kDataPageChunk * kMaxDataPages) {
        return packets;
    }
    for (std::size_t start = 0; start < length; start += kDataPageChunk) {
        ++pageCounter;
        const bool last = start + kDataPageChunk >= length;
        ByteString pageData(dataText.substr(start, kDataPageChunk));
        // With pageCounter at 0, 60 bytes give chunks of 28, 28 and 4 with link bytes 2, 3 and 0.
        // The last chunk is not padded here.
        pageData += last ? '\0' : static_cast<char>(pageCounter + 1);
        packets.push_back(BuildPagePacket(pageData, pageCounter));
    }
    return packets;
}

std::array<ByteString, 4> PageCodes(const WizardEntries& entries, int imageSize) {
    const char typeLetter = entries.textType == kTextTypeCharacters    ? 'C'
                            : entries.textType == kTextTypeHexadecimal ? 'H'
                                                                       : ' ';
    const int s = imageSize;
    if (HasDirectory(entries)) {
        const char page1Type = entries.textType == kTextTypeHexadecimal ? 'H'
                               : entries.textType.empty()               ? ' '
                                                                        : 'C';
        // Here the size is a multiple of 32: 64 marks page 2 present and page 3 absent.
        return {ByteString{entries.writeProtect ? 'P' : 'Y', ' '}, ByteString{'P', page1Type},
                ByteString{s > 32 ? 'P' : 'N', ' '}, ByteString{s > 64 ? 'P' : 'N', ' '}};
    }
    auto rawPage = [&](int pageEnd) {
        return s + 3 > pageEnd ? ByteString{'P', typeLetter} : ByteString{'N', ' '};
    };
    return {ByteString{'P', typeLetter}, rawPage(32), rawPage(64), rawPage(96)};
}

} // namespace kelmark
