#pragma once
// Standard digests of byte strings: SHA-256 (FIPS 180-4), whole or fed in
// pieces; HMAC-SHA256 (RFC 2104); PBKDF2-HMAC-SHA256 (RFC 8018), which the
// access codes are stored as; and CRC-32 (the one of zip, PNG and Ethernet:
// reflected polynomial 0xEDB88320, register and result inverted). They give
// what sha256sum, Python's hashlib, hmac and zlib.crc32 give.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelmark {

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256 of bytes given in any number of pieces: Update as often as needed,
// then Finish once (the state is spent after it). A state may be copied to
// hash several messages that share a beginning.
class Sha256State {
public:
    void Update(std::string_view bytes);
    Sha256Digest Finish();

private:
    std::array<std::uint32_t, 8> hash_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<std::uint8_t, 64> block_{};
    std::size_t used_ = 0; // bytes waiting in block_
    std::uint64_t length_ = 0;
};

Sha256Digest Sha256(std::string_view bytes);

// HMAC-SHA256 under one key: the key's inner and outer pads are hashed once,
// so each message costs only its own blocks.
class HmacSha256 {
public:
    explicit HmacSha256(std::string_view key);
    Sha256Digest Mac(std::string_view message) const;

private:
    Sha256State inner_, outer_;
};

// keyLength bytes derived from password and salt in `iterations` rounds
// (at least 1).
std::string Pbkdf2HmacSha256(std::string_view password, std::string_view salt, int iterations,
                             std::size_t keyLength);

std::uint32_t Crc32(std::string_view bytes);

} // namespace kelmark
