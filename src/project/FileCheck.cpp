/*
 * Walks a project file packet by packet and puts into words whatever does not hold. CheckPacketAt
 * tests one packet in steps, its length first, then whether the file reaches its end, then its
 * CRC, and stops at the first failure. CheckProjectFile picks the layout from the byte at offset
 * 1, checks the directory with its promised pages or the single raw packet, and ends with the info
 * packet in both layouts. A packet counts as sound while its problem text is empty, so that text
 * is also its state.
 */
#include "FileCheck.h"

#include "DataPages.h"
#include "Packet.h"
#include "ProjectFile.h"

#include <algorithm>
#include <string>

namespace kelmark {

namespace {
constexpr std::uint8_t kDirectoryMarker = 0xAA;
constexpr std::size_t kPageCountOffset = 14;

// The index is not checked here, so callers first make sure that offset lies inside file. The cast
// keeps bytes from 0x80 on from turning negative.
std::uint8_t ByteAt(std::string_view file, std::size_t offset) {
    return static_cast<std::uint8_t>(file[offset]);
}

std::string PacketName(const PacketCheck& packet) {
    switch (packet.role) {
    case PacketRole::Directory:
        return "the directory packet";
    case PacketRole::DataPage:
        return "the packet of data page " + std::to_string(packet.page);
    case PacketRole::RawData:
        return "the data packet";
    case PacketRole::Info:
        break;
    }
    return "the info packet";
}
} // namespace

// The file stores the low byte first: a CRC of 0xE213 stands there as 13 E2 and reads "E213" here.
std::string CrcText(std::uint16_t crc) {
    return BytesToHexDigits(ByteString{static_cast<char>(crc >> 8), static_cast<char>(crc & 0xFF)});
}

// A length of 254 still takes one length byte, 255 takes two. For a packet at offset 32 the data
// therefore begins at 33 or at 34.
std::size_t PacketCheck::DataOffset() const {
    return offset + (dataLength >= 255 ? 2 : 1);
}

// The difference is the number of length bytes and the 2 is the CRC: 15 data bytes give 1 + 15 + 2
// = 18.
std::size_t PacketCheck::PacketBytes() const {
    return DataOffset() - offset + dataLength + 2;
}

PacketCheck CheckPacketAt(std::string_view file, std::size_t offset, std::uint16_t seed,
                          std::size_t room) {
    PacketCheck packet;
    packet.offset = offset;
    packet.seed = seed;
    packet.room = room;
    if (offset >= file.size()) {
        packet.problem = "the file ends before it";
        return packet;
    }
    packet.dataLength = ByteAt(file, offset);
    if (packet.dataLength == 0xFF) {
        if (offset + 1 >= file.size()) {
            packet.problem = "the file ends inside its length";
            return packet;
        }
        // The second byte counts on from 255: FF 2D means 255 + 45 = 300.
        packet.dataLength = 255 + ByteAt(file, offset + 1);
    }
    // Tested before the end of the file, so that an impossible length is reported as such and not
    // as a file cut short. In a page of 32 bytes the longest data is 29, since 1 + 29 + 2 = 32.
    if (packet.dataLength > static_cast<std::size_t>(kMaxPacketData) ||
        packet.PacketBytes() > room) {
        packet.problem = "its length of " + std::to_string(packet.dataLength) +
                         " bytes does not fit its " + std::to_string(room) + " bytes";
        return packet;
    }
    const std::size_t crcOffset = packet.DataOffset() + packet.dataLength;
    // Both CRC bytes must be in the file before either is read below.
    if (crcOffset + 2 > file.size()) {
        packet.problem = "the file ends inside it";
        return packet;
    }
    CrcRegister crc(seed);
    // The CRC covers the length bytes as well as the data, and is inverted before the comparison
    // because BuildPacket stores it inverted.
    crc.Feed(file.substr(offset, crcOffset - offset));
    packet.computedCrc = static_cast<std::uint16_t>(~crc.Value());
    packet.storedCrc =
        static_cast<std::uint16_t>(ByteAt(file, crcOffset) | ByteAt(file, crcOffset + 1) << 8);
    if (*packet.storedCrc != *packet.computedCrc) {
        packet.problem = "its CRC is " + CrcText(*packet.storedCrc) + ", its bytes give " +
                         CrcText(*packet.computedCrc);
    }
    return packet;
}

FileCheck CheckProjectFile(std::string_view file) {
    FileCheck check;
    auto add = [&](PacketCheck packet, PacketRole role, int page) {
        packet.role = role;
        packet.page = page;
        if (!packet.Ok()) {
            check.problems.push_back(PacketName(packet) + " at offset " +
                                     std::to_string(packet.offset) + ": " + packet.problem);
        }
        check.packets.push_back(std::move(packet));
        // packet has been moved from by now, so the answer comes from the copy in the vector.
        return check.packets.back().Ok();
    };

    check.directoryLayout = file.size() > 1 && ByteAt(file, 1) == kDirectoryMarker;
    if (check.directoryLayout) {
        const bool directoryOk =
            add(CheckPacketAt(file, 0, 0, kFilePageBytes), PacketRole::Directory, 0);
        if (directoryOk) {
            const int promised = ByteAt(file, kPageCountOffset);
            if (promised > kMaxDataPages) {
                // Too high a promise is reported once; the loop below still checks the pages up to
                // the limit.
                check.problems.push_back("the directory promises " + std::to_string(promised) +
                                         " data pages; the image holds at most " +
                                         std::to_string(kMaxDataPages));
            }
            // Each page the directory promises must be there, and each but the
            // last must name the next.
            for (int page = 1; page <= std::min(promised, kMaxDataPages); ++page) {
                const std::size_t at = kFilePageBytes * static_cast<std::size_t>(page);
                // substr throws for a start past the end, hence the clamp. A page beyond the file
                // gives an empty view, which the next test treats like a page of 0xFF fill:
                // missing.
                const std::string_view pageBytes =
                    file.substr(std::min(at, file.size()), kFilePageBytes);
                if (pageBytes.find_first_not_of('\xFF') == std::string_view::npos) {
                    check.problems.push_back("data page " + std::to_string(page) +
                                             ", which the directory promises, is missing");
                    continue;
                }
                if (!add(CheckPacketAt(file, at, static_cast<std::uint16_t>(page), kFilePageBytes),
                         PacketRole::DataPage, page)) {
                    continue;
                }
                const PacketCheck& packet = check.packets.back();
                // Without data there is no link byte, and the read below would take the length
                // byte for one.
                if (packet.dataLength == 0) {
                    check.problems.push_back("data page " + std::to_string(page) + " is empty");
                    continue;
                }
                // The last data byte is the link. With two pages promised, page 1 must end in 2
                // and page 2 in 0.
                const int next = ByteAt(file, packet.DataOffset() + packet.dataLength - 1);
                const int expected = page == promised ? 0 : page + 1;
                if (next != expected) {
                    check.problems.push_back("data page " + std::to_string(page) + " names page " +
                                             std::to_string(next) + " as the next; the directory " +
                                             (expected == 0
                                                  ? "makes it the last"
                                                  : "promises page " + std::to_string(expected)));
                }
            }
        }
    } else {
        add(CheckPacketAt(file, 0, 0, kImageBytes), PacketRole::RawData, 0);
    }
    // The info packet may take the longest packet there is; a file cut short
    // inside it is told apart from a length that is wrong.
    constexpr std::size_t kLongestPacket = 2 + kMaxPacketData + 2;
    add(CheckPacketAt(file, kInfoPacketOffset, kInfoPacketSeed, kLongestPacket), PacketRole::Info,
        kInfoPacketSeed);
    return check;
}

std::string_view InfoPacketData(std::string_view file, const PacketCheck& info) {
    if (!info.computedCrc) {
        // Data with a wrong CRC still gets through, because CheckPacketAt sets computedCrc before
        // it compares.
        return {}; // the length is wrong or the file ends inside the packet
    }
    return file.substr(info.DataOffset(), info.dataLength);
}

} // namespace kelmark
