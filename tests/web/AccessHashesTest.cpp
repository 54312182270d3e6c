#include "AccessHashes.h"
#include "StoredAccessCodes.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

using namespace kelmark;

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
    for (const char* text :
         {"", "orders", "@kelmark.example", "orders@kelmark", "a@b@c.example", "-x@kelmark.example",
          "a..b@kelmark.example", "a@-kelmark.example", "Orders <orders@kelmark.example>",
          "a@kelmark.example,b@x.example", "a@kelmark.example\nBcc: b@x.example", "a@10.0.0.1",
          "a@kelmark.example?body=x"}) {
        EXPECT_FALSE(IsOneMailAddress(text)) << text;
    }
}

// A code's stored hash, made with a default hash's salt and iterations, is
// that default hash: the window stores codes in the form the page reads.
TEST(AccessHashesTest, StoringADefaultCodeGivesItsDefaultHash) {
    const char* const codes[] = {"mirzol", "tavern", "backwaters"};
    for (std::size_t i = 0; i < kDefaultAccessHashes.size(); ++i) {
        const auto hash = ParseAccessHash(kDefaultAccessHashes[i]);
        ASSERT_TRUE(hash) << i;
        EXPECT_EQ(StoredAccessHash(codes[i], hash->salt, hash->iterations),
                  kDefaultAccessHashes[i]);
    }
}

// The three stored codes grant their lists; one that is missing or no hash
// makes the codes unreadable, and no code is accepted.
TEST(AccessHashesTest, StoredCodesGrantTheirListsOrNone) {
    using kelmark::form::StoredAccessCodes;
    std::array<std::optional<std::string>, 3> stored;
    for (std::size_t i = 0; i < 3; ++i) {
        stored[i] = std::string(kDefaultAccessHashes[i]);
    }
    stored[2] = stored[1]; // C's code is B's too
    const StoredAccessCodes codes(stored, "unreadable");
    EXPECT_TRUE(codes.Readable());
    EXPECT_EQ(codes.Check("tavern").granted,
              (std::vector<DeviceList>{DeviceList::B, DeviceList::C}));
    EXPECT_TRUE(codes.Check("mirzol ").granted.empty());

    for (const std::optional<std::string>& broken :
         {std::optional<std::string>(), std::optional<std::string>("mirzol")}) {
        stored[1] = broken;
        const StoredAccessCodes unreadable(stored, "the settings cannot be read");
        EXPECT_FALSE(unreadable.Readable());
        const auto answer = unreadable.Check("mirzol");
        EXPECT_FALSE(answer.readable);
        EXPECT_EQ(answer.reason, "the settings cannot be read");
        EXPECT_TRUE(answer.granted.empty());
    }
}
