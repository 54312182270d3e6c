// The role of every image byte, checked against the bytes the file builder
// writes: texts, serial field, lead and fill bytes, lengths, links and CRCs.

#include "ImageMap.h"
#include "FixtureOrders.h"
#include "Packet.h"
#include "ProjectFile.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace kelmark;

namespace {

// Passed both to MapImage and to BuildProjectFile, so that the two work from the same input.
constexpr StampTime kTime{2026, 12, 15, 9, 30, 0};

// The texts and the serial field are given as encoded bytes, not as typed: a hexadecimal start
// number ABCDEF is expected as EF CD AB, and 1234 in six ASCII bytes as two spaces and the digits.
struct MapCase {
    const char* name;
    WizardEntries order;
    std::string text1, serial, text2; // the bytes each section must hold
};

// The bytes of the image whose role is role, in order.
std::string BytesOf(const ImageMap& map, ByteRole role) {
    std::string bytes;
    // The loop is bounded by bytes and not by roles, because an order that does not fit has roles
    // but no bytes. A section split over several pages comes out joined, without the link, CRC and
    // length bytes between its parts.
    for (std::size_t i = 0; i < map.bytes.size(); ++i) {
        if (map.roles[i] == role) {
            bytes.push_back(map.bytes[i]);
        }
    }
    return bytes;
}

class ImageMapTest : public ::testing::TestWithParam<MapCase> {};

// Compares the map with the built file first and then with itself: the bytes gathered by role must
// be the expected sections, and each packet found through its roles must have a correct length,
// CRC and link.
TEST_P(ImageMapTest, RolesCoverTheImageAndAgreeWithItsBytes) {
    const MapCase& c = GetParam();
    const ImageMap map = MapImage(c.order, kTime);
    // Fatal, because the checks below index the bytes and an order that does not fit has none.
    ASSERT_TRUE(map.fits);
    ASSERT_EQ(map.roles.size(), 128U);
    // BuildProjectFile gets a copy, as the case is const and building can fill defaults into the
    // entries.
    WizardEntries entries = c.order;
    EXPECT_EQ(map.bytes, BuildProjectFile(entries, kTime).substr(0, 128));

    EXPECT_EQ(BytesOf(map, ByteRole::Text1), c.text1);
    EXPECT_EQ(BytesOf(map, ByteRole::Serial), c.serial);
    EXPECT_EQ(BytesOf(map, ByteRole::Text2), c.text2);
    // The four lead bytes occur once in an image, in front of the first text, however many data
    // pages follow.
    EXPECT_EQ(BytesOf(map, ByteRole::Lead), std::string(4, '\0'));
    const std::string unused = BytesOf(map, ByteRole::Unused);
    EXPECT_EQ(unused, std::string(unused.size(), '\xFF'));

    // Each packet: its length byte counts the bytes up to its CRC, the CRC is
    // the bitwise reference's over length and data seeded with the page, and
    // a data page's link names the next page or 0.
    std::vector<std::size_t> links;
    // A Length role marks the start of a packet, so this finds the directory page, each data page
    // or the single raw packet without knowing the layout.
    for (std::size_t at = 0; at < map.roles.size(); ++at) {
        if (map.roles[at] != ByteRole::Length) {
            continue;
        }
        std::size_t crc = at + 1;
        while (map.roles[crc] != ByteRole::Crc) {
            ++crc;
        }
        EXPECT_EQ(static_cast<unsigned char>(map.bytes[at]), crc - at - 1) << "packet at " << at;
        // The seed is the number of the page the packet starts on: 0 for the directory page or a
        // raw packet, 1 for the first data page.
        CrcRegister reference(static_cast<std::uint16_t>(at / 32));
        for (std::size_t i = at; i < crc; ++i) {
            reference.Crc16Step(static_cast<std::uint8_t>(map.bytes[i]));
        }
        // The CRC is stored inverted with its low byte first. The cast drops the high bits that ~
        // sets once the value is promoted to int; without it the shift below would not give a
        // byte.
        const auto inverted = static_cast<std::uint16_t>(~reference.Value());
        EXPECT_EQ(static_cast<unsigned char>(map.bytes[crc]), inverted & 0xFF);
        EXPECT_EQ(static_cast<unsigned char>(map.bytes[crc + 1]), inverted >> 8);
        EXPECT_EQ(map.roles[crc + 1], ByteRole::Crc);
        // Only data pages have a link byte, just ahead of the CRC. The directory page and the raw
        // packet add nothing here, so a raw image must report 0 data pages.
        if (map.roles[crc - 1] == ByteRole::Link) {
            links.push_back(crc - 1);
        }
    }
    ASSERT_EQ(static_cast<int>(links.size()), map.dataPages);
    for (std::size_t k = 0; k < links.size(); ++k) {
        // Data page k + 1 is image page k + 1, so its successor is k + 2. Three data pages hold
        // the links 2, 3 and 0.
        const int next = k + 1 == links.size() ? 0 : static_cast<int>(k) + 2;
        EXPECT_EQ(static_cast<unsigned char>(map.bytes[links[k]]), next);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ImageMapTest,
    ::testing::Values(
        MapCase{"DirectoryNoTexts", DirectoryFixtureOrder(), "", Hex("EF CD AB"), ""},
        MapCase{"RawBothTexts", RawFixtureOrder(), "Hello", "  1234", "World!"},
        MapCase{"DirectoryTwoPagesHexBefore",
                Varied(DirectoryFixtureOrder(),
                       [](WizardEntries& e) {
                           // 24 text bytes and the 4 lead bytes fill the 28 data bytes of page 1
                           // exactly, so the serial field opens page 2.
                           e.fileSize1024Index = 1;
                           e.textType = kTextTypeHexadecimal;
                           e.hexText1 = "0102030405060708090A0B0C0D0E0F101112131415161718";
                       }),
                Hex("01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18"),
                Hex("EF CD AB"), ""},
        MapCase{"DirectoryThreePagesCharactersAfter",
                Varied(DirectoryFixtureOrder(),
                       [](WizardEntries& e) {
                           // 4 + 8 + 60 = 72 bytes of data need the third page, and the second
                           // text runs across two page ends.
                           e.fileSize1024Index = 2;
                           e.serialByteCount = "8";
                           e.countStyle = kStyleDecimalAscii;
                           e.serialStartNumber = "42";
                           e.charText2 = std::string(60, 'z');
                       }),
                "", "      42", std::string(60, 'z')},
        MapCase{"DirectoryFullThreePages",
                Varied(DirectoryFixtureOrder(),
                       [](WizardEntries& e) {
                           e.fileSize1024Index = 2;
                           // 84 bytes are three pages of 28, the most the directory layout holds.
                           // The first text splits into 24 bytes on page 1 and 16 on page 2.
                           e.charText1 = std::string(40, 'a');
                           e.charText2 = std::string(37, 'b'); // 4 + 40 + 3 + 37 = 84
                       }),
                std::string(40, 'a'), Hex("EF CD AB"), std::string(37, 'b')},
        MapCase{"RawLargestSerial",
                Varied(RawFixtureOrder(),
                       [](WizardEntries& e) {
                           // 48 hexadecimal digits make 24 bytes of FF, the same value as the
                           // unused bytes, so only the roles tell the serial field from the fill.
                           e.serialByteCount = "24";
                           e.countStyle = kStyleHexadecimal;
                           e.serialStartNumber = std::string(48, 'F');
                           e.charText1 = "x";
                           e.charText2.clear();
                       }),
                "x", std::string(24, '\xFF'), ""},
        MapCase{"RawFullHexTexts",
                Varied(RawFixtureOrder(),
                       [](WizardEntries& e) {
                           // With the length byte and the CRC, 125 data bytes take up all 128, so
                           // no byte is left unused.
                           e.serialByteCount = "1";
                           e.countStyle = kStyleDecimalBcd;
                           e.serialStartNumber = "99";
                           e.textType = kTextTypeHexadecimal;
                           e.charText1.clear();
                           e.charText2.clear();
                           e.hexText1 = std::string(120, 'A'); // 60 bytes
                           e.hexText2 = std::string(120, 'B'); // 4 + 60 + 1 + 60 = 125
                       }),
                std::string(60, '\xAA'), Hex("99"), std::string(60, '\xBB')},
        MapCase{"SmallDeviceDirectory",
                Varied(DirectoryFixtureOrder(),
                       [](WizardEntries& e) {
                           // The small device takes its layout from the 512-bit group, where index
                           // 0 is a directory layout. The 1024-bit group is set to -1 so that it
                           // has no choice.
                           e.deviceText = kDevice1024;
                           e.fileSize1024Index = -1;
                           e.fileSize512Index = 0;
                           e.charText1 = "AB";
                       }),
                "AB", Hex("EF CD AB"), ""},
        MapCase{"SmallDeviceRaw",
                Varied(RawFixtureOrder(),
                       [](WizardEntries& e) {
                           // Index 1 of the 512-bit group is the raw layout, the counterpart of
                           // index 3 in the 1024-bit group.
                           e.deviceText = kDevice1024;
                           e.fileSize1024Index = -1;
                           e.fileSize512Index = 1;
                       }),
                "Hello", "  1234", "World!"}),
    [](const auto& info) { return std::string(info.param.name); });

// The used count includes framing as well as data: 18 + 11 = 29 bytes for the directory order and
// 1 + 4 + 17 + 2 = 24 for the raw one. Byte ranges are image addresses from 0 and include both
// ends, and a text that is not there is left out.
TEST(ImageMapTest, DescribesTheLayoutInWords) {
    // Directory page: 18 bytes; data page 1: length, 4 lead, 3 serial, link, CRC.
    EXPECT_EQ(DescribeImage(MapImage(DirectoryFixtureOrder(), kTime)),
              "Directory layout, 1 data page; serial field bytes 37 to 39; 29 of 128 bytes used");
    // Length, 4 lead, 5 + 6 + 6 bytes, CRC.
    EXPECT_EQ(DescribeImage(MapImage(RawFixtureOrder(), kTime)),
              "Raw layout; Text 1 bytes 5 to 9, serial field bytes 10 to 15, Text 2 bytes 16 to "
              "21; 24 of 128 bytes used");
}

TEST(ImageMapTest, EntriesThatDoNotFitRunPastTheImage) {
    // 4 + 90 + 3 bytes of data text: four data pages, the fourth past the image.
    const ImageMap map =
        MapImage(Varied(DirectoryFixtureOrder(),
                        [](WizardEntries& e) { e.charText1 = std::string(90, 'a'); }),
                 kTime);
    // The roles are still worked out when the order does not fit, so a caller can show where it
    // runs over; the bytes stay empty.
    EXPECT_FALSE(map.fits);
    EXPECT_TRUE(map.bytes.empty());
    EXPECT_EQ(map.dataPages, 4);
    // Page 4: length, 13 data bytes, link, CRC.
    EXPECT_EQ(map.roles.size(), 128U + 17U);
    EXPECT_EQ(map.OverflowBytes(), 17);
    // Byte 128 is the length of page 4, so 129 is its first data byte. The first text covers data
    // bytes 4 to 93, and this is number 84.
    EXPECT_EQ(map.roles[128 + 1], ByteRole::Text1);
    EXPECT_NE(DescribeImage(map).find("; 17 more bytes do not fit"), std::string::npos)
        << DescribeImage(map);

    // Raw: 4 + 130 bytes, one packet of 134 data bytes and a CRC.
    const ImageMap raw = MapImage(
        Varied(RawFixtureOrder(), [](WizardEntries& e) { e.charText1 = std::string(124, 'a'); }),
        kTime);
    EXPECT_FALSE(raw.fits);
    // Length, lead, first text, serial field, second text and CRC make 143 roles, 15 past the
    // image. The raw packet simply runs on, with no further length, link or CRC at a page end.
    EXPECT_EQ(raw.roles.size(), 1U + 4 + 124 + 6 + 6 + 2);
}

} // namespace

// Each role has a key of its own, and the legend lists every role once.
TEST(ImageMapTest, RolesHaveKeysOfTheirOwnAndOnePlaceInTheLegend) {
    // Two roles with the same key would fall together in the set and leave it smaller than the
    // number of roles.
    std::set<std::string_view> keys;
    // A role missing from the legend leaves this set short in the same way.
    std::set<kelmark::ByteRole> listed(kelmark::kLegendOrder.begin(), kelmark::kLegendOrder.end());
    // The cast relies on the roles being numbered from 0 without gaps up to kByteRoleCount.
    for (int role = 0; role < kelmark::kByteRoleCount; ++role) {
        const std::string_view key = kelmark::RoleKey(static_cast<kelmark::ByteRole>(role));
        EXPECT_FALSE(key.empty()) << role;
        EXPECT_EQ(key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"),
                  std::string_view::npos)
            << key; // a class name as it stands
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(kelmark::kByteRoleCount));
    EXPECT_EQ(listed.size(), static_cast<std::size_t>(kelmark::kByteRoleCount));
}
