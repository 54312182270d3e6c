/*
 * Derives keys with PBKDF2 on a SHA-256 and an HMAC written out here. Sha256State takes bytes
 * through Update, compresses each filled 64-byte block into its running hash, and gives the digest
 * from Finish, which pads the state in place, so a state is finished once and not fed again.
 * HmacSha256 holds two states that have already taken in the padded key, and Mac works on copies
 * of them, so one object serves the whole derivation. Pbkdf2HmacSha256 chains those Mac calls and
 * XORs their results block by block until the key is long enough.
 */
#include "Pbkdf2.h"

#include <array>

namespace kelmark {

namespace {

constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
    0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
    0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
    0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
    0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
    0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
    0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
    0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
    0xc67178f2};

// n must lie between 1 and 31, since a 32-bit shift by 32 is undefined.
constexpr std::uint32_t RotateRight(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

class Sha256State {
public:
    // Between calls used_ stays below 64, so there is room for the next byte, and a message may
    // arrive in pieces of any size.
    void Update(std::string_view data) {
        for (char c : data) {
            block_[used_++] = static_cast<std::uint8_t>(c);
            if (used_ == 64) {
                Compress();
                used_ = 0;
            }
        }
        length_ += data.size();
    }

    std::string Finish() {
        // Taken before the padding, which is written straight to block_ and so does not count
        // towards the length.
        const std::uint64_t bits = length_ * 8;
        block_[used_++] = 0x80;
        // The bit length needs the last 8 bytes of a block. With 55 bytes pending, used_ is now 56
        // and the length still fits; with 56 pending it is 57, so this block is filled with zeros
        // and the length goes into one more.
        if (used_ > 56) {
            while (used_ < 64) {
                block_[used_++] = 0;
            }
            Compress();
            used_ = 0;
        }
        while (used_ < 56) {
            block_[used_++] = 0;
        }
        for (int i = 7; i >= 0; --i) {
            block_[used_++] = static_cast<std::uint8_t>(bits >> (8 * i));
        }
        Compress();
        std::string digest;
        for (std::uint32_t word : hash_) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                digest.push_back(static_cast<char>(word >> shift));
            }
        }
        return digest;
    }

private:
    void Compress() {
        std::array<std::uint32_t, 64> w{};
        for (int i = 0; i < 16; ++i) {
            w[i] = (std::uint32_t{block_[4 * i]} << 24) | (std::uint32_t{block_[4 * i + 1]} << 16) |
                   (std::uint32_t{block_[4 * i + 2]} << 8) | std::uint32_t{block_[4 * i + 3]};
        }
        // Stretches the 16 big-endian words of the block to 64, each new one built from words 2,
        // 7, 15 and 16 places back.
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 =
                RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 =
                RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::array<std::uint32_t, 8> v = hash_;
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t s1 = RotateRight(v[4], 6) ^ RotateRight(v[4], 11) ^ RotateRight(v[4], 25);
            const std::uint32_t choose = (v[4] & v[5]) ^ (~v[4] & v[6]);
            const std::uint32_t t1 = v[7] + s1 + choose + kRoundConstants[i] + w[i];
            const std::uint32_t s0 = RotateRight(v[0], 2) ^ RotateRight(v[0], 13) ^ RotateRight(v[0], 22);
            const std::uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            const std::uint32_t t2 = s0 + majority;
            // The right side is built in full from the old values before v is overwritten, so the
            // shift by one place needs no temporaries.
            v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
        }
        for (int i = 0; i < 8; ++i) {
            hash_[i] += v[i];
        }
    }

    std::array<std::uint32_t, 8> hash_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<std::uint8_t, 64> block_{};
    std::size_t used_ = 0;
    std::uint64_t length_ = 0;
};

// HMAC-SHA256 with the key's inner and outer pads hashed once.
class HmacSha256 {
public:
    explicit HmacSha256(std::string_view key) {
        // A key of 65 bytes or more is replaced by its 32-byte digest; a shorter one is kept and
        // filled up with zeros to one block.
        std::string padded = key.size() > 64 ? Sha256(key) : std::string(key);
        padded.resize(64, '\0');
        std::string inner(64, '\0'), outer(64, '\0');
        for (int i = 0; i < 64; ++i) {
            inner[i] = static_cast<char>(padded[i] ^ 0x36);
            outer[i] = static_cast<char>(padded[i] ^ 0x5c);
        }
        inner_.Update(inner);
        outer_.Update(outer);
    }

    std::string Mac(std::string_view message) const {
        // Copies keep the keyed states unfinished for the next call and save compressing both pads
        // again for each message.
        Sha256State inner = inner_;
        inner.Update(message);
        Sha256State outer = outer_;
        outer.Update(inner.Finish());
        return outer.Finish();
    }

private:
    Sha256State inner_, outer_;
};

} // namespace

std::string Sha256(std::string_view data) {
    Sha256State state;
    state.Update(data);
    return state.Finish();
}

std::string Pbkdf2HmacSha256(std::string_view password, std::string_view salt, int iterations,
                             std::size_t keyLength) {
    const HmacSha256 hmac(password);
    std::string key;
    // Block numbers start at 1 and follow the salt as four big-endian bytes. For a keyLength of
    // 40, two 32-byte blocks are made and the resize cuts 64 bytes to 40.
    for (std::uint32_t block = 1; key.size() < keyLength; ++block) {
        std::string message(salt);
        for (int shift = 24; shift >= 0; shift -= 8) {
            message.push_back(static_cast<char>(block >> shift));
        }
        std::string u = hmac.Mac(message);
        std::string t = u;
        // Counts from 1 because the Mac over salt and block number was the first round: 1000
        // iterations make 999 more here.
        for (int i = 1; i < iterations; ++i) {
            u = hmac.Mac(u);
            for (std::size_t j = 0; j < t.size(); ++j) {
                t[j] = static_cast<char>(t[j] ^ u[j]);
            }
        }
        key += t;
    }
    key.resize(keyLength);
    return key;
}

} // namespace kelmark
