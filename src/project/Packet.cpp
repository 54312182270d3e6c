#include "Packet.h"

#include "ArithmeticErrors.h"

namespace kelmark {

void CrcRegister::Crc16Step(std::uint8_t byte) {
    for (int bit = 0; bit < 8; ++bit) {
        const bool low = ((byte ^ value_) & 1) != 0;
        value_ = static_cast<std::uint16_t>(value_ >> 1);
        byte = static_cast<std::uint8_t>(byte >> 1);
        if (low) {
            value_ ^= 0xA001;
        }
    }
}

void CrcRegister::Feed(std::string_view bytes) {
    for (char c : bytes) {
        Crc16Step(static_cast<std::uint8_t>(c));
    }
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
