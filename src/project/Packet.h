#pragma once
// Packets: a length (one byte, or 0xFF and a second byte from 255 on), the
// data, and the inverted CRC-16/ARC of length and data, seeded with the page
// number on which the packet begins, low byte first.

#include "ByteStrings.h"

#include <cstdint>
#include <string_view>

namespace kelmark {

class CrcRegister {
public:
    explicit CrcRegister(std::uint16_t seed) : value_(seed) {}
    // One byte, bit by bit: the reference form of the CRC.
    void Crc16Step(std::uint8_t byte);
    // Many bytes, eight at a time from tables: the same register as
    // Crc16Step on each byte, many times faster.
    void Feed(std::string_view bytes);
    std::uint16_t Value() const { return value_; }

private:
    std::uint16_t value_;
};

inline constexpr int kMaxPacketData = 510;

// The packet of data, seeded with seed. A data length above 510 or a seed
// outside 0..65535 raises RangeError.
ByteString BuildPacket(std::string_view data, long seed);

} // namespace kelmark
