#pragma once
// Whether a project file arrived whole: every packet the file should hold,
// where it stands, its length and its CRC. Open does not look at any of this;
// it is the receiving side's check.

#include "ByteStrings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmark {

inline constexpr std::size_t kInfoPacketOffset = 128;
inline constexpr int kInfoPacketSeed = 4;

enum class PacketRole { Directory, DataPage, RawData, Info };

// One packet as found in the file.
struct PacketCheck {
    PacketRole role = PacketRole::Info;
    int page = 0;               // the page it begins on (0 to 3; 4 for the info packet)
    std::size_t offset = 0;     // of its first length byte
    std::size_t dataLength = 0; // as its length bytes say
    std::size_t room = 0;       // the bytes it may take from offset, length and CRC included
    std::uint16_t seed = 0;
    std::optional<std::uint16_t> storedCrc;   // absent when the file ends first
    std::optional<std::uint16_t> computedCrc; // over length and data, inverted
    std::string problem;                      // empty when the packet is sound

    bool Ok() const { return problem.empty(); }
    // The bytes of the packet: its length byte(s), data and CRC.
    std::size_t PacketBytes() const;
    // Offset of its first data byte.
    std::size_t DataOffset() const;
};

// A CRC as four upper-case hex digits, high byte first ("E213").
std::string CrcText(std::uint16_t crc);

// The packet at offset, seeded with seed, which may take room bytes.
PacketCheck CheckPacketAt(std::string_view file, std::size_t offset, std::uint16_t seed,
                          std::size_t room);

struct FileCheck {
    bool directoryLayout = false;
    std::vector<PacketCheck> packets;  // image packets in page order, then the info packet
    std::vector<std::string> problems; // in words, first found first
    bool Sound() const { return problems.empty(); }
};

// Checks every packet of a file that LooksLikeProjectFile: the directory and
// the data pages it promises, or the raw packet, and the info packet.
FileCheck CheckProjectFile(std::string_view file);

// The info packet's data when the file holds all of it (its CRC may be
// wrong), else empty.
std::string_view InfoPacketData(std::string_view file, const PacketCheck& info);

} // namespace kelmark
