#pragma once
// Two standard digests of a byte string: SHA-256 (FIPS 180-4) and CRC-32
// (the one of zip, PNG and Ethernet: reflected polynomial 0xEDB88320, register
// and result inverted), as sha256sum and Python's zlib.crc32 compute them.

#include <array>
#include <cstdint>
#include <string_view>

namespace kelmark {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(std::string_view bytes);
std::uint32_t Crc32(std::string_view bytes);

} // namespace kelmark
