/*
 * Frames data as packets and computes the CRC that closes them. BuildPacket writes the length
 * bytes and the data, runs both through a CrcRegister that starts from the seed, and appends the
 * inverted result.
 */
#include "Packet.h"

#include "CommandErrors.h"

#include <array>

namespace kelmark {

void CrcRegister::Crc16Step(std::uint8_t byte) {
    for (int bit = 0; bit < 8; ++bit) {
        // The lowest bit goes first, so the register shifts right and 0xA001 is the polynomial in
        // reversed bit order.
        const bool low = ((byte ^ value_) & 1) != 0;
        value_ = static_cast<std::uint16_t>(value_ >> 1);
        byte = static_cast<std::uint8_t>(byte >> 1);
        if (low) {
            value_ ^= 0xA001;
        }
    }
}

namespace {
// Slicing by eight: table[0][b] is the register after eight single-bit
// steps from byte b; table[k] moves that result on by k more zero bytes.
// Eight bytes then cost eight lookups, with the same result as Crc16Step's
// 64 single-bit steps.
using CrcTables = std::array<std::array<std::uint16_t, 256>, 8>;

constexpr CrcTables MakeCrcTables() {
    CrcTables tables{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned value = byte;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1) != 0 ? (value >> 1) ^ 0xA001 : value >> 1;
        }
        tables[0][byte] = static_cast<std::uint16_t>(value);
    }
    for (std::size_t k = 1; k < tables.size(); ++k) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            const unsigned previous = tables[k - 1][byte];
            // Feeding a zero byte shifts the register down by eight and adds the table entry of
            // the byte shifted out.
            tables[k][byte] =
                static_cast<std::uint16_t>((previous >> 8) ^ tables[0][previous & 0xFF]);
        }
    }
    return tables;
}
constexpr CrcTables kCrc = MakeCrcTables();
} // namespace

void CrcRegister::Feed(std::string_view bytes) {
    unsigned value = value_;
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t left = bytes.size();
    for (; left >= 8; left -= 8, p += 8) {
        // The register only reaches into the first two bytes. The first byte has seven more after
        // it and so uses table 7, the last one uses table 0.
        const unsigned x = value ^ (p[0] | (p[1] << 8));
        value = kCrc[7][x & 0xFF] ^ kCrc[6][x >> 8] ^ kCrc[5][p[2]] ^ kCrc[4][p[3]] ^
                kCrc[3][p[4]] ^ kCrc[2][p[5]] ^ kCrc[1][p[6]] ^ kCrc[0][p[7]];
    }
    // The remaining zero to seven bytes go one at a time through table 0.
    for (; left > 0; --left, ++p) {
        value = (value >> 8) ^ kCrc[0][(value ^ *p) & 0xFF];
    }
    value_ = static_cast<std::uint16_t>(value);
}

ByteString BuildPacket(std::string_view data, long seed) {
    if (data.size() > kMaxPacketData || seed < 0 || seed > 0xFFFF) {
        throw RangeError();
    }
    const auto n = data.size();
    ByteString packet;
    packet.reserve(n + 4);
    if (n <= 254) {
        packet.push_back(static_cast<char>(n));
    } else {
        packet.push_back(static_cast<char>(0xFF));
        // For 300 bytes this writes FF 2D. The limit of 510 keeps n - 255 within one byte.
        packet.push_back(static_cast<char>(n - 255));
    }
    packet.append(data);
    CrcRegister crc(static_cast<std::uint16_t>(seed));
    crc.Feed(packet);
    const auto inverted = static_cast<std::uint16_t>(~crc.Value());
    packet.push_back(static_cast<char>(inverted & 0xFF));
    packet.push_back(static_cast<char>(inverted >> 8));
    return packet;
}

} // namespace kelmark
