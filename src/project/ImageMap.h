#pragma once
// What each byte of the device image holds: the map that the Save page
// draws, taken from the image the file builder writes.

#include "ByteStrings.h"
#include "WizardEntries.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelmark {

enum class ByteRole : std::uint8_t {
    Unused,    // 0xFF fill
    Length,    // a packet's length byte(s)
    Directory, // the directory entry of page 0
    Lead,      // the four 0x00 bytes that begin the data text
    Text1,
    Serial, // the serial field
    Text2,
    Link, // a data page's byte naming the next page (0 on the last)
    Crc,
};
inline constexpr int kByteRoleCount = 9;

// The name of a role in words, for example "serial field".
std::string_view RoleName(ByteRole role);
// A short key of a role that stays as the roles are reordered, for example
// "serial" (the web page's style sheet colours the roles by it).
std::string_view RoleKey(ByteRole role);

// The roles in the order a legend lists them.
inline constexpr std::array<ByteRole, kByteRoleCount> kLegendOrder = {
    ByteRole::Directory, ByteRole::Length, ByteRole::Lead, ByteRole::Text1, ByteRole::Serial,
    ByteRole::Text2,     ByteRole::Link,   ByteRole::Crc,  ByteRole::Unused};

struct ImageMap {
    bool directoryLayout = false;
    // The whole file as Save writes it, and its image bytes (128); both
    // empty when the entries do not fit.
    ByteString file;
    ByteString bytes;
    // One role per byte. When the entries do not fit, the roles run past
    // byte 127 as far as the packets would: that part is the overflow.
    std::vector<ByteRole> roles;
    std::array<ByteString, 4> pageCodes; // as the settings record holds them
    int dataPages = 0;                   // directory layout: pages after the directory
    bool fits = true;

    int UsedBytes() const; // bytes of the image that are not 0xFF fill
    int OverflowBytes() const;
};

// Lays out the image of the entries as BuildProjectFile writes it. Raises
// what BuildProjectFile raises, but for EntriesTooLargeError: then fits is
// false and the roles show how far the packets would run.
ImageMap MapImage(WizardEntries entries, const StampTime& time);

// The map in words: "Directory layout, 2 data pages; Text 1 bytes 37 to 52,
// serial field bytes 53 to 56; 40 of 128 bytes used".
std::string DescribeImage(const ImageMap& map);

} // namespace kelmark
