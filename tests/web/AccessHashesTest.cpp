#include "AccessHashes.h"
#include "Pbkdf2.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelmark;

namespace {

std::string Hex(const std::string& bytes) {
    static const char* const kDigits = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

} // namespace

// Published vectors: FIPS 180-2 for SHA-256, RFC 7914 section 11 for
// PBKDF2-HMAC-SHA256 (a 64-byte key takes two blocks).
TEST(Pbkdf2Test, PublishedVectors) {
    EXPECT_EQ(Hex(Sha256("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hex(Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Hex(Pbkdf2HmacSha256("passwd", "salt", 1, 64)),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    EXPECT_EQ(Hex(Pbkdf2HmacSha256("Password", "NaCl", 80000, 64)),
              "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
              "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
}

// The default hashes are the desktop's for the documented codes: each code
// opens its own list and no other, case and spaces matter.
TEST(AccessHashesTest, DefaultCodes) {
    const char* const codes[] = {"mirzol", "tavern", "backwaters"};
    for (std::size_t i = 0; i < kDefaultAccessHashes.size(); ++i) {
        const auto hash = ParseAccessHash(kDefaultAccessHashes[i]);
        ASSERT_TRUE(hash) << i;
        for (std::size_t j = 0; j < 3; ++j) {
            EXPECT_EQ(AccessCodeMatches(*hash, codes[j]), i == j) << i << " " << j;
        }
        EXPECT_FALSE(AccessCodeMatches(*hash, std::string(codes[i]) + " "));
        EXPECT_FALSE(AccessCodeMatches(*hash, ""));
    }
    EXPECT_FALSE(AccessCodeMatches(*ParseAccessHash(kDefaultAccessHashes[0]), "Mirzol"));
}

TEST(AccessHashesTest, RefusesWhatIsNoHash) {
    const std::string salt(32, 'a');
    const std::string key(64, 'b');
    EXPECT_TRUE(ParseAccessHash("pbkdf2-sha256$20000$" + salt + "$" + key));
    for (const std::string& text :
         {std::string("mirzol"), std::string(""), "pbkdf2-sha1$20000$" + salt + "$" + key,
          "pbkdf2-sha256$999$" + salt + "$" + key, "pbkdf2-sha256$1000001$" + salt + "$" + key,
          "pbkdf2-sha256$2e4$" + salt + "$" + key, "pbkdf2-sha256$20000$" + salt + "$" + key + "$",
          "pbkdf2-sha256$20000$" + salt.substr(2) + "$" + key,
          "pbkdf2-sha256$20000$" + salt + "$" + std::string(64, 'B'),
          "pbkdf2-sha256$20000$" + salt + "$" + std::string(63, 'b') + "g"}) {
        EXPECT_FALSE(ParseAccessHash(text)) << text;
    }
}

TEST(AccessHashesTest, OneMailAddress) {
    for (const char* address : {"orders@kelmark.example", "a.b+c_d-e@x-y.example.org"}) {
        EXPECT_TRUE(IsOneMailAddress(address)) << address;
    }
    for (const char* text : {"", "orders", "@kelmark.example", "orders@kelmark", "a@b@c.example",
                             "-x@kelmark.example", "a..b@kelmark.example", "a@-kelmark.example",
                             "Orders <orders@kelmark.example>", "a@kelmark.example,b@x.example",
                             "a@kelmark.example\nBcc: b@x.example", "a@10.0.0.1",
                             "a@kelmark.example?body=x"}) {
        EXPECT_FALSE(IsOneMailAddress(text)) << text;
    }
}
