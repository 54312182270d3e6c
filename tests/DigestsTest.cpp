// The digests under the check code, the units' manifest and the access
// codes. Expected values are published test vectors (FIPS 180-2, RFC 4231,
// RFC 7914) or were computed by Python's hashlib, hmac and zlib.

#include "Digests.h"
#include "FixtureOrders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace kelmark;

namespace {

std::string Hex(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(byte));
        text += pair;
    }
    return text;
}

std::string Hex(const Sha256Digest& digest) {
    return Hex(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

const std::string kThousandA(1000, 'a');
const std::string kThousandADigest =
    "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3";

TEST(DigestsTest, Sha256OfTheStandardVectors) {
    EXPECT_EQ(Hex(Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(Sha256("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits the first padding block.
    EXPECT_EQ(Hex(Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // Many whole blocks and a tail (Python's hashlib).
    EXPECT_EQ(Hex(Sha256(kThousandA)), kThousandADigest);
}

// The same bytes in pieces of every kind: empty ones, ones that fill a
// waiting block exactly, ones that span blocks, one byte at a time.
TEST(DigestsTest, Sha256InPiecesGivesTheDigestOfTheWhole) {
    const std::vector<std::vector<std::size_t>> cuts = {
        {0, 1000},      {1, 999},        {63, 1, 936},     {64, 0, 64, 872},
        {65, 127, 808}, {55, 1, 8, 936}, {500, 0, 0, 500}, {999, 1}};
    for (const auto& pieces : cuts) {
        Sha256State state;
        std::size_t at = 0;
        for (const std::size_t size : pieces) {
            state.Update(std::string_view(kThousandA).substr(at, size));
            at += size;
        }
        ASSERT_EQ(at, kThousandA.size());
        EXPECT_EQ(Hex(state.Finish()), kThousandADigest) << pieces.front();
    }
    Sha256State bytewise;
    for (const char c : kThousandA) {
        bytewise.Update(std::string_view(&c, 1));
    }
    EXPECT_EQ(Hex(bytewise.Finish()), kThousandADigest);
}

TEST(DigestsTest, HmacSha256OfThePublishedVectors) {
    struct Case {
        std::string key, message, mac;
    };
    const Case cases[] = {
        // RFC 4231, test cases 1, 2 and 6 (a key longer than a block is
        // hashed first).
        {std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        // A key of exactly one block is used as it is; empty key and message
        // (Python's hmac).
        {std::string(64, 'k'), "",
         "83026a325aaee70e36cfe607536aa1054104ad1077c36134810d4ccded1ccd3b"},
        {"", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
    };
    for (const Case& c : cases) {
        const HmacSha256 hmac(c.key);
        EXPECT_EQ(Hex(hmac.Mac(c.message)), c.mac) << c.message;
        // The pads are hashed once: a second message under the same key
        // starts afresh.
        EXPECT_EQ(Hex(hmac.Mac(c.message)), c.mac) << c.message;
    }
}

TEST(DigestsTest, Pbkdf2HmacSha256OfThePublishedVectors) {
    struct Case {
        std::string password, salt;
        int iterations;
        std::size_t keyLength;
        std::string key;
    };
    const Case cases[] = {
        // RFC 7914, section 11: a 64-byte key takes two blocks.
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"Password", "NaCl", 80000, 64,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
         "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
        // A password longer than a block; a second block cut short (Python's
        // hashlib.pbkdf2_hmac).
        {std::string(65, 'p'), "salt", 2, 40,
         "6f3553a14dcf0e73271c6e26ca06693c24a7d8c0092da9dd4252f8013d559608caf730ce72e78073"},
        // The stored default hash of access code A.
        {"mirzol",
         std::string("\x8b\x4a\x1b\xb4\xd9\x90\x89\xe0\xf5\xd2\xf6\xc2\x60\x41\x63\xf0", 16), 20000,
         32, "54766282e8dfc91dcbf3ce33432d9b225ad73c87a7d94a6cecb88aa7d9c3a3d7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(Pbkdf2HmacSha256(c.password, c.salt, c.iterations, c.keyLength)), c.key)
            << c.password.substr(0, 8) << " " << c.iterations;
    }
}

TEST(DigestsTest, Crc32OfTheCheckString) {
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
    // The image of the directory fixture (Python's zlib.crc32).
    EXPECT_EQ(Crc32(ReadFixture("directory_16k.0").substr(0, 128)), 0x24220954u);
}

} // namespace
