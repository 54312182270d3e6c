/*
 * Computes SHA-256 incrementally and builds HMAC and PBKDF2 on top of it; CRC-32 stands apart with
 * its own lookup table. Sha256State compresses full 64-byte blocks as they arrive and keeps the
 * remainder until the next Update or Finish. HmacSha256 stores two states that have already
 * absorbed the key pads, and Mac works on copies of them. PBKDF2 relies on this to run many rounds
 * without processing the password again.
 */
#include "Digests.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kelmark {

namespace {

constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Folds one block into state; block must point to 64 readable bytes.
void CompressBlock(std::array<std::uint32_t, 8>& state, const std::uint8_t* block) {
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
        // Shifting the bytes into place makes the result independent of the host's byte order: 61
        // 62 63 80 loads as 0x61626380.
        w[i] = std::uint32_t{block[4 * i]} << 24 | std::uint32_t{block[4 * i + 1]} << 16 |
               std::uint32_t{block[4 * i + 2]} << 8 | std::uint32_t{block[4 * i + 3]};
    }
    // Each word depends on earlier ones, up to 16 places back, so the schedule must be filled in
    // ascending order.
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 =
            std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 =
            std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
        const std::uint32_t choice = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + choice + kRoundConstants[i] + w[i];
        const std::uint32_t s0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + majority;
        // The order matters: each variable is copied onward before it is overwritten, and e takes
        // the old d before d receives c.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding to the previous state, not replacing it, chains this block to those before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

} // namespace

void Sha256State::Update(std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t size = bytes.size();
    if (size == 0) {
        return; // data may be null: no memcpy from it
    }
    // Counted before size is reduced below, so the total includes bytes that are still waiting in
    // block_.
    length_ += size;
    // A partial block must be completed first to keep the bytes in order. With 60 bytes waiting
    // and 10 arriving, 4 complete the block and 6 go on to the code below.
    if (used_ > 0) {
        const std::size_t taken = std::min(size, block_.size() - used_);
        std::memcpy(block_.data() + used_, data, taken);
        used_ += taken;
        data += taken;
        size -= taken;
        if (used_ < block_.size()) {
            return;
        }
        CompressBlock(hash_, block_.data());
        used_ = 0;
    }
    // Full blocks are compressed straight from the caller's memory, without passing through
    // block_.
    for (; size >= 64; data += 64, size -= 64) {
        CompressBlock(hash_, data);
    }
    // No bytes are waiting at this point, so the tail of at most 63 bytes starts at the front of
    // block_.
    if (size > 0) {
        std::memcpy(block_.data(), data, size);
        used_ = size;
    }
}

Sha256Digest Sha256State::Finish() {
    // 0x80, zeros, and the length in bits (big-endian) in one or two last
    // blocks.
    const std::uint64_t bits = length_ * 8;
    // Update compresses a block as soon as it is full, so used_ is at most 63 here and the marker
    // byte fits.
    block_[used_++] = 0x80;
    // The length needs the last 8 bytes. A 55-byte tail plus the marker ends at 56 and fits in one
    // block; a 56-byte tail ends at 57 and needs a second.
    if (used_ > 56) {
        std::fill(block_.begin() + static_cast<std::ptrdiff_t>(used_), block_.end(), 0);
        CompressBlock(hash_, block_.data());
        used_ = 0;
    }
    std::fill(block_.begin() + static_cast<std::ptrdiff_t>(used_), block_.begin() + 56, 0);
    for (std::size_t i = 0; i < 8; ++i) {
        block_[63 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    CompressBlock(hash_, block_.data());
    used_ = 0;
    Sha256Digest digest{};
    for (std::size_t i = 0; i < 8; ++i) {
        for (std::size_t k = 0; k < 4; ++k) {
            digest[4 * i + k] = static_cast<std::uint8_t>(hash_[i] >> (24 - 8 * k));
        }
    }
    return digest;
}

Sha256Digest Sha256(std::string_view bytes) {
    Sha256State state;
    state.Update(bytes);
    return state.Finish();
}

namespace {

std::string_view Bytes(const Sha256Digest& digest) {
    return {reinterpret_cast<const char*>(digest.data()), digest.size()};
}

} // namespace

HmacSha256::HmacSha256(std::string_view key) {
    // A key longer than a block is hashed first; the pads are the key,
    // zero-filled to a block, XORed with 0x36 and 0x5c.
    std::array<std::uint8_t, 64> padded{};
    // A key of exactly 64 bytes is used as it is. The digest is a named local because the view in
    // the next line may point into it.
    const Sha256Digest hashedKey = key.size() > padded.size() ? Sha256(key) : Sha256Digest{};
    const std::string_view used = key.size() > padded.size() ? Bytes(hashedKey) : key;
    // An empty view may hold a null pointer, which memcpy must not receive; the key then stays all
    // zeros.
    if (!used.empty()) {
        std::memcpy(padded.data(), used.data(), used.size());
    }
    std::array<char, 64> inner{}, outer{};
    for (std::size_t i = 0; i < padded.size(); ++i) {
        inner[i] = static_cast<char>(padded[i] ^ 0x36);
        outer[i] = static_cast<char>(padded[i] ^ 0x5c);
    }
    // Each pad is exactly one block, so it is compressed at once and nothing remains buffered in
    // the stored states.
    inner_.Update({inner.data(), inner.size()});
    outer_.Update({outer.data(), outer.size()});
}

Sha256Digest HmacSha256::Mac(std::string_view message) const {
    // Finish spends a state, so working on copies keeps the keyed ones reusable for the next
    // message.
    Sha256State inner = inner_;
    inner.Update(message);
    const Sha256Digest innerDigest = inner.Finish();
    Sha256State outer = outer_;
    outer.Update(Bytes(innerDigest));
    return outer.Finish();
}

// Each block of the key is the XOR of `iterations` chained HMACs, the first
// over the salt and the block's number (big-endian, from 1).
std::string Pbkdf2HmacSha256(std::string_view password, std::string_view salt, int iterations,
                             std::size_t keyLength) {
    const HmacSha256 hmac(password);
    std::string key;
    std::string first(salt);
    // Each pass adds 32 bytes: a keyLength of 40 takes two passes, and the 64 bytes are cut to 40
    // at the end. A keyLength of 0 runs none.
    for (std::uint32_t block = 1; key.size() < keyLength; ++block) {
        // Drops the previous block number and keeps the salt.
        first.resize(salt.size());
        for (int shift = 24; shift >= 0; shift -= 8) {
            first.push_back(static_cast<char>(block >> shift));
        }
        Sha256Digest u = hmac.Mac(first);
        Sha256Digest sum = u;
        // Starts at 1 because the HMAC above already counts as the first iteration.
        for (int i = 1; i < iterations; ++i) {
            u = hmac.Mac(Bytes(u));
            for (std::size_t b = 0; b < sum.size(); ++b) {
                sum[b] ^= u[b];
            }
        }
        key.append(Bytes(sum));
    }
    key.resize(keyLength);
    return key;
}

std::uint32_t Crc32(std::string_view bytes) {
    // Built on the first call and kept for later ones. Each entry holds the effect of eight
    // single-bit steps, which lets the loop below handle a whole byte at a time.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    }
    // For empty input the two inversions cancel and the result is 0.
    return crc ^ 0xFFFFFFFFu;
}

} // namespace kelmark
